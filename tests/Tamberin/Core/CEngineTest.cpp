// The engine object on the engine's fake platform services: start-up and shutdown as the two logs
// record them, what goes with it, the settings file, the frame and the drawing of the cursor.
#include "Tamberin/Core/App/CEngine.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "AudioFiles.h"
#include "EngineLogs.h"
#include "FileBytes.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Resources/CResourceManager.h"
#include "Tamberin/Core/Script/CConsole.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "TextureFiles.h"
#include "engine/Interface/VELA_Impl.h"
#include "platform/fake/FakeAudioDevice.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeSystem.h"
#include "platform/fake/FakeWindow.h"
#include "platform/fake/RecordingGraphicsDevice.h"

namespace {

using OrrinFramework::CEngine;
using Lines = std::vector<std::string>;

// Records what the engine object asks of the entity manager.
class RecordingEntityManager final : public OrrinFramework::IEntityManager {
 public:
  // Each call is appended to the shared list; the delta is formatted with std::to_string, as the
  // time-scale test compares.
  explicit RecordingEntityManager(Lines* calls) : calls_(calls) {}
  void Update(float dt) override { calls_->push_back("update " + std::to_string(dt)); }
  void Render() override { calls_->push_back("render"); }

 private:
  Lines* calls_;
};

// The using declarations make the protected settings public to the tests; Update runs onUpdate
// when one is set and otherwise returns false.
class TestEngine final : public CEngine {
 public:
  using CEngine::caption_;
  using CEngine::dataFolder_;
  using CEngine::openAudioDevice_;
  using CEngine::packName_;
  using CEngine::packPassword_;
  using CEngine::quit_;
  using CEngine::resourceScript_;
  using CEngine::timeScale_;
  using CEngine::version_;

  bool Update(float dt) override { return onUpdate ? onUpdate(dt) : false; }

  std::function<bool(float)> onUpdate;
};

class CEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The missing sound card's message box must not wait for a click.
    env.Set("DISPLAY", nullptr);
    env.Set("WAYLAND_DISPLAY", nullptr);
    std::filesystem::create_directories(appFolder);
    std::filesystem::create_directories(dataFolder);
  }

  // A fresh engine on fake services; the engine object takes its own reference.
  void AcquireEngine() {
    // velaAcquire takes a reference that Finish or TearDown releases.
    vela = static_cast<VELA_Impl*>(velaAcquire(VELA_VERSION));
    clock = std::make_shared<platform::FakeClock>();
    window = std::make_shared<platform::FakeWindow>();
    graphics = std::make_shared<platform::RecordingGraphicsDevice>();
    auto system = std::make_shared<platform::FakeSystem>();
    system->executableFolder = appFolder;
    window->UseClock(clock.get());
    // Clock, window, system and graphics are fakes, and the fifth service is null.
    vela->UseServices({clock, window, system, graphics, nullptr});
    vela->SetAppFolder(appFolder);
  }

  // An engine object configured as a game would be, with a recording entity manager.
  std::unique_ptr<TestEngine> MakeEngine() {
    AcquireEngine();
    auto engine = std::make_unique<TestEngine>();
    engine->caption_ = "Test";
    engine->version_ = "1.0";
    engine->dataFolder_ = dataFolder;
    engine->resourceScript_ = "res\\main.res";
    // Cases that need no audio device replace this with a factory returning null.
    engine->openAudioDevice_ = [] { return std::make_shared<platform::FakeAudioDevice>(); };
    // The first function makes the recording manager; the second reports the live count that the
    // shutdown log prints.
    engine->SetEntityManagerHook({[this] { return std::make_unique<RecordingEntityManager>(&sceneCalls); },
                                  [this] { return liveObjects; }});
    return engine;
  }

  // Ends the engine object and the test's own reference, so the next start begins afresh.
  void Finish(std::unique_ptr<TestEngine>& engine) {
    // The engine object goes before the test's reference; "VELA is destroyed" is only logged after
    // the last release.
    engine.reset();
    vela->System_Release();
    vela = nullptr;
  }

  void TearDown() override {
    // Only when Finish has not already released it.
    if (vela) vela->System_Release();
  }

  // appFolder ends in '/', so relative paths are joined directly.
  void Write(const std::string& relative, const std::string& text) {
    const std::string path = appFolder + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    testsupport::WriteBytes(path, text);
  }

  Lines HtmlEntries() const { return testsupport::HtmlLogEntries(dataFolder + "Log.html"); }
  Lines EngineSteps() const { return testsupport::EngineSteps(dataFolder + "app.log"); }

  testsupport::ScopedEnv env;
  testsupport::TempFolder folder;
  const std::string appFolder = folder / "app/";
  const std::string dataFolder = folder / "data/";
  VELA_Impl* vela = nullptr;
  std::shared_ptr<platform::FakeClock> clock;
  std::shared_ptr<platform::FakeWindow> window;
  std::shared_ptr<platform::RecordingGraphicsDevice> graphics;
  Lines sceneCalls;
  int liveObjects = 0;
};

std::string OwnPath() {
  char path[4096];
  // readlink does not add a terminating zero, so the returned length is used; a failure gives an
  // empty string.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
  return std::string(path, size_t(length > 0 ? length : 0));
}

TEST_F(CEngineTest, StartUpLogsEachStepInOrderForEveryOutcome) {
  struct Case {
    const char* name;
    std::function<void(TestEngine&, const std::string& appFolder)> setUp;
    bool started;
    Lines engineSteps;  // after the production name
    Lines htmlEntries;  // after the path and the production name
  };
  // Each case gives a name, a tweak to the engine, what Initialize must return and the log lines
  // expected after the fixed opening ones.
  const Case cases[] = {
      {"normal start", [](TestEngine&, const std::string&) {}, true,
       {"----HINT: VELA is created.", "----HINT: AudioManager is created.", "----HINT: Audio device is created.",
        "----HINT: ResourceManager is created. Resource file: res\\main.res",
        "----HINT: Init resource group is loaded.", "----HINT: EntityManager is created."},
       {"Info: VELA is created.", "Info: AudioManager is created.", "Info: Audio device is created.",
        "Info: ResourceManager is created. Resource file: res\\main.res", "Info: Init resource group is loaded.",
        "Info: EntityManager is created."}},
      {"no audio device", [](TestEngine& e, const std::string&) { e.openAudioDevice_ = [] { return nullptr; }; }, true,
       {"----HINT: VELA is created.", "----HINT: AudioManager is created.", "-WARNING: Audio device is NOT created.",
        "----HINT: ResourceManager is created. Resource file: res\\main.res",
        "----HINT: Init resource group is loaded.", "----HINT: EntityManager is created."},
       {"Info: VELA is created.", "Info: AudioManager is created.", "Warning: Audio device is NOT created.",
        "Info: ResourceManager is created. Resource file: res\\main.res", "Info: Init resource group is loaded.",
        "Info: EntityManager is created."}},
      {"no resource script", [](TestEngine& e, const std::string&) { e.resourceScript_.clear(); }, true,
       {"----HINT: VELA is created.", "----HINT: AudioManager is created.", "----HINT: Audio device is created.",
        "-WARNING: Resource file is not used.", "----HINT: EntityManager is created."},
       {"Info: VELA is created.", "Info: AudioManager is created.", "Info: Audio device is created.",
        "Warning: Resource file is not used.", "Info: EntityManager is created."}},
      {"group 1 failing",
       [](TestEngine&, const std::string& app) { std::filesystem::remove(app + "res/one.txt"); }, true,
       {"----HINT: VELA is created.", "----HINT: AudioManager is created.", "----HINT: Audio device is created.",
        "----HINT: ResourceManager is created. Resource file: res\\main.res",
        "-WARNING: Init resource group is NOT loaded.", "----HINT: EntityManager is created."},
       {"Info: VELA is created.", "Info: AudioManager is created.", "Info: Audio device is created.",
        "Info: ResourceManager is created. Resource file: res\\main.res",
        "Warning: Init resource group is NOT loaded.", "Info: EntityManager is created."}},
      {"pack not attached",
       [](TestEngine& e, const std::string&) {
         // The pack cannot be attached, so Initialize fails before any resource or entity manager
         // is made.
         e.packName_ = "missing.zip";
         e.packPassword_ = "pack-s3cret";
       },
       false,
       {"----HINT: VELA is created.", "----HINT: AudioManager is created.", "----HINT: Audio device is created.",
        "ERORR: Error ResPack attaching."},
       {"Info: VELA is created.", "Info: AudioManager is created.", "Info: Audio device is created.",
        "Error: Error ResPack attaching."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rewritten on each pass because the group-failing case removes one.txt.
    Write("res/main.res", "Resource one { filename = \"res\\one.txt\" resgroup = 1 }\n");
    Write("res/one.txt", "1");
    // Each case reads its own run only.
    std::filesystem::remove(dataFolder + "Log.html");
    auto engine = MakeEngine();
    c.setUp(*engine, appFolder);
    // Stderr is captured so the sound-card warning can be checked to appear in the no-audio case
    // only.
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.started, engine->Initialize());
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.name == std::string("no audio device"),
              stderrText.find("Sound Card not detected. The game will continue without audio.") != std::string::npos);

    Lines engineSteps = {"Production name: Test ( version: 1.0 )"};
    engineSteps.insert(engineSteps.end(), c.engineSteps.begin(), c.engineSteps.end());
    EXPECT_EQ(engineSteps, EngineSteps());
    Lines entries = {"Info: Executable file path: " + OwnPath(), "Info: Production name: Test ( version: 1.0 )"};
    entries.insert(entries.end(), c.htmlEntries.begin(), c.htmlEntries.end());
    EXPECT_EQ(entries, HtmlEntries());
    EXPECT_EQ(c.started, engine->GetEntityManager() != nullptr);
    // The pack password must appear in neither log.
    EXPECT_EQ(std::string::npos, testsupport::ReadBytes(dataFolder + "Log.html").find("s3cret"));
    EXPECT_EQ(std::string::npos, testsupport::ReadBytes(dataFolder + "app.log").find("s3cret"));
    Finish(engine);
  }
}

TEST_F(CEngineTest, ShutdownLogsEachStepInOrderWithTheLiveCounts) {
  Write("res/main.res", "Resource one { filename = \"res\\one.txt\" resgroup = 1 }\n");
  Write("res/one.txt", "1");
  // With 0 and then 3 live objects, the hook's count shows up in both shutdown logs.
  for (int leaked : {0, 3}) {
    auto engine = MakeEngine();
    liveObjects = leaked;
    ASSERT_TRUE(engine->Initialize());
    // Counted after start, so only the shutdown lines are compared.
    const size_t stepsBefore = EngineSteps().size();
    const size_t entriesBefore = HtmlEntries().size();
    Finish(engine);
    const std::string count = std::to_string(leaked);
    const Lines steps = EngineSteps();
    EXPECT_EQ(Lines({"----HINT: EntityManager is destroyed (" + count + ").", "----HINT: AudioManager is destroyed (0).",
                     "----HINT: ResourceManager is destroyed.", "----HINT: VELA is destroyed."}),
              Lines(steps.begin() + long(stepsBefore), steps.end()));
    const Lines entries = HtmlEntries();
    EXPECT_EQ(Lines({"Info: EntityManager is destroyed: " + count, "Info: AudioManager is destroyed: 0",
                     "Info: ResourceManager is destroyed.", "Info: VELA is destroyed."}),
              Lines(entries.begin() + long(entriesBefore), entries.end()));
  }
}

// What the process keeps for the engine object goes with it, so the next one starts afresh: the
// console made with its data folder writes its history, the textures loaded by name are freed.
TEST_F(CEngineTest, ItsConsoleAndItsTexturesByNameGoWithTheEngineObject) {
  // Released so the console made during Initialize belongs to this engine and its data folder.
  Tamberin::CConsole::ReleaseInstance();
  Tamberin::CScriptManager& host = *Tamberin::CScriptManager::Instance();
  // Both hooks are defined so that making the console and running a command do not fail.
  host.DoString("function RegisterConsoleCommands() end function ProcessConsoleCommand() return '' end");
  testsupport::WriteImage(appFolder + "a.png", 2, 2);
  auto engine = MakeEngine();
  ASSERT_TRUE(engine->Initialize());
  Tamberin::CConsole::Instance()->ExecuteCommand("first");
  const Tamberin::CResourceManager::TexturePointer texture =
      Tamberin::CResourceManager::GetInstance().GetTexture(appFolder + "a.png", true);
  ASSERT_NE(0u, texture.Get());

  Finish(engine);
  // The history holds position 1 and the single entry.
  EXPECT_EQ("1\nfirst\n", testsupport::ReadBytes(dataFolder + "ConsoleHistory.txt"));
  EXPECT_EQ(0u, Tamberin::CResourceManager::GetInstance().TextureCount());
  // The test's own handle is emptied when the manager frees its textures.
  EXPECT_EQ(0u, texture.Get()) << "a handle held on comes back empty";
  host.DoString("RegisterConsoleCommands = nil ProcessConsoleCommand = nil");
}

TEST_F(CEngineTest, FailedEngineStartReportsAndReturnsFalse) {
  auto engine = MakeEngine();
  // The fake device fails to be created, so Initialize returns false and the error is the last
  // line in both logs.
  graphics->failCreateDevice = true;
  EXPECT_FALSE(engine->Initialize());
  EXPECT_EQ("ERORR: Error VELA creating.", EngineSteps().back());
  EXPECT_EQ("Error: Error VELA creating.", HtmlEntries().back());
  Finish(engine);
}

TEST_F(CEngineTest, SettingsFileIsCopiedOnFirstStartOnlyAndReadFromTheCopy) {
  // Windowed=5 is read as true, and SysCursor=0 hides the system cursor.
  Write("app.ini", "[SYSTEM]\nWindowed=5\nSysCursor=0\nSoundVolume=0.25\nMusicVolume=0.5\n");
  auto engine = MakeEngine();
  engine->resourceScript_.clear();
  ASSERT_TRUE(engine->Initialize());
  EXPECT_EQ(testsupport::ReadBytes(appFolder + "app.ini"), testsupport::ReadBytes(dataFolder + "app.ini"));
  EXPECT_TRUE(vela->State_GetBool(velaBool_Windowed)) << "any non-zero value";
  EXPECT_TRUE(vela->State_GetBool(velaBool_HideCursor));
  EXPECT_FALSE(vela->State_GetBool(velaBool_Sound));
  EXPECT_FLOAT_EQ(0.25f, engine->GetAudioManager()->GetSoundVolume());
  EXPECT_FLOAT_EQ(0.5f, engine->GetAudioManager()->GetMusicVolume());
  Finish(engine);

  // The player's copy keeps its edits on the next start.
  testsupport::WriteBytes(dataFolder + "app.ini", "[system]\nwindowed=0\nSYSCURSOR=1\nSoundVolume=0.75\n");
  engine = MakeEngine();
  engine->resourceScript_.clear();
  ASSERT_TRUE(engine->Initialize());
  EXPECT_EQ("[system]\nwindowed=0\nSYSCURSOR=1\nSoundVolume=0.75\n", testsupport::ReadBytes(dataFolder + "app.ini"));
  EXPECT_FALSE(vela->State_GetBool(velaBool_Windowed));
  EXPECT_FALSE(vela->State_GetBool(velaBool_HideCursor));
  EXPECT_FLOAT_EQ(0.75f, engine->GetAudioManager()->GetSoundVolume());
  EXPECT_FLOAT_EQ(0.8f, engine->GetAudioManager()->GetMusicVolume());
  Finish(engine);

  // Without an audio device the volumes are not read.
  engine = MakeEngine();
  engine->resourceScript_.clear();
  // Without a device the volumes keep their defaults of 1.0 and 0.8, whatever the copy holds.
  engine->openAudioDevice_ = [] { return nullptr; };
  testing::internal::CaptureStderr();
  ASSERT_TRUE(engine->Initialize());
  testing::internal::GetCapturedStderr();
  EXPECT_FLOAT_EQ(1.0f, engine->GetAudioManager()->GetSoundVolume());
  EXPECT_FLOAT_EQ(0.8f, engine->GetAudioManager()->GetMusicVolume());
  Finish(engine);
}

TEST_F(CEngineTest, NoSettingsFileMeansTheDefaults) {
  auto engine = MakeEngine();
  engine->resourceScript_.clear();
  ASSERT_TRUE(engine->Initialize());
  // With no app.ini in the app folder nothing is copied, and the window and cursor settings take
  // their defaults.
  EXPECT_FALSE(std::filesystem::exists(dataFolder + "app.ini"));
  EXPECT_FALSE(vela->State_GetBool(velaBool_Windowed));
  EXPECT_TRUE(vela->State_GetBool(velaBool_HideCursor));
  EXPECT_FLOAT_EQ(1.0f, engine->GetAudioManager()->GetSoundVolume());
  EXPECT_FLOAT_EQ(0.8f, engine->GetAudioManager()->GetMusicVolume());
  Finish(engine);
}

TEST_F(CEngineTest, TimeScaleScalesTheDeltaEveryPartReceives) {
  const std::string music = appFolder + "music.wav";
  ASSERT_TRUE(testsupport::WriteAudio(music, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050,
                                      testsupport::Sine(22050, 1, 50, 0.5f)));
  auto engine = MakeEngine();
  engine->resourceScript_.clear();
  engine->timeScale_ = 0.5f;
  ASSERT_TRUE(engine->Initialize());
  vela->State_SetInt(velaInt_FrameRate, 0);
  // A fade-in shows the time the audio manager was given.
  Tamberin::CAudioManager& audio = *engine->GetAudioManager();
  ASSERT_TRUE(audio.LoadMusic("m", music, 1.0f));
  audio.PlayMusic("m", true);
  const float startLevel = audio.FindMusic("m")->GetFadeLevel();
  std::vector<float> received;
  engine->onUpdate = [&](float dt) {
    received.push_back(dt);
    // Advancing the fake clock by 100 ms makes the second frame's delta 0.1 s, which the time
    // scale of 0.5 turns into 0.05.
    if (received.size() == 1) clock->Advance(100);
    engine->quit_ = received.size() == 2;
    return false;
  };
  ASSERT_TRUE(vela->System_Start());
  ASSERT_EQ(2u, received.size());
  EXPECT_FLOAT_EQ(0.1f, vela->Timer_FrameDelta());
  EXPECT_FLOAT_EQ(0.05f, received[1]);
  ASSERT_GE(sceneCalls.size(), 3u);
  // Index 0 is frame one's update, 1 its render and 2 the second frame's update.
  EXPECT_EQ("update " + std::to_string(0.05f), sceneCalls[2]) << "update, render, then the second frame";
  // The fade level moves by the fading speed times the sum of the scaled deltas, so the audio
  // manager got the scaled time too.
  EXPECT_FLOAT_EQ(startLevel + audio.GetFadingSpeed() * (received[0] + received[1]),
                  audio.FindMusic("m")->GetFadeLevel());
  Finish(engine);
}

TEST_F(CEngineTest, CursorSpriteIsDrawnAtTheMouseOnlyWhenTheSystemCursorIsHidden) {
  Write("res/main.res", "Sprite Cursor { rect = 0, 0, 8, 8 }\n");
  struct Case {
    bool systemCursor;
    std::string sprite;
  };
  // Cut at its zero byte, the last name would be the sprite's.
  for (const Case& c : {Case{false, "Cursor"}, Case{true, "Cursor"}, Case{false, std::string("Cursor\0junk", 11)}}) {
    const bool systemCursor = c.systemCursor;
    Write("app.ini", systemCursor ? "[SYSTEM]\nSysCursor=1\n" : "[SYSTEM]\nSysCursor=0\n");
    // The data copy is removed so this case's SysCursor is copied afresh.
    std::filesystem::remove(dataFolder + "app.ini");
    auto engine = MakeEngine();
    ASSERT_TRUE(engine->Initialize());
    engine->SetCursor(c.sprite);
    vela->State_SetInt(velaInt_FrameRate, 0);
    // The cursor is placed inside the window and a move is posted so the engine learns the
    // position.
    window->cursorX = 300;
    window->cursorY = 200;
    window->cursorInside = true;
    window->PostMouse(platform::WindowMessageType::MouseMove, 0, 300, 200);
    int frames = 0;
    // Quitting on the second update leaves one rendered frame.
    engine->onUpdate = [&](float) {
      engine->quit_ = ++frames == 2;
      return false;
    };
    ASSERT_TRUE(vela->System_Start());
    size_t quads = 0;
    for (const auto& draw : graphics->draws) {
      if (draw.kind != "quads") continue;
      ++quads;
      velaQuadVertex first;
      // The vertex is copied out of the raw bytes; its first corner must sit at the mouse.
      std::memcpy(&first, draw.vertices.data(), sizeof(first));
      EXPECT_NEAR(300.0f, first.x, 1.0f);
      EXPECT_NEAR(200.0f, first.y, 1.0f);
    }
    // A quad is drawn only with SysCursor=0 and a name exactly equal to "Cursor".
    EXPECT_EQ(systemCursor || c.sprite != "Cursor" ? 0u : 1u, quads) << "one frame rendered, " << c.sprite.size();
    Finish(engine);
  }
}

TEST_F(CEngineTest, CallbacksReachTheVirtualOperations) {
  auto engine = MakeEngine();
  engine->resourceScript_.clear();
  ASSERT_TRUE(engine->Initialize());
  // The exit callback returns true, letting the window close; both focus callbacks return false.
  EXPECT_TRUE(vela->State_GetFunc(velaFunc_Exit)()) << "the window may close";
  EXPECT_FALSE(vela->State_GetFunc(velaFunc_FocusLost)());
  EXPECT_FALSE(vela->State_GetFunc(velaFunc_FocusGain)());
  // GetEngine returns the live engine object, and null once it is gone.
  EXPECT_EQ(engine.get(), OrrinFramework::GetEngine());
  Finish(engine);
  EXPECT_EQ(nullptr, OrrinFramework::GetEngine());
}

TEST_F(CEngineTest, LogWithoutAPathOpensInTheEnginesDataFolder) {
  auto engine = MakeEngine();
  // The log is given fixed time and system info and no path; while an engine object exists, it
  // opens Log.html in that engine's data folder.
  Tamberin::CGameLog log({[] { return std::tm{}; }, [] { return Tamberin::SSystemInfo{}; }});
  log.Warning("early");
  EXPECT_EQ(dataFolder + "Log.html", log.GetPath());
  EXPECT_EQ(Lines{"Warning: early"}, HtmlEntries());
  Finish(engine);
}

}  // namespace
