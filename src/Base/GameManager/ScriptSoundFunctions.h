// The sound and music functions of the game's script API. All act on the engine's audio manager
// by track name; without a running engine they do nothing (and the queries answer empty).
#pragma once

#include <string>

namespace Tamberin {

// Each loads only when an audio device exists and no track of that kind has the name yet.
void ScriptLoadSound(const std::string& name, const std::string& file);
void ScriptLoadAmbientSound(const std::string& name, const std::string& file);
void ScriptLoadMusic(const std::string& name, const std::string& file);

void ScriptPlaySound(const std::string& name);
void ScriptPlaySoundCyclic(const std::string& name);
void ScriptStopSound(const std::string& name);
void ScriptPlayMusic(const std::string& name, bool fade);
// Without a fade the music ends at once.
void ScriptStopMusic(const std::string& name, bool fade);
// Plays the named music from its start at the music volume, then fades it in as the current one.
void ScriptRestartMusic(const std::string& name);
void ScriptTerminateMusic(const std::string& name);
void ScriptPlayAmbientSound(const std::string& name, bool fade);
void ScriptStopAmbientSound(const std::string& name, bool fade);

std::string ScriptGetCurrentMusicTrackName();
std::string ScriptGetCurrentAmbientSoundName();
// The current music's length in seconds at the file's own rate; 0 without current music.
float ScriptGetCurrentMusicTrackDuration();
void ScriptSetCurrentMusicTrackVolume(float volume);

}  // namespace Tamberin
