// Engine sound: started with the window (or when switched on while it exists) and carried out by
// the sound component over the platform's back end.
#include "engine/Interface/VELA_Impl.h"

bool VELA_Impl::InitSound() {
  // Does nothing when sound is switched off or already running, and reports success either way, so
  // sound never makes System_Initiate fail.
  if (!soundEnabled_ || sound_.Loaded()) return true;
  // The sample rate is fixed from here on, because State_SetInt ignores rate changes while sound_
  // is loaded.
  sound_.Start(*services_.sound, sampleRate_);
  // Volumes set before sound started were only stored in the members; they take effect here.
  sound_.ApplyVolumes(effectVolume_, musicVolume_, streamVolume_);
  return true;
}

// Reached both from System_Finish and from State_SetBool when sound is switched off while the
// window exists.
void VELA_Impl::DoneSound() { sound_.Stop(); }

// Samples, modules and streams are load-time handles, and playing one returns a velaVoice. The
// Voice_ calls and the Module_ position, volume and amplify calls take that voice, not the loaded
// handle.
velaSample VELA_Impl::Sample_Load(const void* data, uint32_t size) { return sound_.SampleLoad(data, size); }
// Each call in this file forwards its arguments unchanged to sound_, which does any checking of
// handles.
void VELA_Impl::Sample_Unload(velaSample sample) { sound_.SampleUnload(sample); }
velaVoice VELA_Impl::Sample_Play(velaSample sample) { return sound_.SamplePlay(sample); }
velaVoice VELA_Impl::Sample_PlayWithParams(velaSample sample, int volume, int pan, float pitch, bool loop) {
  return sound_.SamplePlayWithParams(sample, volume, pan, pitch, loop);
}

velaModule VELA_Impl::Module_Load(const void* data, uint32_t size) { return sound_.ModuleLoad(data, size); }
void VELA_Impl::Module_Unload(velaModule music) { sound_.ModuleUnload(music); }
velaVoice VELA_Impl::Module_Play(velaModule music, bool loop, int volume, int order, int row) {
  return sound_.ModulePlay(music, loop, volume, order, row);
}
void VELA_Impl::Module_SetAmplify(velaVoice music, int amplify) { sound_.ModuleSetAmplify(music, amplify); }
int VELA_Impl::Module_GetAmplify(velaVoice music) { return sound_.ModuleGetAmplify(music); }
int VELA_Impl::Module_GetLength(velaModule music) { return sound_.ModuleGetLength(music); }
void VELA_Impl::Module_SetPos(velaVoice music, int order, int row) { sound_.ModuleSetPos(music, order, row); }
bool VELA_Impl::Module_GetPos(velaVoice music, int* order, int* row) { return sound_.ModuleGetPos(music, order, row); }
void VELA_Impl::Module_SetInstrVolume(velaVoice music, int instrument, int volume) {
  sound_.ModuleSetInstrVolume(music, instrument, volume);
}
int VELA_Impl::Module_GetInstrVolume(velaVoice music, int instrument) {
  return sound_.ModuleGetInstrVolume(music, instrument);
}
void VELA_Impl::Module_SetChannelVolume(velaVoice music, int channel, int volume) {
  sound_.ModuleSetChannelVolume(music, channel, volume);
}
int VELA_Impl::Module_GetChannelVolume(velaVoice music, int channel) {
  return sound_.ModuleGetChannelVolume(music, channel);
}

velaStream VELA_Impl::Stream_Open(const void* data, uint32_t size) { return sound_.StreamOpen(data, size); }
void VELA_Impl::Stream_Close(velaStream stream) { sound_.StreamClose(stream); }
velaVoice VELA_Impl::Stream_Start(velaStream stream, bool loop, int volume) {
  return sound_.StreamStart(stream, loop, volume);
}

void VELA_Impl::Voice_SetPan(velaVoice voice, int pan) { sound_.VoiceSetPan(voice, pan); }
void VELA_Impl::Voice_SetVolume(velaVoice voice, int volume) { sound_.VoiceSetVolume(voice, volume); }
void VELA_Impl::Voice_SetPitch(velaVoice voice, float pitch) { sound_.VoiceSetPitch(voice, pitch); }
void VELA_Impl::Voice_Pause(velaVoice voice) { sound_.VoicePause(voice); }
void VELA_Impl::Voice_Resume(velaVoice voice) { sound_.VoiceResume(voice); }
void VELA_Impl::Voice_Stop(velaVoice voice) { sound_.VoiceStop(voice); }
void VELA_Impl::Audio_PauseAll() { sound_.PauseAll(); }
void VELA_Impl::Audio_ResumeAll() { sound_.ResumeAll(); }
void VELA_Impl::Audio_StopAll() { sound_.StopAll(); }
bool VELA_Impl::Voice_IsPlaying(velaVoice voice) { return sound_.VoiceIsPlaying(voice); }
float VELA_Impl::Voice_GetLength(velaVoice voice) { return sound_.VoiceGetLength(voice); }
float VELA_Impl::Voice_GetPos(velaVoice voice) { return sound_.VoiceGetPos(voice); }
// Voice positions and lengths are floats in seconds, unlike the integer volume and pan values.
void VELA_Impl::Voice_SetPos(velaVoice voice, float seconds) { sound_.VoiceSetPos(voice, seconds); }
void VELA_Impl::Voice_Slide(velaVoice voice, float time, int volume, int pan, float pitch) {
  sound_.VoiceSlide(voice, time, volume, pan, pitch);
}
bool VELA_Impl::Voice_IsSliding(velaVoice voice) { return sound_.VoiceIsSliding(voice); }
