/*
 * Forwards the script API's sound calls to the engine's audio manager, fetched again through
 * Audio() on every call, so each function does nothing while no engine exists. Loads go through
 * AudioWithDevice() and are skipped when a track of that kind already has the name, so a second
 * load keeps the first file. Stopping music or ambient sound either fades it or ends it at once.
 * The current-track queries look the current name up and reach that track's stream.
 */
#include "src/Base/GameManager/ScriptSoundFunctions.h"

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Audio/CAudioManager.h"
#include "Tamberin/Core/Audio/CMusicTrack.h"

namespace Tamberin {

namespace {

// The engine is fetched on each call, never cached, so a manager that appears or goes later is
// seen; null without an engine.
CAudioManager* Audio() {
  OrrinFramework::CEngine* engine = OrrinFramework::GetEngine();
  return engine ? engine->GetAudioManager() : nullptr;
}

// The manager when it has a device to load onto.
CAudioManager* AudioWithDevice() {
  CAudioManager* audio = Audio();
  // Null unless both the manager and its device exist, since loading needs the device.
  return audio && audio->GetDevice() ? audio : nullptr;
}

OrrinFramework::CMusicTrack* CurrentMusic(CAudioManager& audio) {
  const std::string name = audio.GetCurrentMusicTrackName();
  // An empty current name means no music is current, so the lookup is skipped and null returned.
  return name.empty() ? nullptr : audio.FindMusic(name);
}

}  // namespace

void ScriptLoadSound(const std::string& name, const std::string& file) {
  // Because of the HasSound check, loading an existing name again is ignored and does not reload
  // from the new file.
  if (CAudioManager* audio = AudioWithDevice(); audio && !audio->HasSound(name)) audio->LoadSound(name, file, 1.0f);
}

void ScriptLoadAmbientSound(const std::string& name, const std::string& file) {
  if (CAudioManager* audio = AudioWithDevice(); audio && !audio->HasAmbientSound(name))
    audio->LoadAmbientSound(name, file, 1.0f);
}

void ScriptLoadMusic(const std::string& name, const std::string& file) {
  if (CAudioManager* audio = AudioWithDevice(); audio && !audio->HasMusic(name)) audio->LoadMusic(name, file, 1.0f);
}

void ScriptPlaySound(const std::string& name) {
  if (CAudioManager* audio = Audio()) audio->PlaySound(name, false);
}

void ScriptPlaySoundCyclic(const std::string& name) {
  if (CAudioManager* audio = Audio()) audio->PlaySound(name, true);
}

void ScriptStopSound(const std::string& name) {
  if (CAudioManager* audio = Audio()) audio->StopSound(name);
}

void ScriptPlayMusic(const std::string& name, bool fade) {
  if (CAudioManager* audio = Audio()) audio->PlayMusic(name, fade);
}

void ScriptStopMusic(const std::string& name, bool fade) {
  CAudioManager* audio = Audio();
  if (!audio) return;
  // With fade true StopMusic fades the track out; with false TerminateMusic ends it immediately.
  if (fade)
    audio->StopMusic(name, true);
  else
    audio->TerminateMusic(name);
}

void ScriptRestartMusic(const std::string& name) {
  CAudioManager* audio = Audio();
  if (!audio) return;
  // If the track or its stream is missing, the rewind is skipped and only the PlayMusic call below
  // runs.
  if (OrrinFramework::CMusicTrack* music = audio->FindMusic(name)) {
    if (const platform::OutputStreamPtr stream = music->GetStream()) {
      // The stream is rewound and given the manager's music volume, so playback restarts from the
      // beginning rather than resuming.
      stream->reset();
      stream->setVolume(audio->GetMusicVolume());
      stream->play();
    }
  }
  // Runs even when the rewind was skipped, making the named track current with a fade.
  audio->PlayMusic(name, true);
}

void ScriptTerminateMusic(const std::string& name) {
  if (CAudioManager* audio = Audio()) audio->TerminateMusic(name);
}

void ScriptPlayAmbientSound(const std::string& name, bool fade) {
  if (CAudioManager* audio = Audio()) audio->PlayAmbientSound(name, fade);
}

void ScriptStopAmbientSound(const std::string& name, bool fade) {
  CAudioManager* audio = Audio();
  if (!audio) return;
  if (fade)
    audio->StopAmbientSound(name, true);
  else
    audio->TerminateAmbientSound(name);
}

std::string ScriptGetCurrentMusicTrackName() {
  CAudioManager* audio = Audio();
  return audio ? audio->GetCurrentMusicTrackName() : std::string();
}

std::string ScriptGetCurrentAmbientSoundName() {
  CAudioManager* audio = Audio();
  return audio ? audio->GetCurrentAmbientSoundName() : std::string();
}

float ScriptGetCurrentMusicTrackDuration() {
  CAudioManager* audio = Audio();
  OrrinFramework::CMusicTrack* music = audio ? CurrentMusic(*audio) : nullptr;
  const platform::OutputStreamPtr stream = music ? music->GetStream() : nullptr;
  if (!stream) return 0.0f;
  const int rate = stream->getSampleRate();
  // Stream length divided by sample rate: a length of 441000 at 44100 gives 10.0 seconds; a rate
  // of 0 or less returns 0 instead of dividing by it.
  return rate > 0 ? float(stream->getLength()) / float(rate) : 0.0f;
}

void ScriptSetCurrentMusicTrackVolume(float volume) {
  CAudioManager* audio = Audio();
  // Only the current track's fade level changes; with no engine or no current music nothing
  // happens.
  if (OrrinFramework::CMusicTrack* music = audio ? CurrentMusic(*audio) : nullptr) music->SetFadeLevel(volume);
}

}  // namespace Tamberin
