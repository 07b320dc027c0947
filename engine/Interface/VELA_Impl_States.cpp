/*
 * Implements the State_ getters and setters that configure the engine, with one switch per value
 * type. Most setters store into a member and, if the window or device already exists, push the
 * change to the part it affects. Settings that shape the device (size, depth, depth buffer) are
 * taken only before the device is ready, and the sample rate only before sound is loaded. Getters
 * return the stored members, so a refused setting reads back unchanged.
 */
#include "engine/Interface/VELA_Impl.h"
#include "engine/Files/velaPaths.h"

void VELA_Impl::State_SetBool(velaBoolState state, bool value) {
  switch (state) {
    case velaBool_Windowed:
      // No mode switch happens while a scene is open or when embedded in a host window. Before the
      // device exists, the flag only chooses the starting mode.
      if (SceneOpen() || parent_) return;
      if (deviceReady_)
        SwitchWindowed(value);
      else
        windowed_ = value;
      break;
    case velaBool_DepthBuffer:
      if (!deviceReady_) zBuffer_ = value;
      break;
    case velaBool_TextureFilter:
      textureFilter_ = value;
      // Filter and clamp are always applied together, because the renderer takes both in one call.
      if (deviceReady_) renderer_.SetTextureStates(textureFilter_, textureClamp_);
      break;
    case velaBool_Sound:
      soundEnabled_ = value;
      if (HasWindow()) {
        if (value)
          InitSound();
        else
          DoneSound();
      }
      break;
    case velaBool_RunUnfocused:
      runUnfocused_ = value;
      break;
    case velaBool_HideCursor:
      hideCursor_ = value;
      break;
    case velaBool_TextureClamp:
      textureClamp_ = value;
      if (deviceReady_) renderer_.SetTextureStates(textureFilter_, textureClamp_);
      break;
    case velaBool_FrameSync:
      frameSync_ = value;
      // Turning frame sync off drops any extra wait the smoother added, so the loop goes back to
      // the plain frame length.
      if (!value) extraWait_ = 0;
      break;
  }
}

bool VELA_Impl::State_GetBool(velaBoolState state) {
  switch (state) {
    case velaBool_Windowed: return windowed_;
    case velaBool_DepthBuffer: return zBuffer_;
    case velaBool_TextureFilter: return textureFilter_;
    case velaBool_Sound: return soundEnabled_;
    case velaBool_RunUnfocused: return runUnfocused_;
    case velaBool_HideCursor: return hideCursor_;
    case velaBool_TextureClamp: return textureClamp_;
    case velaBool_FrameSync: return false;  // write-only by design
  }
  return false;
}

void VELA_Impl::State_SetFunc(velaFuncState state, velaCallback value) {
  switch (state) {
    case velaFunc_Frame: frameFunc_ = value; break;
    case velaFunc_Render: renderFunc_ = value; break;
    case velaFunc_FocusLost: focusLostFunc_ = value; break;
    case velaFunc_FocusGain: focusGainFunc_ = value; break;
    case velaFunc_GfxRestore: gfxRestoreFunc_ = value; break;
    case velaFunc_Exit: exitFunc_ = value; break;
    case velaFunc_AfterToggle: afterToggleFunc_ = value; break;
    case velaFunc_BeforeToggle: beforeToggleFunc_ = value; break;
  }
}

velaCallback VELA_Impl::State_GetFunc(velaFuncState state) {
  switch (state) {
    case velaFunc_Frame: return frameFunc_;
    case velaFunc_Render: return renderFunc_;
    case velaFunc_FocusLost: return focusLostFunc_;
    case velaFunc_FocusGain: return focusGainFunc_;
    case velaFunc_Exit: return exitFunc_;
    // GfxRestore, AfterToggle and BeforeToggle can be set, but they read back as null.
    default: return nullptr;
  }
}

void VELA_Impl::State_SetWindow(velaHwndState state, velaWindowHandle value) {
  // The parent can only be set before the window exists; later calls are ignored.
  if (state == velaHwnd_Parent && !HasWindow()) parent_ = value;
}

velaWindowHandle VELA_Impl::State_GetWindow(velaHwndState state) {
  switch (state) {
    case velaHwnd_Window: return HasWindow() ? services_.window->Handle() : nullptr;
    case velaHwnd_Parent: return parent_;
  }
  return nullptr;
}

void VELA_Impl::State_SetInt(velaIntState state, int value) {
  switch (state) {
    case velaInt_ScreenWidth:
      if (!deviceReady_) screenWidth_ = value;
      break;
    case velaInt_ScreenHeight:
      if (!deviceReady_) screenHeight_ = value;
      break;
    case velaInt_ScreenBpp:
      if (!deviceReady_) screenBpp_ = value;
      break;
    case velaInt_SampleRate:
      if (!sound_.Loaded()) sampleRate_ = value;
      break;
    case velaInt_EffectVolume:
      effectVolume_ = value;
      sound_.ApplyVolumes(effectVolume_, musicVolume_, streamVolume_);
      break;
    case velaInt_MusicVolume:
      musicVolume_ = value;
      sound_.ApplyVolumes(effectVolume_, musicVolume_, streamVolume_);
      break;
    case velaInt_StreamVolume:
      streamVolume_ = value;
      sound_.ApplyVolumes(effectVolume_, musicVolume_, streamVolume_);
      break;
    case velaInt_FrameRate: {
      if (SceneOpen()) return;
      // Vsync is on exactly when the rate is -1, so the device is reset only when a change crosses
      // that value. For example, 60 to 30 does not reset, but 60 to -1 does.
      const bool vsyncChanged = (value == -1) != (frameRate_ == -1);
      frameRate_ = value;
      // frameLength_ is whole milliseconds per frame: 60 gives 16, and 0 or -1 give 0, which lets
      // the loop start a frame on every millisecond tick.
      frameLength_ = value >= 1 ? 1000 / value : 0;
      if (deviceReady_ && vsyncChanged) ApplyVsync();
      break;
    }
    case velaInt_PowerStatus:
      // Power status is read from the system each second by the loop and cannot be set.
      break;
  }
}

int VELA_Impl::State_GetInt(velaIntState state) {
  switch (state) {
    case velaInt_ScreenWidth: return screenWidth_;
    case velaInt_ScreenHeight: return screenHeight_;
    case velaInt_ScreenBpp: return screenBpp_;
    case velaInt_SampleRate: return sampleRate_;
    case velaInt_EffectVolume: return effectVolume_;
    case velaInt_MusicVolume: return musicVolume_;
    case velaInt_StreamVolume: return streamVolume_;
    case velaInt_FrameRate: return frameRate_;
    case velaInt_PowerStatus: return powerStatus_;
  }
  return 0;
}

void VELA_Impl::State_SetText(velaTextState state, const char* value) {
  switch (state) {
    case velaText_Icon:
      icon_ = value;
      if (HasWindow() && value) ApplyIcon();
      break;
    case velaText_Title:
      // A null title becomes empty, and longer titles are cut to 255 characters.
      title_ = std::string(value ? value : "").substr(0, 255);
      if (HasWindow()) services_.window->SetTitle(title_.c_str());
      break;
    case velaText_IniFile:
      // The path is resolved against appFolder_ once, when set. Assigning to iniFile_ copies it
      // out of the thread's Resource_FullPath buffer before that buffer is reused.
      iniFile_ = value ? Resource_FullPath(value) : "";
      break;
    case velaText_LogFile:
      log_.SetPath(value ? Resource_FullPath(value) : "");
      break;
  }
}

const char* VELA_Impl::State_GetText(velaTextState state) {
  switch (state) {
    case velaText_Icon: return icon_;
    case velaText_Title: return title_.c_str();
    // An unset ini file reads back as null, not an empty string.
    case velaText_IniFile: return iniFile_.empty() ? nullptr : iniFile_.c_str();
    case velaText_LogFile: return log_.Path();
  }
  return nullptr;
}

// The icon name is resolved against appFolder_ each time it is applied.
void VELA_Impl::ApplyIcon() { services_.window->SetIcon(velaFullPath(appFolder_, icon_).c_str()); }
