// The application object on the engine's fake platform services, with a desktop of a chosen
// size: start-up, the window-fit check and the mode switches, the cursor display modes, focus,
// the mouse leaving the window, the element tree, link files and the main loop.
#include "Tamberin/Core/App/CApplication.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "../../engine/EngineFixture.h"
#include "EngineLogs.h"
#include "ScopedEnv.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Text/CStringTable.h"
#include "engine/Drawing/velaAnimation.h"
#include "platform/fake/FakeAudioDevice.h"

namespace {

using Tamberin::CApplication;
using Tamberin::CCursor;
using Tamberin::CElement;
using Tamberin::CPointer;

// The exact text the error stream gets when a windowed start or a focus gain finds the window does
// not fit the desktop; with no display set, the box is printed rather than shown.
constexpr char kForcing[] =
    "Warning!: Your screen resolution is not supported for windowed game mode.\nGame will be automatically switched "
    "to full screen.\n";
// The refusal as the overridden DisplayMessage records it: caption and text joined by a bar, so
// one comparison checks both.
constexpr char kRefusal[] =
    "Warning!|The game cannot be switched to windowed mode\nbecause your screen resolution is not supported.";

// A 1024x768 application with a fake audio device that counts its frames, ends the loop through
// quit_ after quitAfter of them, and records messages and full-screen switches instead of showing
// them.
class TestApplication : public CApplication {
 public:
  explicit TestApplication(const std::string& dataFolder) {
    dataFolder_ = dataFolder;
    screenWidth_ = 1024.0f;
    screenHeight_ = 768.0f;
    openAudioDevice_ = [] { return std::make_shared<platform::FakeAudioDevice>(); };
  }
  // Returning false leaves the loop to quit_: with the default quitAfter of 1, the first frame
  // already sets the flag.
  bool Update(float dt) override {
    CApplication::Update(dt);
    ++frames;
    quit_ = frames >= quitAfter;
    return false;
  }
  // Only the refusal to go windowed reaches this override in these tests; the forcing message is
  // read from the error stream instead.
  void DisplayMessage(const std::string& caption, const std::string& text) override {
    messages.push_back(caption + "|" + text);
  }
  // Counts the switches that really happened, so a refused toggle can be told apart from a
  // performed one.
  void FullScreenChange() override { ++switches; }

  int frames = 0;
  int quitAfter = 1;
  int switches = 0;
  std::vector<std::string> messages;
};

class CApplicationTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Message boxes go to the error stream, where the test reads them.
    env.Set("DISPLAY", nullptr);
    env.Set("WAYLAND_DISPLAY", nullptr);
    // The data folder must exist before the log is pointed into it; the link test counts the
    // warnings written to that log.
    std::filesystem::create_directories(TempPath("user"));
    Tamberin::CGameLog::Instance().SetPath(TempPath("user/Log.html"));
    // No language file: the built-in texts.
    Tamberin::CStringTable::Instance().Load(TempPath("none.txt"));
  }
  // The application is destroyed first, so its shutdown runs while the fixture's engine and fakes
  // still exist.
  void TearDown() override {
    app.reset();
    EngineFixture::TearDown();
  }

  // Starts an application on a desktop of that size, windowed or not by its settings; returns
  // what went to the error stream (the message boxes).
  std::string Start(int desktopWidth, int desktopHeight, bool windowed) {
    // The fake window's desktop size is what the start-up fit check measures the 1024x768 window
    // against.
    window->desktopWidth = desktopWidth;
    window->desktopHeight = desktopHeight;
    // The settings are copied into the data folder only when no copy is there.
    std::filesystem::remove(TempPath("user/app.ini"));
    // The settings are written beside the data folder, not inside it, and copied in by the start.
    std::ofstream(TempPath("app.ini")) << "[SYSTEM]\nWindowed=" << (windowed ? 1 : 0) << "\n";
    app = std::make_unique<TestApplication>(TempPath("user/"));
    // Capture begins before the start, because the forcing message is printed during
    // StartApplication.
    testing::internal::CaptureStderr();
    started = app->StartApplication();
    return testing::internal::GetCapturedStderr();
  }
  // The engine loop for one drawn frame: the cursor is applied, a frame is updated and drawn, and
  // the next frame's quit flag ends the loop before it is drawn.
  void RunFrame() {
    // Resetting the counter makes quitAfter count from this run, whatever earlier runs left
    // behind.
    app->frames = 0;
    app->quitAfter = 2;
    vela->System_Start();
  }

  testsupport::ScopedEnv env;
  std::unique_ptr<TestApplication> app;
  // The result of the last Start; Start itself does not assert, so a failed start can be tested.
  bool started = false;
};

TEST_F(CApplicationTest, StartUpMakesTheServicesAndShutdownTakesThemAway) {
  Start(1920, 1080, true);
  ASSERT_TRUE(started);
  EXPECT_NE(nullptr, Tamberin::CRenderContext::Instance());
  EXPECT_EQ(0, vela->State_GetInt(velaInt_FrameRate));
  EXPECT_EQ(app.get(), OrrinFramework::GetEngine());
  app.reset();
  EXPECT_EQ(nullptr, Tamberin::CRenderContext::Instance());

  // With the fake graphics refusing to open, the start fails, and nothing it had built may remain.
  graphics->failOpen = true;
  Start(1920, 1080, true);
  EXPECT_FALSE(started);
  EXPECT_EQ(nullptr, Tamberin::CRenderContext::Instance()) << "nothing after a failed engine start";
}

// A window fits only when the desktop is larger in both directions: 1280x768 is forced because the
// heights are equal, while 1025x769 keeps the window.
TEST_F(CApplicationTest, AWindowThatDoesNotFitTheDesktopIsTurnedIntoFullScreen) {
  struct Case {
    int width, height;
    bool windowed, forced;
  };
  for (const Case& c : std::vector<Case>{{1024, 768, true, true},
                                         {1280, 768, true, true},
                                         {1024, 1024, true, true},
                                         {1025, 769, true, false},
                                         {1280, 1024, true, false},
                                         {1024, 768, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.windowed ? " windowed" : " full screen"));
    const std::string boxes = Start(c.width, c.height, c.windowed);
    ASSERT_TRUE(started);
    EXPECT_EQ(c.forced, app->IsFullScreenForced());
    // Full screen comes either from forcing or from settings that asked for it, as in the last
    // case.
    EXPECT_EQ(c.forced || !c.windowed, app->IsFullScreen());
    EXPECT_EQ(!app->IsFullScreen(), window->Windowed());
    EXPECT_EQ(c.forced && c.windowed ? kForcing : "", boxes) << "the message only when a window was switched";
    // Each case destroys its application before the next Start builds another.
    app.reset();
  }
}

TEST_F(CApplicationTest, GoingWindowedIsRefusedQuietlyOrLoudlyWhileForced) {
  Start(1024, 768, true);
  ASSERT_TRUE(app->IsFullScreen());
  // The second argument is true here and false below; only the false call records the refusal.
  app->SetFullScreen(false, true);
  EXPECT_TRUE(app->IsFullScreen());
  EXPECT_TRUE(app->messages.empty()) << "quiet";
  app->SetFullScreen(false, false);
  EXPECT_TRUE(app->IsFullScreen());
  EXPECT_EQ(std::vector<std::string>{kRefusal}, app->messages) << "through the overridable message";

  // The toggle is refused while forced, adds the second refusal message, and performs no switch.
  EXPECT_FALSE(vela->ToggleFullScreen()) << "Alt+Enter asks first";
  EXPECT_TRUE(app->IsFullScreen());
  EXPECT_EQ(2u, app->messages.size());
  EXPECT_EQ(0, app->switches);

  // A desktop that grew (seen on focus gain) lets the window back.
  window->desktopWidth = 1920;
  window->desktopHeight = 1200;
  // Focus gain measures the desktop again; at 1920x1200 the window fits, so forcing ends and the
  // toggle performs the first switch.
  app->FocusGain();
  EXPECT_TRUE(vela->ToggleFullScreen());
  EXPECT_FALSE(app->IsFullScreen());
  EXPECT_EQ(1, app->switches);
  // No longer forced, going back to windowed needs no message, so the count stays at two.
  app->SetFullScreen(true, false);
  EXPECT_TRUE(app->IsFullScreen());
  app->SetFullScreen(false, false);
  EXPECT_FALSE(app->IsFullScreen());
  EXPECT_EQ(2u, app->messages.size());

  // And a desktop that shrank while windowed forces full screen again, with the message.
  window->desktopWidth = 1024;
  window->desktopHeight = 768;
  testing::internal::CaptureStderr();
  app->FocusGain();
  EXPECT_EQ(kForcing, testing::internal::GetCapturedStderr());
  EXPECT_TRUE(app->IsFullScreen());
}

class CApplicationCursorTest : public CApplicationTest {
 protected:
  void SetUp() override {
    CApplicationTest::SetUp();
    // A desktop of 1920x1080 keeps the window, so every cursor mode applies.
    Start(1920, 1080, true);
    ASSERT_TRUE(started);
    texture = vela->Texture_New(32, 32);
    animation = std::make_shared<velaAnimation>(texture, 1, 1.0f, 0.0f, 0.0f, 10.0f, 10.0f);
    cursor = std::make_shared<CCursor>();
    cursor->animation = animation;
    // The pointer starts inside the window at 100,50, and a posted move tells the application;
    // mode 1 draws its cursor at that same point.
    window->cursorInside = true;
    window->cursorX = 100;
    window->cursorY = 50;
    window->PostMouse(platform::WindowMessageType::MouseMove, 0, 100, 50);
  }
  void TearDown() override {
    app.reset();
    animation.reset();
    CApplicationTest::TearDown();
  }
  // Where the custom cursor was drawn in the last frame, or nothing.
  std::vector<float> CursorQuad() {
    // Takes the first quad batch with at least two vertices: x and y from its first corner, width
    // as the second corner's x minus the first's; the tests clear the draws before each frame so
    // only that frame counts.
    for (const auto& draw : graphics->draws) {
      if (draw.kind != "quads" || draw.vertices.size() < 2 * sizeof(velaQuadVertex)) continue;
      velaQuadVertex corner[2];
      std::memcpy(corner, draw.vertices.data(), sizeof(corner));
      return {corner[0].x, corner[0].y, corner[1].x - corner[0].x};
    }
    return {};
  }

  velaTexture texture = 0;
  std::shared_ptr<velaAnimation> animation;
  std::shared_ptr<CCursor> cursor;
};

TEST_F(CApplicationCursorTest, EachDisplayModeShowsItsCursor) {
  // Any distinct non-null value will do; it is only compared with the cursor the window shows.
  platform::CursorHandle own = reinterpret_cast<platform::CursorHandle>(0x1234);
  cursor->cursorHandle = own;
  app->SetCustomCursor(cursor);
  const platform::CursorHandle arrow = window->ArrowCursor();
  struct Case {
    int mode;
    bool drawFlag;
    platform::CursorHandle shown;  // over the client area
    std::vector<float> quad;       // x, y, width of the custom cursor's drawing
  };
  // Read as: mode 0 shows and draws nothing; mode 1 draws the custom cursor at the pointer even
  // without the draw flag; modes 2 and 7 show the arrow; mode 3 the cursor's own handle; mode 4
  // the arrow, plus a 7-wide drawing at 120,65 only with the draw flag.
  for (const Case& c : std::vector<Case>{{0, true, nullptr, {}},
                                         {1, false, nullptr, {100, 50, 10}},
                                         {2, true, arrow, {}},
                                         {3, true, own, {}},
                                         {4, false, arrow, {}},
                                         {4, true, arrow, {120, 65, 7}},
                                         {7, true, arrow, {}}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.drawFlag ? " with" : " without") << " the draw flag");
    cursor->drawFlag = c.drawFlag;
    app->SetCursorMode(c.mode);
    EXPECT_EQ(c.mode, app->GetCursorMode());
    graphics->draws.clear();
    RunFrame();
    EXPECT_EQ(c.shown, window->ShownCursor());
    const std::vector<float> quad = CursorQuad();
    // The sizes are asserted first so the loop below never reads past either vector.
    ASSERT_EQ(c.quad.size(), quad.size());
    for (size_t i = 0; i < quad.size(); ++i) EXPECT_NEAR(c.quad[i], quad[i], 0.01f);
  }
  // A custom cursor without a handle of its own shows the arrow in mode 3.
  app->SetCursorMode(3);
  // A null handle makes mode 3 fall back to the arrow.
  auto plain = std::make_shared<CCursor>();
  plain->cursorHandle = nullptr;
  app->SetCustomCursor(plain);
  RunFrame();
  EXPECT_EQ(arrow, window->ShownCursor());
}

TEST_F(CApplicationCursorTest, WithoutFocusTheCustomCursorIsNotDrawn) {
  app->SetCustomCursor(cursor);
  app->SetCursorMode(1);
  // Focus is taken away through the application itself, not the window.
  app->FocusLost();
  graphics->draws.clear();
  RunFrame();
  EXPECT_TRUE(CursorQuad().empty());
  app->FocusGain();
  RunFrame();
  EXPECT_FALSE(CursorQuad().empty());
}

TEST_F(CApplicationCursorTest, LeavingTheWindowShowsTheArrowAndComingBackRestoresTheMode) {
  app->SetCustomCursor(cursor);
  // Mode 0 is included to show that returning restores even a hidden cursor.
  for (int mode : {1, 4, 0}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    app->SetCursorMode(mode);
    window->cursorInside = false;
    RunFrame();
    RunFrame();
    EXPECT_EQ(0, app->GetCursorMode()) << "hidden while outside";
    EXPECT_FALSE(vela->State_GetBool(velaBool_HideCursor)) << "over the frame the system arrow shows";
    EXPECT_EQ(window->ArrowCursor(), window->ShownCursor());
    window->cursorInside = true;
    // One frame inside is enough to restore the mode; the frame after it shows the mode's system
    // cursor.
    RunFrame();
    EXPECT_EQ(mode, app->GetCursorMode());
    RunFrame();
    EXPECT_EQ(mode == 4 ? window->ArrowCursor() : nullptr, window->ShownCursor());
  }
}

// Logs each update, and each render with its frame number, into a shared list so the test can
// check order and filtering.
class CountingElement : public CElement {
 public:
  CountingElement(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  void Update(float) override { log_->push_back("update " + name_); }
  void Render(int frame) override { log_->push_back("render " + name_ + " " + std::to_string(frame)); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

TEST_F(CApplicationTest, TheMainLoopRunsTheElementTreeUntilTheQuitFlag) {
  Start(1920, 1080, true);
  ASSERT_TRUE(started);
  std::vector<std::string> log;
  CPointer<CountingElement> a(new CountingElement(&log, "a")), b(new CountingElement(&log, "b")),
      c(new CountingElement(&log, "c"));
  app->AddChild(a.Get());
  app->AddChild(b.Get());
  app->AddChild(c.Get());
  // A lower z draws c before b, although c was added later.
  c->SetZOrder(-1);
  b->SetFrozen(true);
  a->SetVisible(false);
  app->quitAfter = 2;
  app->Run();
  EXPECT_EQ(2, app->frames) << "the frame that set the flag is the last";
  // The update order of a and c changes between the two frames, while the draw order stays c then
  // b.
  EXPECT_EQ((std::vector<std::string>{"update a", "update c", "render c 1", "render b 1", "update c", "update a",
                                      "render c 2", "render b 2"}),
            log)
      << "frozen ones are not updated, hidden ones not drawn, drawn by z, equal z keeps its order";
}

TEST_F(CApplicationTest, TheMainLoopStartsFromAClockSeed) {
  Start(1920, 1080, true);
  ASSERT_TRUE(started);
  const auto draws = [&] {
    std::vector<int> numbers;
    for (int i = 0; i < 4; ++i) numbers.push_back(vela->Random_NextInt(0, 1000000));
    return numbers;
  };
  clock->Set(4242);
  vela->Random_SetSeed(4242);
  const std::vector<int> seededByClock = draws();
  // Reseeding with another value first means a match can only come from the loop seeding again
  // from the clock.
  vela->Random_SetSeed(7);
  app->Run();
  EXPECT_EQ(seededByClock, draws()) << "the seed is the clock's milliseconds when the loop starts";
}

TEST_F(CApplicationTest, OnlyPlainWebAddressesAreOpened) {
  Start(1920, 1080, true);
  struct Case {
    std::string content;
    std::string opened;  // empty: nothing opened, with a warning
  };
  // The first case shows that a link stops at its first space and keeps its query and escapes; the
  // second shows that surrounding whitespace is trimmed.
  for (const Case& c : std::vector<Case>{{"https://example.org/a?b=1&c=%20 more words", "https://example.org/a?b=1&c=%20"},
                                         {"\n\t http://example.org\n", "http://example.org"},
                                         {"file:///etc/passwd", ""},
                                         {"-https://example.org", ""},
                                         {"https://example.org/\"quoted\"", ""},
                                         {"https://example.org/`x`", ""},
                                         {"", ""}}) {
    SCOPED_TRACE(c.content);
    system->opened.clear();
    std::ofstream(TempPath("link.txt")) << c.content;
    // Each refused link must add exactly one warning to the log, and an opened one none.
    const size_t warnings = testsupport::HtmlLogTexts(TempPath("user/Log.html"), "Warning").size();
    app->OpenUrlFromFile("link.txt");
    EXPECT_EQ(c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened}, system->opened);
    EXPECT_EQ(warnings + (c.opened.empty() ? 1 : 0), testsupport::HtmlLogTexts(TempPath("user/Log.html"), "Warning").size());
  }
  system->opened.clear();
  app->OpenUrlFromFile("missing.txt");
  // Cut at its zero byte the name would be the link's.
  std::ofstream(TempPath("link.txt")) << "https://example.org";
  // The 14 characters hold a zero byte after "link.txt"; the file is still not opened.
  app->OpenUrlFromFile(std::string("link.txt\0.none", 14));
  std::ofstream(TempPath("huge.txt")) << std::string(100000, 'h');
  // An oversized file opens nothing either.
  app->OpenUrlFromFile("huge.txt");
  EXPECT_TRUE(system->opened.empty());
}

TEST_F(CApplicationTest, TheFactoryIsSharedByCountedCopies) {
  Start(1920, 1080, true);
  auto* factory = new Tamberin::CFactoryBase;
  app->SetFactory(factory);
  // The raw pointer becomes owned by the application's shared pointer; the count of two is the
  // application's copy and this one.
  const std::shared_ptr<Tamberin::CFactoryBase> shared = app->GetFactory();
  EXPECT_EQ(factory, shared.get());
  EXPECT_EQ(2, shared.use_count()) << "a counted copy";
}

}  // namespace
