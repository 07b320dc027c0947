#include "SceneHarness.h"

#include <cstdlib>
#include <fstream>
#include <functional>

#include "PinLibraries.h"
#include "SdlEvents.h"
#include "Tamberin/Core/Notifications/CNotificationCenter.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/EntityManagerHook.h"

namespace testsupport {

namespace {

// The engine calls plain functions; the harness's frame runs through this one.
std::function<void()> g_frame;

bool RunFrame() {
  if (g_frame) g_frame();
  return true;  // one frame per System_Start
}

template <class Base>
class HarnessEngine : public Base {
 public:
  explicit HarnessEngine(const std::string& dataFolder) {
    this->dataFolder_ = dataFolder;
    this->resourceScript_ = SceneHarness::kResourceScript;
    this->screenWidth_ = float(SceneHarness::kWidth);
    this->screenHeight_ = float(SceneHarness::kHeight);
    this->SetEntityManagerHook(OrrinFramework::MakeEntityManagerHook());
  }
  void EndScene() { this->DestroyEntities(); }
};

template <class Base>
std::unique_ptr<OrrinFramework::CEngine> MakeEngine(const std::string& dataFolder, std::function<void()>* endScene) {
  auto engine = std::make_unique<HarnessEngine<Base>>(dataFolder);
  *endScene = [made = engine.get()] { made->EndScene(); };
  return engine;
}

}  // namespace

void SceneHarness::SetUp() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // The engine object acquires this same singleton, already on services the harness can read.
  vela = static_cast<VELA_Impl*>(velaAcquire(VELA_VERSION));
  platform::Services services = platform::MakeDesktopServices();
  if (graphics) services.graphics = graphics;
  device_ = services.graphics;
  window_ = std::make_shared<WarpRecordingWindow>(services.window);
  services.window = window_;
  vela->UseServices(services);
  vela->SetAppFolder(folder.Path());
  std::ofstream(folder / "app.ini") << "[SYSTEM]\nWindowed=1\n";
  // Tests declare their resources here; names it lacks are loaded from files of that name.
  std::ofstream(folder / kResourceScript, std::ios::app);

  if (asApplication)
    engine = MakeEngine<Tamberin::CApplication>(folder.Path(), &endScene_);
  else
    engine = MakeEngine<OrrinFramework::CEngine>(folder.Path(), &endScene_);
  ASSERT_TRUE(engine->Initialize()) << vela->System_GetLastError();
  PinLoadedLibraries();
  vela->State_SetBool(velaBool_RunUnfocused, true);
  vela->State_SetFunc(velaFunc_Frame, RunFrame);
  windowId_ = SDL_GetWindowID(static_cast<SDL_Window*>(vela->State_GetWindow(velaHwnd_Window)));
  Frame(0.0f);  // the window's own start-up events

  Tamberin::CScriptManager::Instance()->SetConsole(&console_);
  RunLua(
      "calls = {} "
      "function record(...) "
      "  local parts = {} "
      "  for i = 1, select('#', ...) do parts[i] = tostring(select(i, ...)) end "
      "  calls[#calls + 1] = table.concat(parts, ' ') "
      "end");
}

void SceneHarness::TearDown() {
  // What the test's scripts own and no longer reach goes now, while the engine is still there,
  // rather than at some later test's collection (or never, counted as live).
  lua_gc(Tamberin::CScriptManager::Instance()->GetState(), LUA_GCCOLLECT, 0);
  Tamberin::CScriptManager::Instance()->SetConsole(nullptr);
  // The process's centre would call the test's observers in the next test, or twice in its repeat.
  Tamberin::CNotificationCenter::Instance()->RemoveAllObservers();
  g_frame = nullptr;
  SDL_SetModState(KMOD_NONE);
  endScene_ = nullptr;
  engine.reset();
  if (vela) vela->System_Release();
}

void SceneHarness::Frame(float dt) {
  g_frame = [this, dt] {
    // As the engine object's frame: its copy of the mouse first, then the entities.
    float x = 0.0f, y = 0.0f;
    vela->Input_ReadMouse(&x, &y);
    engine->SetMousePosition(x, y);
    if (auto* manager = dynamic_cast<OrrinFramework::EntityManager*>(engine->GetEntityManager())) manager->Update(dt);
  };
  ASSERT_TRUE(vela->System_Start());
  g_frame = nullptr;
  engine->RenderCallback();
  screenRead_ = false;
}

void SceneHarness::MouseMove(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = windowId_;
  event.motion.x = x;
  event.motion.y = y;
  Push(event);
}

void SceneHarness::MouseButton(bool down, int x, int y) {
  Push(ButtonEvent(windowId_, down, SDL_BUTTON_LEFT, x, y));
  window_->SetLeftButtonHeld(down);
}

void SceneHarness::Key(bool down, SDL_Keycode key, SDL_Scancode scancode) {
  Push(KeyEvent(windowId_, down, key, scancode));
}

uint32_t SceneHarness::Pixel(int x, int y) {
  if (!screenRead_) {
    int width = 0, height = 0;
    EXPECT_TRUE(device_->ReadBackBuffer(&screen_, &width, &height));
    EXPECT_EQ(kWidth, width);
    EXPECT_EQ(kHeight, height);
    screenRead_ = true;
  }
  return screen_.at(size_t(y) * kWidth + size_t(x));
}

void SceneHarness::EndScene() {
  if (endScene_) endScene_();
}

OrrinFramework::EntityManager& SceneHarness::Manager() const {
  return *dynamic_cast<OrrinFramework::EntityManager*>(engine->GetEntityManager());
}

void SceneHarness::RunLua(const std::string& code) { Tamberin::CScriptManager::Instance()->DoString(code); }

std::vector<std::string> SceneHarness::Recorded() {
  lua_State* L = Tamberin::CScriptManager::Instance()->GetState();
  std::vector<std::string> lines;
  lua_getglobal(L, "calls");
  for (int i = 1; lua_istable(L, -1); ++i) {
    lua_rawgeti(L, -1, i);
    const char* line = lua_tostring(L, -1);
    lua_pop(L, 1);
    if (!line) break;
    lines.push_back(line);
  }
  lua_pop(L, 1);
  return lines;
}

void SceneHarness::Focus(bool gained) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = windowId_;
  event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  Push(event);
}

void SceneHarness::Push(SDL_Event event) { EXPECT_EQ(1, SDL_PushEvent(&event)); }

}  // namespace testsupport
