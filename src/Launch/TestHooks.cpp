/*
 * Turns the GAME_ environment variables into a test run's settings and applies them in three steps
 * the caller takes in order. ReadEnvironment parses and checks every variable. Install puts the
 * hook window, clock and frame hooks into the engine's services. Start seeds the random numbers
 * and routes each render through RenderThunk, which brackets the engine's render callback:
 * BeforeRender counts the frame and asks for screenshots, and AfterRender reports to the frame
 * hooks, window and timeline and ends the run at the frame limit.
 */
#include "src/Launch/TestHooks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "engine/Interface/VELA_Impl.h"
#include "platform/MessageBox.h"
#include "platform/Services.h"
#include "platform/WholeFile.h"
#include "platform/audio/OpenAlLoopbackDevice.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Launch/FixedStepClock.h"
#include "src/Launch/HookWindow.h"

namespace Tamberin {

namespace {

// An input file larger than this is not one.
constexpr size_t kMaxInputFile = 16 << 20;
// Whole frames per millisecond: every step of the clock mixes the same count.
constexpr int kSoundRate = 48000;

// The render callback is a plain function with no context, so it reaches the hooks through this
// pointer, which Start sets.
TestHooks* g_active = nullptr;

const char* Variable(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

bool ReadWhole(const std::string& text, long low, long high, long* value) {
  std::istringstream in(text);
  // The eof test rejects trailing text, so "3.5" reads 3, leaves ".5" and fails.
  return in >> *value && in.eof() && *value >= low && *value <= high;
}

void LogMessageBox(const char* caption, const char* text) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  CGameLog::Instance().Warning(std::string("Message box: ") + caption + ": " + text);
}

}  // namespace

bool TestHooks::ReadEnvironment(std::string* error) {
  if (const char* text = Variable("GAME_FIXED_DT")) {
    std::istringstream in(text);
    if (!(in >> fixedDt_) || !in.eof() || !(fixedDt_ >= 0.001f && fixedDt_ <= 0.2f)) {
      *error = "GAME_FIXED_DT must be seconds from 0.001 to 0.2";
      return false;
    }
  }
  if (const char* text = Variable("GAME_SEED")) {
    long seed = 0;
    if (!ReadWhole(text, 1, 0x7FFFFFFF, &seed)) {
      *error = "GAME_SEED must be a whole number from 1";
      return false;
    }
    seeded_ = true;
    seed_ = unsigned(seed);
  }
  if (const char* path = Variable("GAME_INPUT")) {
    platform::HeapBlock bytes;
    std::string readError;
    // The size is checked only after the whole file is read. An empty readError then means the
    // read worked and the file was too large.
    if (!platform::ReadWholeFile(path, &bytes, &readError) || bytes.size > kMaxInputFile) {
      *error = std::string("GAME_INPUT: cannot read ") + path + ": " + (readError.empty() ? "too large" : readError);
      return false;
    }
    if (!ParseInputScript(std::string(reinterpret_cast<const char*>(bytes.data.get()), bytes.size), &input_,
                          &readError)) {
      *error = std::string("GAME_INPUT ") + path + ", " + readError;
      return false;
    }
  }
  if (const char* text = Variable("GAME_SCREENSHOT_AT")) {
    std::istringstream in(text);
    std::string item;
    // Duplicates collapse in the set, and an empty item, as in "5,,9", fails ReadWhole.
    while (std::getline(in, item, ',')) {
      long frame = 0;
      if (!ReadWhole(item, 1, 0x7FFFFFFF, &frame)) {
        *error = "GAME_SCREENSHOT_AT must list frame numbers separated by commas";
        return false;
      }
      screenshots_.insert(int(frame));
    }
  }
  if (const char* text = Variable("GAME_MAX_FRAMES")) {
    long frames = 0;
    if (!ReadWhole(text, 1, 0x7FFFFFFF, &frames)) {
      *error = "GAME_MAX_FRAMES must be a whole number from 1";
      return false;
    }
    maxFrames_ = int(frames);
  }
  if (const char* text = Variable("GAME_DESKTOP_SIZE")) {
    const std::string size = text;
    const size_t x = size.find('x');
    long width = 0, height = 0;
    // For "1280x720", 'x' is found at 4, the width comes from "1280" and the height from "720".
    // "1280" or "1280x" fails.
    if (x == std::string::npos || !ReadWhole(size.substr(0, x), 1, 65535, &width) ||
        !ReadWhole(size.substr(x + 1), 1, 65535, &height)) {
      *error = "GAME_DESKTOP_SIZE must read <width>x<height>";
      return false;
    }
    desktopWidth_ = int(width);
    desktopHeight_ = int(height);
  }
  nonInteractive_ = Variable("GAME_NONINTERACTIVE") != nullptr;
  if (const char* path = Variable("GAME_TIMELINE"); path && !timeline_.Open(path, error)) return false;
  return frameHooks_.ReadEnvironment(error);
}

void TestHooks::Install(VELA_Impl& vela) {
  platform::Services services;
  // The HookWindow wraps the desktop window and stays in window_, so the frame callbacks can
  // report to it later.
  services.window = window_ = std::make_shared<HookWindow>(platform::MakeDesktopServices().window);
  window_->SetDesktopSize(desktopWidth_, desktopHeight_);
  window_->SetInput(input_);
  if (timeline_.IsOpen()) timeline_.Install(vela, *window_);
  // Seconds become whole milliseconds: 0.0166 rounds to 17 ms.
  if (fixedDt_ > 0.0f) services.clock = MakeFixedStepClock(uint32_t(std::lround(fixedDt_ * 1000.0f)));
  frameHooks_.Install(&services);
  vela.UseServices(services);
  if (nonInteractive_) platform::SetMessageBoxHandler(&LogMessageBox);
}

void TestHooks::Start(VELA_Impl& vela, const std::string& dataFolder) {
  vela_ = &vela;
  dataFolder_ = dataFolder;
  if (seeded_) {
    // The engine's generator and the C library's get the same value, and only when GAME_SEED was
    // set.
    vela.Random_SetSeed(int(seed_));
    std::srand(seed_);
  }
  g_active = this;
  vela.State_SetFunc(velaFunc_Render, &TestHooks::RenderThunk);
}

std::shared_ptr<platform::Clock> TestHooks::MakeFixedStepClock(uint32_t step) {
  // Whatever keeps time by the sound (a movie follows its sound's position) must see the frames'
  // time, not the machine's: a device mixed by the clock stands in for the output.
  auto sound = platform::OpenAlLoopbackDevice::Open(kSoundRate, platform::OpenAlLoopbackDevice::Refill::OnRequest);
  // Without a loopback device the clock still steps by fixed frames; only the sound keeps real
  // time.
  if (!sound) {
    std::fprintf(stderr, "game: GAME_FIXED_DT: no loopback sound device; sound keeps the machine's time\n");
    return std::make_shared<FixedStepClock>(step);
  }
  platform::OpenAlDevice::StandInForDefault(sound);
  // Each step hands its milliseconds to the device. At 48000 a second that is a whole 48 sound
  // frames per millisecond, so a 17 ms step mixes 816.
  return std::make_shared<FixedStepClock>(step, [sound](uint32_t ms) { sound->PlayFor(ms); });
}

bool TestHooks::RenderThunk() {
  OrrinFramework::CEngine* engine = OrrinFramework::GetEngine();
  if (!g_active || !engine) return false;
  g_active->BeforeRender();
  const bool result = engine->RenderCallback();
  g_active->AfterRender();
  return result;
}

void TestHooks::BeforeRender() {
  // The count goes up first, so the first frame is 1 and every hook sees the number of the frame
  // being drawn.
  ++frames_;
  frameHooks_.BeforeFrame(frames_);
  // Taken as the frame's drawing ends.
  if (screenshots_.count(frames_))
    vela_->System_SaveScreenshot((dataFolder_ + "frame" + std::to_string(frames_) + ".bmp").c_str());
}

void TestHooks::AfterRender() {
  frameHooks_.AfterFrame(frames_);
  window_->SetFramesDone(frames_);
  if (timeline_.IsOpen()) timeline_.FramePresented(CGameManager::GetInstance()->GetCurrentScreen());
  // A maxFrames_ of 0 means no limit. The frame that reaches the limit has already drawn before
  // EndRun is called.
  if (maxFrames_ && frames_ >= maxFrames_) {
    limitReached_ = true;
    window_->EndRun();
  }
}

}  // namespace Tamberin
