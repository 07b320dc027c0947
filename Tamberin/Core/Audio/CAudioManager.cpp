/*
 * The three track lists share templates for loading, look-up, play, stop and update. A track plays
 * through its own fade flags, and the manager only remembers which music piece and ambient loop
 * are current. Every track keeps a pointer back to this manager for volumes and fading speed, so
 * the tracks must be gone before the manager is.
 */
#include "Tamberin/Core/Audio/CAudioManager.h"

#include <algorithm>
#include <new>

#include "Tamberin/Core/Utils/PathUtils.h"
#include "platform/audio/AudioLibrary.h"

namespace Tamberin {

using OrrinFramework::CAmbientSoundTrack;
using OrrinFramework::CMusicTrack;
using OrrinFramework::CSoundTrack;

namespace {

// Linear search in load order, so the first track loaded under a name answers. Later ones of that
// name are reached only by the stop operations.
template <class Track>
Track* FindFirst(const std::vector<std::unique_ptr<Track>>& tracks, const std::string& name) {
  for (const auto& track : tracks)
    if (track->GetName() == name) return track.get();
  return nullptr;
}

template <class Track>
void PlayAsCurrent(Track* track, Track*& current, bool fade) {
  // An unknown name leaves the current track playing and unchanged.
  if (!track) return;
  // When `track` is already current, with fade the Stop starts a fade-out that the following Play
  // turns back into a fade-in from the present level. Without fade the stop rewinds and the Play
  // starts over.
  if (current) {
    current->SetFading(fade);
    current->Stop();
  }
  // The fade choice is set on the new track as well, so it overrides the track's own default.
  track->SetFading(fade);
  track->Play();
  current = track;
}

template <class Track>
void StopAllNamed(const std::vector<std::unique_ptr<Track>>& tracks, const std::string& name, bool fade,
                  Track*& current) {
  bool matched = false;
  for (const auto& track : tracks) {
    if (track->GetName() != name) continue;
    track->SetFading(fade);
    track->Stop();
    matched = true;
  }
  // The current pointer is cleared on any match, even if the current track had another name.
  if (matched) current = nullptr;
}

void Terminate(CMusicTrack* track) {
  if (!track) return;
  // Fading is switched off on the track itself, so its Stop rewinds at once. It stays off until a
  // later play sets it again, and the current pointer is untouched.
  track->SetFading(false);
  track->Stop();
}

template <class Track>
void UpdateAll(const std::vector<std::unique_ptr<Track>>& tracks, float dt) {
  for (const auto& track : tracks) track->Update(dt);
}

template <class Track>
void StopAndDelete(std::vector<std::unique_ptr<Track>>& tracks) {
  for (auto& track : tracks) {
    track->Stop();
    // Resetting deletes the track, which lowers CTrack's live count.
    track.reset();
  }
  tracks.clear();
}

}  // namespace

// Clearing here deletes the tracks while the manager they point back to still exists.
CAudioManager::~CAudioManager() { Clear(); }

void CAudioManager::OpenDevice() { SetDevice(platform::AdrOpenDevice("global=false")); }

void CAudioManager::SetDevice(const platform::AudioDevicePtr& device) {
  // A null device keeps the one already held.
  if (device) device_ = device;
}

template <class Track>
bool CAudioManager::Load(std::vector<std::unique_ptr<Track>>& tracks, const std::string& name,
                         const std::string& file, float volume, bool streaming) {
  // Without a device nothing loads and success is reported, which keeps the game running silently.
  if (!device_) return true;
  try {
    const platform::OutputStreamPtr stream =
        platform::AdrOpenSound(device_, platform::AdrOpenSampleSource(EngineName(file)), streaming);
    if (!stream) return false;
    auto track = std::make_unique<Track>(name, stream, this);
    // The volume is clamped to [0, 1] by the track.
    track->SetVolume(volume);
    tracks.push_back(std::move(track));
    return true;
  } catch (const std::bad_alloc&) {
    // The file asked for more memory than there is: it loads no more than a broken one.
    return false;
  }
}

bool CAudioManager::LoadSound(const std::string& name, const std::string& file, float volume) {
  return Load(sounds_, name, file, volume, false);
}

bool CAudioManager::LoadMusic(const std::string& name, const std::string& file, float volume) {
  return Load(music_, name, file, volume, true);
}

bool CAudioManager::LoadAmbientSound(const std::string& name, const std::string& file, float volume) {
  return Load(ambientSounds_, name, file, volume, true);
}

CSoundTrack* CAudioManager::FindSound(const std::string& name) const { return FindFirst(sounds_, name); }

CMusicTrack* CAudioManager::FindMusic(const std::string& name) const { return FindFirst(music_, name); }

CAmbientSoundTrack* CAudioManager::FindAmbientSound(const std::string& name) const {
  return FindFirst(ambientSounds_, name);
}

std::string CAudioManager::GetCurrentMusicTrackName() const {
  return currentMusic_ ? currentMusic_->GetName() : std::string();
}

std::string CAudioManager::GetCurrentAmbientSoundName() const {
  return currentAmbientSound_ ? currentAmbientSound_->GetName() : std::string();
}

void CAudioManager::PlaySound(const std::string& name, bool loop) {
  // Only the first sound of that name plays.
  if (CSoundTrack* sound = FindSound(name)) sound->Play(loop);
}

void CAudioManager::StopSound(const std::string& name) {
  // Unlike PlaySound, every sound of that name is stopped.
  for (const auto& sound : sounds_)
    if (sound->GetName() == name) sound->Stop();
}

void CAudioManager::PlayMusic(const std::string& name, bool fade) { PlayAsCurrent(FindMusic(name), currentMusic_, fade); }

void CAudioManager::StopMusic(const std::string& name, bool fade) { StopAllNamed(music_, name, fade, currentMusic_); }

void CAudioManager::TerminateMusic(const std::string& name) { Terminate(FindMusic(name)); }

void CAudioManager::PlayAmbientSound(const std::string& name, bool fade) {
  PlayAsCurrent(FindAmbientSound(name), currentAmbientSound_, fade);
}

void CAudioManager::StopAmbientSound(const std::string& name, bool fade) {
  StopAllNamed(ambientSounds_, name, fade, currentAmbientSound_);
}

void CAudioManager::TerminateAmbientSound(const std::string& name) { Terminate(FindAmbientSound(name)); }

// For example 1.5 becomes 1 and -0.2 becomes 0.
void CAudioManager::SetSoundVolume(float volume) { soundVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void CAudioManager::SetMusicVolume(float volume) { musicVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void CAudioManager::Update(float dt) {
  UpdateAll(music_, dt);
  UpdateAll(ambientSounds_, dt);
  UpdateAll(sounds_, dt);
}

// Sounds go first, then music, then ambient loops; each track is stopped before it is deleted.
void CAudioManager::Clear() {
  StopAndDelete(sounds_);
  StopAndDelete(music_);
  StopAndDelete(ambientSounds_);
  // Nothing may point at a deleted track.
  currentMusic_ = nullptr;
  currentAmbientSound_ = nullptr;
}

}  // namespace Tamberin
