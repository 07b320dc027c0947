// A named piece of loaded audio on one output stream. What reaches the stream is the track's own
// volume times a fade level (kept within 0.001..0.999, moved by fades over time) times a group
// volume of the audio manager, floored to hundredths.
#pragma once

#include <string>

#include "platform/audio/OutputStream.h"

namespace Tamberin {
class CAudioManager;
}

namespace OrrinFramework {

class CTrack {
 public:
  // Holds its own reference to `stream` (which may be empty) and reads volumes and the fading
  // speed from `manager`, its owner.
  CTrack(const std::string& name, const platform::OutputStreamPtr& stream, Tamberin::CAudioManager* manager);
  virtual ~CTrack();
  CTrack(const CTrack&) = delete;
  CTrack& operator=(const CTrack&) = delete;

  virtual void Update(float dt) = 0;
  virtual void ApplyVolume() = 0;

  std::string GetName() const { return name_; }
  platform::OutputStreamPtr GetStream() const { return stream_; }

  void SetVolume(float volume);
  float GetVolume() const { return volume_; }
  void SetFadeLevel(float level);
  float GetFadeLevel() const { return fadeLevel_; }
  // Play and Stop fade instead of acting at once.
  void SetFading(bool fading) { fading_ = fading; }
  bool IsFading() const { return fading_; }
  // Multiplies the manager's fading speed; never below 0.01.
  void SetFadingRate(float rate);
  float GetFadingRate() const { return fadingRate_; }

  // Stops the stream where it is; Play resumes from there. A second Pause does nothing.
  void Pause();
  bool IsPaused() const { return paused_; }

  // Tracks alive in the process: a number above zero after shutdown is a leak.
  static int GetLiveCount();

 protected:
  // Play for every kind of track. `repeat` switches the stream's own loop on wherever the volume is
  // applied before the stream starts.
  void StartPlaying(bool repeat);
  // Stop for every kind of track: a fade-out when fading, else stop and rewind now (true).
  bool StopPlaying();
  // One frame of the fade; true when a fade-out has just ended, stopping and rewinding the stream.
  bool StepFade(float dt);
  void ApplyGroupVolume(float groupVolume);

  Tamberin::CAudioManager& Manager() const { return *manager_; }
  bool StreamIsPlaying() const { return stream_ && stream_->isPlaying(); }
  void RestartStream();

 private:
  std::string name_;
  float fadeLevel_ = 0.999f;
  float volume_ = 1.0f;
  bool fading_ = false;
  float fadingRate_ = 1.0f;
  Tamberin::CAudioManager* manager_;
  platform::OutputStreamPtr stream_;
  bool fadeIn_ = false;
  bool fadeOut_ = false;
  bool paused_ = false;
};

}  // namespace OrrinFramework
