// Core/Audio/: the audio manager and its tracks. Depends on the audio layer (platform/audio/)
// alone.
//
// The one owner of all loaded audio: sound effects, music pieces and ambient loops, each list
// addressed by names the scripts chose (several tracks may share one; the first loaded answers
// look-ups, play and terminate, stop reaches them all). It keeps one current music piece and one
// current ambient loop, so that starting another stops the old one, and scales sounds and ambient
// loops by the sound volume and music by the music volume.
//
// Without an audio device nothing is ever loaded, so every other operation quietly finds nothing
// and the game runs silent.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Tamberin/Core/Audio/CAmbientSoundTrack.h"
#include "Tamberin/Core/Audio/CMusicTrack.h"
#include "Tamberin/Core/Audio/CSoundTrack.h"
#include "platform/audio/AudioDevice.h"

namespace Tamberin {

class CAudioManager {
 public:
  CAudioManager() = default;
  ~CAudioManager();
  CAudioManager(const CAudioManager&) = delete;
  CAudioManager& operator=(const CAudioManager&) = delete;

  // The default output device; when there is none the manager stays without one.
  void OpenDevice();
  // A device replaces the one held; null changes nothing.
  void SetDevice(const platform::AudioDevicePtr& device);
  platform::AudioDevicePtr GetDevice() const { return device_; }

  // Each gives true without a device (loading nothing), false when the file cannot be opened or
  // decoded (adding nothing). They do not look for a track of the same name.
  bool LoadSound(const std::string& name, const std::string& file, float volume);
  bool LoadMusic(const std::string& name, const std::string& file, float volume);
  bool LoadAmbientSound(const std::string& name, const std::string& file, float volume);

  OrrinFramework::CSoundTrack* FindSound(const std::string& name) const;
  OrrinFramework::CMusicTrack* FindMusic(const std::string& name) const;
  OrrinFramework::CAmbientSoundTrack* FindAmbientSound(const std::string& name) const;
  bool HasSound(const std::string& name) const { return FindSound(name) != nullptr; }
  bool HasMusic(const std::string& name) const { return FindMusic(name) != nullptr; }
  bool HasAmbientSound(const std::string& name) const { return FindAmbientSound(name) != nullptr; }
  // Empty when there is none.
  std::string GetCurrentMusicTrackName() const;
  std::string GetCurrentAmbientSoundName() const;

  void PlaySound(const std::string& name, bool loop);
  void StopSound(const std::string& name);
  // Stops the current piece (fading out when `fade`), then plays this one, which becomes current.
  // Asked for the current piece again, it fades back in (`fade`) or starts over.
  void PlayMusic(const std::string& name, bool fade);
  // Every piece of that name; any match clears the current piece, whichever it was.
  void StopMusic(const std::string& name, bool fade);
  // The first piece of that name stops and rewinds at once; it stays current.
  void TerminateMusic(const std::string& name);
  void PlayAmbientSound(const std::string& name, bool fade);
  void StopAmbientSound(const std::string& name, bool fade);
  void TerminateAmbientSound(const std::string& name);

  // Clamped to [0, 1]; heard from the next Update on.
  void SetSoundVolume(float volume);
  void SetMusicVolume(float volume);
  float GetSoundVolume() const { return soundVolume_; }
  float GetMusicVolume() const { return musicVolume_; }
  // Fade-level change per second at fading rate 1.
  float GetFadingSpeed() const { return fadingSpeed_; }

  // Once a frame: music, then ambient loops, then sounds, each in load order.
  void Update(float dt);
  // Stops and deletes every track.
  void Clear();

 private:
  template <class Track>
  bool Load(std::vector<std::unique_ptr<Track>>& tracks, const std::string& name, const std::string& file,
            float volume, bool streaming);

  platform::AudioDevicePtr device_;
  std::vector<std::unique_ptr<OrrinFramework::CSoundTrack>> sounds_;
  std::vector<std::unique_ptr<OrrinFramework::CMusicTrack>> music_;
  std::vector<std::unique_ptr<OrrinFramework::CAmbientSoundTrack>> ambientSounds_;
  float soundVolume_ = 1.0f;
  float musicVolume_ = 0.8f;
  float fadingSpeed_ = 0.2f;
  OrrinFramework::CMusicTrack* currentMusic_ = nullptr;
  OrrinFramework::CAmbientSoundTrack* currentAmbientSound_ = nullptr;
};

}  // namespace Tamberin
