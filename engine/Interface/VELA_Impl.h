// The engine singleton. Its operations are spread over a few source files by family: this
// object's lifetime and log (VELA_Impl.cpp), states (VELA_Impl_States.cpp), window and main loop
// (VELA_Impl_Loop.cpp, VELA_Impl_Window.cpp), input (VELA_Impl_Input.cpp), files, packs, ini and
// random numbers (VELA_Impl_Files.cpp), graphics start-up and drawing (VELA_Impl_Graphics.cpp),
// textures, render targets and screenshots (VELA_Impl_Textures.cpp), and engine sound
// (VELA_Impl_Sound.cpp).
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/Interface/VELA.h"
#include "engine/Files/velaFileSearch.h"
#include "engine/Interface/velaFrameSmoother.h"
#include "engine/Files/velaIniFile.h"
#include "engine/Interface/velaLog.h"
#include "engine/Render/velaRenderTargets.h"
#include "engine/Render/velaRenderer.h"
#include "engine/Files/velaResourceLoader.h"
#include "engine/Render/velaScreenshot.h"
#include "engine/Interface/velaSound.h"
#include "engine/Render/velaTextureTable.h"
#include "platform/Services.h"

class VELA_Impl final : public VELA {
 public:
  static VELA_Impl* Acquire();

  // Test and host seams, honoured before System_Initiate.
  void UseServices(const platform::Services& services);
  void SetAppFolder(const std::string& folder);
  // Told the disk path of each file Resource_Fetch has read (from any thread that fetches).
  void SetFetchObserver(std::function<void(const std::string& path)> observer) { fetchObserver_ = std::move(observer); }

  // System and states.
  void System_Release() override;
  bool System_Initiate() override;
  void System_Finish() override;
  bool System_Start() override;
  const char* System_GetLastError() override;
  void System_WriteLog(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  bool System_ShellOpen(const char* target) override;
  void System_SaveScreenshot(const char* fileName) override;
  bool System_HasFocus() override;

  void State_SetBool(velaBoolState state, bool value) override;
  void State_SetFunc(velaFuncState state, velaCallback value) override;
  void State_SetWindow(velaHwndState state, velaWindowHandle value) override;
  void State_SetInt(velaIntState state, int value) override;
  void State_SetText(velaTextState state, const char* value) override;
  bool State_GetBool(velaBoolState state) override;
  velaCallback State_GetFunc(velaFuncState state) override;
  velaWindowHandle State_GetWindow(velaHwndState state) override;
  int State_GetInt(velaIntState state) override;
  const char* State_GetText(velaTextState state) override;

  // Files, packs, ini, random numbers and timer.
  void* Resource_Fetch(const char* name, uint32_t* size) override;
  void Resource_Discard(void* buffer) override;
  bool Pack_Attach(const char* fileName, const char* password) override;
  void Pack_Detach(const char* fileName) override;
  void Pack_DetachAll() override;
  const char* Resource_FullPath(const char* name) override;
  const char* Resource_ListFiles(const char* wildcard) override;
  const char* Resource_ListFolders(const char* wildcard) override;
  void Ini_WriteInt(const char* section, const char* key, int value) override;
  int Ini_ReadInt(const char* section, const char* key, int defaultValue) override;
  void Ini_WriteFloat(const char* section, const char* key, float value) override;
  float Ini_ReadFloat(const char* section, const char* key, float defaultValue) override;
  void Ini_WriteText(const char* section, const char* key, const char* value) override;
  const char* Ini_ReadText(const char* section, const char* key, const char* defaultValue) override;
  void Random_SetSeed(int seed) override;
  int Random_NextInt(int min, int max) override;
  float Random_NextFloat(float min, float max) override;
  float Timer_TotalTime() override;
  float Timer_FrameDelta() override;
  int Timer_FrameRate() override;

  // Engine sound.
  velaSample Sample_Load(const void* data, uint32_t size) override;
  void Sample_Unload(velaSample sample) override;
  velaVoice Sample_Play(velaSample sample) override;
  velaVoice Sample_PlayWithParams(velaSample sample, int volume, int pan, float pitch, bool loop) override;
  velaModule Module_Load(const void* data, uint32_t size) override;
  void Module_Unload(velaModule module) override;
  velaVoice Module_Play(velaModule module, bool loop, int volume, int order, int row) override;
  void Module_SetAmplify(velaVoice voice, int amplify) override;
  int Module_GetAmplify(velaVoice voice) override;
  int Module_GetLength(velaModule module) override;
  void Module_SetPos(velaVoice voice, int order, int row) override;
  bool Module_GetPos(velaVoice voice, int* order, int* row) override;
  void Module_SetInstrVolume(velaVoice voice, int instrument, int volume) override;
  int Module_GetInstrVolume(velaVoice voice, int instrument) override;
  void Module_SetChannelVolume(velaVoice voice, int channel, int volume) override;
  int Module_GetChannelVolume(velaVoice voice, int channel) override;
  velaStream Stream_Open(const void* data, uint32_t size) override;
  void Stream_Close(velaStream stream) override;
  velaVoice Stream_Start(velaStream stream, bool loop, int volume) override;
  void Voice_SetPan(velaVoice voice, int pan) override;
  void Voice_SetVolume(velaVoice voice, int volume) override;
  void Voice_SetPitch(velaVoice voice, float pitch) override;
  void Voice_Pause(velaVoice voice) override;
  void Voice_Resume(velaVoice voice) override;
  void Voice_Stop(velaVoice voice) override;
  void Audio_PauseAll() override;
  void Audio_ResumeAll() override;
  void Audio_StopAll() override;
  bool Voice_IsPlaying(velaVoice voice) override;
  float Voice_GetLength(velaVoice voice) override;
  float Voice_GetPos(velaVoice voice) override;
  void Voice_SetPos(velaVoice voice, float seconds) override;
  void Voice_Slide(velaVoice voice, float time, int volume, int pan, float pitch) override;
  bool Voice_IsSliding(velaVoice voice) override;

  // Input.
  void Input_ReadMouse(float* x, float* y) override;
  void Input_MoveMouse(float x, float y) override;
  int Input_WheelDelta() override;
  bool Input_MouseInWindow() override;
  bool Input_KeyPressed(int key) override;
  bool Input_KeyReleased(int key) override;
  bool Input_GetKeyState(int key) override;
  const char* Input_KeyName(int key) override;
  int Input_LastKey() override;
  int Input_LastChar() override;
  bool Input_PollEvent(velaInputRecord* event) override;

  // Graphics, render targets and textures.
  bool Gfx_BeginScene(velaTarget target) override;
  void Gfx_FinishScene() override;
  void Gfx_ClearScreen(uint32_t color) override;
  void Gfx_DrawLine(float x1, float y1, float x2, float y2, uint32_t color, float z) override;
  void Gfx_DrawTriangle(const velaTexturedTriangle* triangle) override;
  void Gfx_DrawQuad(const velaTexturedQuad* quad) override;
  velaQuadVertex* Gfx_OpenBatch(int kind, velaTexture texture, velaTexture secondTexture, int blend,
                                int* maxPrimitives) override;
  void Gfx_CloseBatch(int primitives) override;
  void Gfx_SetClipRect(int x, int y, int width, int height) override;
  void Gfx_SetViewTransform(float x, float y, float dx, float dy, float rotation, float hscale,
                            float vscale) override;
  velaTarget Target_New(int width, int height, bool depthBuffer) override;
  void Target_Delete(velaTarget target) override;
  velaTexture Target_Texture(velaTarget target) override;
  velaTexture Texture_New(int width, int height) override;
  velaTexture Texture_FromFile(const char* data, uint32_t size, bool mipmaps) override;
  void Texture_Delete(velaTexture texture) override;
  int Texture_Width(velaTexture texture, bool imageSize) override;
  int Texture_Height(velaTexture texture, bool imageSize) override;
  uint32_t* Texture_LockPixels(velaTexture texture, bool readOnly, int left, int top, int width,
                               int height) override;
  void Texture_UnlockPixels(velaTexture texture) override;
  // Lock requests so far, failed ones included: tests see which checks spare the texture.
  int Texture_LockCount() const { return textureLocks_; }

  // The cursor shown over the window (the application's own cursors).
  void System_SetCursor(platform::CursorHandle cursor);
  // The window facility itself, for the application's cursor and desktop queries.
  platform::Window& GetWindow() { return *services_.window; }

  // Internal operations other engine parts and tests reach.
  void PostError(const std::string& message);
  int WindowProc(const platform::WindowMessage& message);
  bool ToggleFullScreen();
  // The Windows-key + Tab chord; true when it was swallowed.
  bool KeyboardHook();
  void BuildInputEvent(int key, int type, int scanCode, int flags, int x, int y, int chr);
  void UpdateMouseOver();
  void ClearInputQueue();
  void InitInput();

 private:
  VELA_Impl();
  ~VELA_Impl() override;

  bool HasWindow() const { return windowCreated_; }
  // Graphics and sound parts: start and end with the window.
  bool InitGraphics();
  void DoneGraphics();
  bool RestoreGraphics();
  bool InitSound();
  void DoneSound();

  void WriteStartupLog();
  void FocusChange(bool active);
  void SwitchWindowed(bool windowed);
  void AdjustWindow();
  void ApplyCursor();
  // The window takes the icon file named by velaText_Icon, read beside the program.
  void ApplyIcon();
  bool ResendWinTab();
  void ReadPowerStatus();
  bool PumpMessages();
  void CallCallback(velaCallback callback) { if (callback) callback(); }
  bool SceneOpen() const { return renderer_.SceneOpen(); }
  // Graphics: the presentation parameters of the current mode, and what changes them.
  platform::PresentParams& CurrentParams() { return windowed_ ? windowedParams_ : fullScreenParams_; }
  void ApplyVsync();
  void ResizeBackBuffer(int width, int height);

  platform::Services services_;
  std::function<void(const std::string&)> fetchObserver_;
  velaLog log_;

  // System.
  bool windowCreated_ = false;
  bool active_ = false;
  bool quitPosted_ = false;
  std::string appFolder_;

  // Callbacks.
  velaCallback frameFunc_ = nullptr;
  velaCallback renderFunc_ = nullptr;
  velaCallback focusLostFunc_ = nullptr;
  velaCallback focusGainFunc_ = nullptr;
  velaCallback gfxRestoreFunc_ = nullptr;
  velaCallback exitFunc_ = nullptr;
  velaCallback afterToggleFunc_ = nullptr;
  velaCallback beforeToggleFunc_ = nullptr;

  // Window texts.
  const char* icon_ = nullptr;
  std::string title_ = "VELA";

  // Display.
  int screenWidth_ = 800;
  int screenHeight_ = 600;
  int screenBpp_ = 32;
  bool windowed_ = false;
  bool zBuffer_ = false;
  bool textureFilter_ = true;
  bool textureClamp_ = false;
  platform::WindowRect windowedRect_;

  // Files.
  std::string iniFile_;

  // Files, packs, listing, ini and random numbers: the fetch lock lives in the loader.
  velaResourceLoader resources_{log_};
  velaFileSearch search_;
  velaIniFile ini_{log_};

  // Sound settings.
  bool soundEnabled_ = true;
  int sampleRate_ = 44100;
  int effectVolume_ = 100;
  int musicVolume_ = 100;
  int streamVolume_ = 100;

  // Engine sound: loaded while it runs, with the streams' fetched files.
  velaSound sound_{log_, *this};

  // Loop settings.
  int frameRate_ = 0;
  bool hideCursor_ = true;
  bool runUnfocused_ = false;
  velaWindowHandle parent_ = nullptr;
  platform::CursorHandle cursor_ = nullptr;
  int powerStatus_ = -2;

  // Graphics: device start-up and modes, renderer, textures, render targets and screenshots.
  bool deviceReady_ = false;
  platform::PresentParams windowedParams_;
  platform::PresentParams fullScreenParams_;
  velaTextureTable textures_;
  int textureLocks_ = 0;
  velaRenderTargets targets_{textures_};
  velaScreenshot screenshot_{log_};
  velaRenderer renderer_{log_, textures_, targets_, screenshot_};

  // Input.
  int lastKey_ = 0;
  int lastChar_ = 0;
  int wheel_ = 0;
  float mouseX_ = 0.0f;
  float mouseY_ = 0.0f;
  bool mouseOver_ = false;
  bool captured_ = false;
  std::array<unsigned char, 256> keyTable_{};
  std::deque<velaInputRecord> events_;

  // Timing.
  float totalTime_ = 0.0f;
  float deltaTime_ = 0.0f;
  int frameLength_ = 0;
  int fps_ = 0;
  uint32_t frameStart_ = 0;
  uint32_t fpsStart_ = 0;
  uint32_t elapsed_ = 0;
  int frameCounter_ = 0;
  bool frameSync_ = false;
  int extraWait_ = 0;
  int nesting_ = 0;
  std::unique_ptr<velaFrameSmoother> smoother_;
};
