/*
 * Gives each test a fresh temporary folder and an engine on a fake clock, window, system and
 * recording graphics device, plus an OpenAL sound back end writing to a loopback device. TearDown
 * undoes all of it. Callbacks arrive as std::function, but the engine takes plain function
 * pointers, so each callback state gets a slot in a fixed table and a template trampoline that
 * reads that slot. States a test sets before start must come before Initiate.
 */
#include "EngineFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Indexed by slot, and cleared in TearDown so no function captured by one test runs in the next.
std::function<bool()> g_callbacks[8];

template <int Slot>
bool Trampoline() {
  return g_callbacks[Slot] ? g_callbacks[Slot]() : false;
}

void Bind(VELA* vela, velaFuncState state, int slot, velaCallback trampoline, std::function<bool()> fn) {
  g_callbacks[slot] = std::move(fn);
  // An empty function clears the engine's callback instead of installing a trampoline that would
  // only return false.
  vela->State_SetFunc(state, g_callbacks[slot] ? trampoline : nullptr);
}

}  // namespace

void EngineFixture::SetUp() {
  // mkdtemp replaces the Xs in place, so the buffer must be writable. The trailing slash added
  // below lets file names be appended directly.
  char pattern[] = "/tmp/vela-engine-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(pattern));
  folder_ = std::string(pattern) + "/";

  vela = static_cast<VELA_Impl*>(velaAcquire(VELA_VERSION));
  ASSERT_NE(nullptr, vela);
  clock = std::make_shared<platform::FakeClock>();
  window = std::make_shared<platform::FakeWindow>();
  system = std::make_shared<platform::FakeSystem>();
  graphics = std::make_shared<platform::RecordingGraphicsDevice>();
  // The engine opens the loopback device when sound starts, at its chosen rate, and it is kept in
  // speakers for the test to render.
  sound = std::make_shared<platform::OpenAlSoundBackEnd>([this](int sampleRate) {
    speakers = platform::OpenAlLoopbackDevice::Open(sampleRate);
    return speakers;
  });
  system->executableFolder = folder_;
  window->UseClock(clock.get());
  vela->UseServices({clock, window, system, graphics, sound});
  vela->SetAppFolder(folder_);
}

void EngineFixture::TearDown() {
  if (vela) {
    // What a script of the process's host still holds (a sprite, a font) keeps a reference of its
    // own, so releasing ours need not end the engine: the window goes all the same, or the next
    // test's services would find it still there and be ignored.
    if (vela->State_GetWindow(velaHwnd_Window)) vela->System_Finish();
    vela->System_Release();
  }
  for (auto& callback : g_callbacks) callback = nullptr;
  std::filesystem::remove_all(folder_);
}

void EngineFixture::OnFrame(std::function<bool()> fn) { Bind(vela, velaFunc_Frame, 0, Trampoline<0>, std::move(fn)); }
void EngineFixture::OnRender(std::function<bool()> fn) { Bind(vela, velaFunc_Render, 1, Trampoline<1>, std::move(fn)); }
void EngineFixture::OnExit(std::function<bool()> fn) { Bind(vela, velaFunc_Exit, 2, Trampoline<2>, std::move(fn)); }
void EngineFixture::OnBeforeToggle(std::function<bool()> fn) {
  Bind(vela, velaFunc_BeforeToggle, 3, Trampoline<3>, std::move(fn));
}
void EngineFixture::OnAfterToggle(std::function<bool()> fn) {
  Bind(vela, velaFunc_AfterToggle, 4, Trampoline<4>, std::move(fn));
}
void EngineFixture::OnFocusGain(std::function<bool()> fn) {
  Bind(vela, velaFunc_FocusGain, 5, Trampoline<5>, std::move(fn));
}
void EngineFixture::OnFocusLost(std::function<bool()> fn) {
  Bind(vela, velaFunc_FocusLost, 6, Trampoline<6>, std::move(fn));
}

void EngineFixture::Initiate() {
  vela->State_SetText(velaText_LogFile, "test.log");
  ASSERT_TRUE(vela->System_Initiate()) << vela->System_GetLastError();
}

std::vector<std::string> EngineFixture::LogLines() const {
  std::vector<std::string> lines;
  std::ifstream in(folder_ + "test.log");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

platform::WindowMessage EngineFixture::Message(platform::WindowMessageType type, int key) const {
  platform::WindowMessage message;
  message.type = type;
  message.key = key;
  return message;
}
