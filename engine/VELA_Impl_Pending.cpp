// Operation families whose parts are not built yet: each does nothing and returns its failure
// value, so callers already link and behave as on a machine without that facility.
#include "engine/VELA_Impl.h"

// Engine sound.
bool VELA_Impl::InitSound() { return true; }
// Only the flag is cleared; InitSound sets nothing and reports success, so a later InitSound again
// returns true.
void VELA_Impl::DoneSound() { soundLoaded_ = false; }
// Handle 0 is the failure value of every Load, Open, Play and Start here, so callers that test for
// 0 treat sound as absent.
velaSample VELA_Impl::Sample_Load(const void*, uint32_t) { return 0; }
void VELA_Impl::Sample_Unload(velaSample) {}
velaVoice VELA_Impl::Sample_Play(velaSample) { return 0; }
velaVoice VELA_Impl::Sample_PlayWithParams(velaSample, int, int, float, bool) { return 0; }
velaModule VELA_Impl::Module_Load(const void*, uint32_t) { return 0; }
void VELA_Impl::Module_Unload(velaModule) {}
velaVoice VELA_Impl::Module_Play(velaModule, bool, int, int, int) { return 0; }
void VELA_Impl::Module_SetAmplify(velaVoice, int) {}
// -1 is the "unknown" answer for amplify, length and instrument or channel volume.
int VELA_Impl::Module_GetAmplify(velaVoice) { return -1; }
int VELA_Impl::Module_GetLength(velaModule) { return -1; }
void VELA_Impl::Module_SetPos(velaVoice, int, int) {}
// The output pointers are left untouched, so callers must initialise what they pass.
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
// The voice queries report not playing, length and position -1.0, and not sliding.
bool VELA_Impl::Voice_IsPlaying(velaVoice) { return false; }
float VELA_Impl::Voice_GetLength(velaVoice) { return -1.0f; }
float VELA_Impl::Voice_GetPos(velaVoice) { return -1.0f; }
void VELA_Impl::Voice_SetPos(velaVoice, float) {}
void VELA_Impl::Voice_Slide(velaVoice, float, int, int, float) {}
bool VELA_Impl::Voice_IsSliding(velaVoice) { return false; }
