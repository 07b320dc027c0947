// Operation families whose parts are not built yet: each does nothing and returns its failure
// value, so callers already link and behave as on a machine without that facility.
#include <cstdlib>

#include "engine/VELA_Impl.h"

// Files, packs, ini and random numbers.
void* VELA_Impl::Resource_Fetch(const char* name, uint32_t*) {
  PostError(std::string("Can't load resource: ") + (name ? name : ""));
  return nullptr;
}
void VELA_Impl::Resource_Discard(void* buffer) { std::free(buffer); }
bool VELA_Impl::Pack_Attach(const char*, const char*) { return false; }
void VELA_Impl::Pack_Detach(const char*) {}
void VELA_Impl::Pack_DetachAll() {}

const char* VELA_Impl::Resource_FullPath(const char* name) {
  if (!name) {
    pathBuffer_ = appFolder_;
  } else if (name[0] == '\\' || name[0] == '/' || (name[0] && name[1] == ':')) {
    pathBuffer_ = name;
  } else {
    pathBuffer_ = appFolder_ + name;
  }
  for (char& c : pathBuffer_)
    if (c == '\\') c = '/';
  return pathBuffer_.c_str();
}

const char* VELA_Impl::Resource_ListFiles(const char*) { return nullptr; }
const char* VELA_Impl::Resource_ListFolders(const char*) { return nullptr; }
void VELA_Impl::Ini_WriteInt(const char*, const char*, int) {}
int VELA_Impl::Ini_ReadInt(const char*, const char*, int defaultValue) { return defaultValue; }
void VELA_Impl::Ini_WriteFloat(const char*, const char*, float) {}
float VELA_Impl::Ini_ReadFloat(const char*, const char*, float defaultValue) { return defaultValue; }
void VELA_Impl::Ini_WriteText(const char*, const char*, const char*) {}
const char* VELA_Impl::Ini_ReadText(const char*, const char*, const char* defaultValue) { return defaultValue; }
void VELA_Impl::Random_SetSeed(int) {}
int VELA_Impl::Random_NextInt(int min, int) { return min; }
float VELA_Impl::Random_NextFloat(float min, float) { return min; }

// Engine sound.
bool VELA_Impl::InitSound() { return true; }
void VELA_Impl::DoneSound() { soundLoaded_ = false; }
velaSample VELA_Impl::Sample_Load(const void*, uint32_t) { return 0; }
void VELA_Impl::Sample_Unload(velaSample) {}
velaVoice VELA_Impl::Sample_Play(velaSample) { return 0; }
velaVoice VELA_Impl::Sample_PlayWithParams(velaSample, int, int, float, bool) { return 0; }
velaModule VELA_Impl::Module_Load(const void*, uint32_t) { return 0; }
void VELA_Impl::Module_Unload(velaModule) {}
velaVoice VELA_Impl::Module_Play(velaModule, bool, int, int, int) { return 0; }
void VELA_Impl::Module_SetAmplify(velaVoice, int) {}
int VELA_Impl::Module_GetAmplify(velaVoice) { return -1; }
int VELA_Impl::Module_GetLength(velaModule) { return -1; }
void VELA_Impl::Module_SetPos(velaVoice, int, int) {}
bool VELA_Impl::Module_GetPos(velaVoice, int*, int*) { return false; }
void VELA_Impl::Module_SetInstrVolume(velaVoice, int, int) {}
int VELA_Impl::Module_GetInstrVolume(velaVoice, int) { return -1; }
void VELA_Impl::Module_SetChannelVolume(velaVoice, int, int) {}
int VELA_Impl::Module_GetChannelVolume(velaVoice, int) { return -1; }
velaStream VELA_Impl::Stream_Open(const void*, uint32_t) { return 0; }
void VELA_Impl::Stream_Close(velaStream) {}
velaVoice VELA_Impl::Stream_Start(velaStream, bool, int) { return 0; }
void VELA_Impl::Voice_SetPan(velaVoice, int) {}
void VELA_Impl::Voice_SetVolume(velaVoice, int) {}
void VELA_Impl::Voice_SetPitch(velaVoice, float) {}
void VELA_Impl::Voice_Pause(velaVoice) {}
void VELA_Impl::Voice_Resume(velaVoice) {}
void VELA_Impl::Voice_Stop(velaVoice) {}
void VELA_Impl::Audio_PauseAll() {}
void VELA_Impl::Audio_ResumeAll() {}
void VELA_Impl::Audio_StopAll() {}
bool VELA_Impl::Voice_IsPlaying(velaVoice) { return false; }
float VELA_Impl::Voice_GetLength(velaVoice) { return -1.0f; }
float VELA_Impl::Voice_GetPos(velaVoice) { return -1.0f; }
void VELA_Impl::Voice_SetPos(velaVoice, float) {}
void VELA_Impl::Voice_Slide(velaVoice, float, int, int, float) {}
bool VELA_Impl::Voice_IsSliding(velaVoice) { return false; }
