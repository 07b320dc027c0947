// An entity that plays the Theora stream of an Ogg file into a texture the size of its picture
// (the coded frame's padding left out) and shows it as a sprite centred at its place, with an
// optional separate sound file played beside it on the audio manager's device. The video keeps
// its own clock, moved forward to the sound's whole second when the sound is ahead; up to ten
// decoded pictures (fewer when they are large) wait in a queue until their frame is due.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/Interface/velaTypes.h"
#include "platform/audio/OutputStream.h"
#include "platform/video/TheoraReader.h"
#include "scene/CEntity.h"

class VELA;
class velaSprite;

namespace OrrinFramework {

class CMovieEntity : public CEntity {
 public:
  CMovieEntity();
  ~CMovieEntity() override;

  void Update(float dt) override;
  void Render() override;
  // Pause and resume the sound with the entity.
  void Stop() override;
  void Go() override;

  // Nothing while a movie plays. A file that cannot be opened or holds no usable Theora stream
  // leaves a Warning in the HTML log and plays nothing; a sound that cannot be opened, or no audio
  // device, leaves the movie silent.
  void PlayMovie(const std::string& movieFile, const std::string& soundFile);
  void StopMovie();
  bool IsPlaying() const { return playing_; }
  void SetRepeat(bool repeat) { repeat_ = repeat; }
  // Pictures decoded ahead: ten, or as many as fit in 64 MiB, at least one.
  size_t GetQueuedFrames() const { return queue_.size(); }

 private:
  struct Frame {
    std::vector<uint32_t> pixels;
    int64_t number = 0;
  };

  void OpenSound(const std::string& soundFile);
  // Decodes until the queue is full; at the end of the file starts over (with repeat) or ends the
  // movie once the queue has been shown and the file's last frame is due.
  void FillQueue();
  void ShowFrame(const Frame& frame);
  void CreatePicture();
  void Release();
  VELA* Vela() const;

  std::unique_ptr<velaSprite> sprite_;
  velaTexture texture_ = 0;
  platform::OutputStreamPtr sound_;
  std::unique_ptr<platform::TheoraReader> reader_;
  bool endReached_ = false;
  int soundSampleRate_ = 1;
  bool playing_ = false;
  bool repeat_ = false;
  std::string movieFile_;
  std::string soundFile_;
  std::deque<Frame> queue_;
  float clock_ = 0.0f;
  // The number the next decoded packet takes; a duplicate frame takes one too, so the pictures
  // after it keep their time.
  int64_t framesDecoded_ = 0;
  // Pictures decoded since the file was last started, so a file without any ends the movie
  // instead of starting over and over.
  int64_t picturesThisPass_ = 0;
  // The last packet decoded repeated the picture before it.
  bool endsOnDuplicate_ = false;
  int64_t lastShown_ = -1;
};

CMovieEntity* CreateMovieEntity();

}  // namespace OrrinFramework
