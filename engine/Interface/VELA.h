// engine/Interface/: the engine interface and its implementation, with what only it drives: the
// plain log, display modes, frame smoothing, key names, random numbers and sounds. Depends on
// platform/ and on Render/ and Files/ beside it.
//
// The engine interface: one abstract class whose operations are the whole engine as the rest of
// the program sees it (window and loop, states, files, sound, input, drawing, textures). The only
// implementation is VELA_Impl; callers obtain the singleton through velaAcquire.
#pragma once

#include <cstdint>

#include "engine/Interface/velaTypes.h"

// velaAcquire compares its argument with this value and returns null for any other.
#define VELA_VERSION 0x180

// State numbers are unique across all five state enums. The typed setters and getters below still
// accept only their own enum type, since C++ converts neither integers nor other enums to it
// implicitly.
enum velaBoolState {
  velaBool_Windowed = 1,
  velaBool_DepthBuffer = 2,
  velaBool_TextureFilter = 3,
  velaBool_Sound = 4,
  velaBool_RunUnfocused = 5,
  velaBool_HideCursor = 6,
  velaBool_TextureClamp = 51,
  velaBool_FrameSync = 52,
};

enum velaFuncState {
  velaFunc_Frame = 8,
  velaFunc_Render = 9,
  velaFunc_FocusLost = 10,
  velaFunc_FocusGain = 11,
  velaFunc_GfxRestore = 12,
  velaFunc_Exit = 13,
  velaFunc_AfterToggle = 14,
  velaFunc_BeforeToggle = 53,
};

enum velaHwndState {
  velaHwnd_Window = 15,
  velaHwnd_Parent = 16,
};

enum velaIntState {
  velaInt_ScreenWidth = 17,
  velaInt_ScreenHeight = 18,
  velaInt_ScreenBpp = 19,
  velaInt_SampleRate = 20,
  velaInt_EffectVolume = 21,
  velaInt_MusicVolume = 22,
  velaInt_StreamVolume = 23,
  velaInt_FrameRate = 24,
  velaInt_PowerStatus = 25,
};

enum velaTextState {
  velaText_Icon = 26,
  velaText_Title = 27,
  velaText_IniFile = 28,
  velaText_LogFile = 29,
};

// Every member function except State_Set is pure virtual, and VELA_Impl, being final and created
// with new, overrides each one.
class VELA {
 public:
  // System and states.
  virtual void System_Release() = 0;
  virtual bool System_Initiate() = 0;
  // VELA_Impl::System_Release calls this itself when a window is still open at the last release.
  virtual void System_Finish() = 0;
  virtual bool System_Start() = 0;
  virtual const char* System_GetLastError() = 0;
  // The printf attribute counts the hidden this as argument 1, so the format is argument 2 and its
  // values start at 3. The compiler checks each call against the format.
  virtual void System_WriteLog(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
  virtual bool System_ShellOpen(const char* target) = 0;
  virtual void System_SaveScreenshot(const char* fileName) = 0;
  // VELA_Impl answers from its active flag.
  virtual bool System_HasFocus() = 0;

  virtual void State_SetBool(velaBoolState state, bool value) = 0;
  virtual void State_SetFunc(velaFuncState state, velaCallback value) = 0;
  virtual void State_SetWindow(velaHwndState state, velaWindowHandle value) = 0;
  virtual void State_SetInt(velaIntState state, int value) = 0;
  virtual void State_SetText(velaTextState state, const char* value) = 0;
  virtual bool State_GetBool(velaBoolState state) = 0;
  virtual velaCallback State_GetFunc(velaFuncState state) = 0;
  virtual velaWindowHandle State_GetWindow(velaHwndState state) = 0;
  virtual int State_GetInt(velaIntState state) = 0;
  virtual const char* State_GetText(velaTextState state) = 0;

  // Files, packs, ini, random numbers and timer.
  virtual void* Resource_Fetch(const char* name, uint32_t* size) = 0;
  virtual void Resource_Discard(void* buffer) = 0;
  virtual bool Pack_Attach(const char* fileName, const char* password) = 0;
  virtual void Pack_Detach(const char* fileName) = 0;
  virtual void Pack_DetachAll() = 0;
  // Valid until the calling thread's next call.
  virtual const char* Resource_FullPath(const char* name) = 0;
  virtual const char* Resource_ListFiles(const char* wildcard) = 0;
  virtual const char* Resource_ListFolders(const char* wildcard) = 0;
  virtual void Ini_WriteInt(const char* section, const char* key, int value) = 0;
  virtual int Ini_ReadInt(const char* section, const char* key, int defaultValue) = 0;
  virtual void Ini_WriteFloat(const char* section, const char* key, float value) = 0;
  virtual float Ini_ReadFloat(const char* section, const char* key, float defaultValue) = 0;
  virtual void Ini_WriteText(const char* section, const char* key, const char* value) = 0;
  virtual const char* Ini_ReadText(const char* section, const char* key, const char* defaultValue) = 0;
  virtual void Random_SetSeed(int seed) = 0;
  virtual int Random_NextInt(int min, int max) = 0;
  virtual float Random_NextFloat(float min, float max) = 0;
  virtual float Timer_TotalTime() = 0;
  virtual float Timer_FrameDelta() = 0;
  virtual int Timer_FrameRate() = 0;

  // Engine sound.
  virtual velaSample Sample_Load(const void* data, uint32_t size) = 0;
  virtual void Sample_Unload(velaSample sample) = 0;
  virtual velaVoice Sample_Play(velaSample sample) = 0;
  virtual velaVoice Sample_PlayWithParams(velaSample sample, int volume, int pan, float pitch, bool loop) = 0;
  virtual velaModule Module_Load(const void* data, uint32_t size) = 0;
  virtual void Module_Unload(velaModule module) = 0;
  virtual velaVoice Module_Play(velaModule module, bool loop, int volume, int order, int row) = 0;
  virtual void Module_SetAmplify(velaVoice voice, int amplify) = 0;
  virtual int Module_GetAmplify(velaVoice voice) = 0;
  virtual int Module_GetLength(velaModule module) = 0;
  virtual void Module_SetPos(velaVoice voice, int order, int row) = 0;
  virtual bool Module_GetPos(velaVoice voice, int* order, int* row) = 0;
  virtual void Module_SetInstrVolume(velaVoice voice, int instrument, int volume) = 0;
  virtual int Module_GetInstrVolume(velaVoice voice, int instrument) = 0;
  virtual void Module_SetChannelVolume(velaVoice voice, int channel, int volume) = 0;
  virtual int Module_GetChannelVolume(velaVoice voice, int channel) = 0;
  virtual velaStream Stream_Open(const void* data, uint32_t size) = 0;
  virtual void Stream_Close(velaStream stream) = 0;
  virtual velaVoice Stream_Start(velaStream stream, bool loop, int volume) = 0;
  virtual void Voice_SetPan(velaVoice voice, int pan) = 0;
  virtual void Voice_SetVolume(velaVoice voice, int volume) = 0;
  virtual void Voice_SetPitch(velaVoice voice, float pitch) = 0;
  virtual void Voice_Pause(velaVoice voice) = 0;
  virtual void Voice_Resume(velaVoice voice) = 0;
  virtual void Voice_Stop(velaVoice voice) = 0;
  virtual void Audio_PauseAll() = 0;
  virtual void Audio_ResumeAll() = 0;
  virtual void Audio_StopAll() = 0;
  virtual bool Voice_IsPlaying(velaVoice voice) = 0;
  virtual float Voice_GetLength(velaVoice voice) = 0;
  virtual float Voice_GetPos(velaVoice voice) = 0;
  virtual void Voice_SetPos(velaVoice voice, float seconds) = 0;
  virtual void Voice_Slide(velaVoice voice, float time, int volume, int pan, float pitch) = 0;
  virtual bool Voice_IsSliding(velaVoice voice) = 0;

  // Input.
  virtual void Input_ReadMouse(float* x, float* y) = 0;
  virtual void Input_MoveMouse(float x, float y) = 0;
  virtual int Input_WheelDelta() = 0;
  virtual bool Input_MouseInWindow() = 0;
  virtual bool Input_KeyPressed(int key) = 0;
  virtual bool Input_KeyReleased(int key) = 0;
  virtual bool Input_GetKeyState(int key) = 0;
  virtual const char* Input_KeyName(int key) = 0;
  virtual int Input_LastKey() = 0;
  virtual int Input_LastChar() = 0;
  virtual bool Input_PollEvent(velaInputRecord* event) = 0;

  // Graphics, render targets and textures.
  virtual bool Gfx_BeginScene(velaTarget target) = 0;
  virtual void Gfx_FinishScene() = 0;
  virtual void Gfx_ClearScreen(uint32_t color) = 0;
  virtual void Gfx_DrawLine(float x1, float y1, float x2, float y2, uint32_t color, float z) = 0;
  virtual void Gfx_DrawTriangle(const velaTexturedTriangle* triangle) = 0;
  virtual void Gfx_DrawQuad(const velaTexturedQuad* quad) = 0;
  virtual velaQuadVertex* Gfx_OpenBatch(int kind, velaTexture texture, velaTexture secondTexture, int blend,
                                        int* maxPrimitives) = 0;
  virtual void Gfx_CloseBatch(int primitives) = 0;
  virtual void Gfx_SetClipRect(int x, int y, int width, int height) = 0;
  virtual void Gfx_SetViewTransform(float x, float y, float dx, float dy, float rotation, float hscale,
                                    float vscale) = 0;
  virtual velaTarget Target_New(int width, int height, bool depthBuffer) = 0;
  virtual void Target_Delete(velaTarget target) = 0;
  virtual velaTexture Target_Texture(velaTarget target) = 0;
  virtual velaTexture Texture_New(int width, int height) = 0;
  virtual velaTexture Texture_FromFile(const char* data, uint32_t size, bool mipmaps) = 0;
  virtual void Texture_Delete(velaTexture texture) = 0;
  virtual int Texture_Width(velaTexture texture, bool imageSize) = 0;
  virtual int Texture_Height(velaTexture texture, bool imageSize) = 0;
  virtual uint32_t* Texture_LockPixels(velaTexture texture, bool readOnly, int left, int top, int width,
                                       int height) = 0;
  virtual void Texture_UnlockPixels(velaTexture texture) = 0;

  // The game binds this as a deferred call.
  void State_Set(velaBoolState state, bool value) { State_SetBool(state, value); }

 protected:
  // Protected, so code holding a VELA pointer cannot delete it; the object ends through
  // System_Release.
  virtual ~VELA() = default;
};

// Returns the engine singleton for interface version VELA_VERSION, counting the reference; null
// for any other version.
VELA* velaAcquire(int version);
// The same without the version test, for the engine's own helper classes.
VELA* velaAcquireInternal();
