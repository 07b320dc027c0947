// The load screen in headless frames: where its text waits, the fixed count of frames before the
// prompt at any frame time, keys ignored while filling, one finish on the first key after it,
// the bar it owns, a screen fading out to be destroyed, and its timer, which does not run.
#include "src/Screens/CLoadScreen.h"

#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "gui/CProgressBar.h"
#include "gui/CTextEntity.h"
#include "scene/CAnimationEffector.h"

namespace {

using Lines = std::vector<std::string>;
using Tamberin::CLoadScreen;
using Tamberin::CProgressBar;

class CLoadScreenTest : public testsupport::ScreensFixture {
 protected:
  // Registered, with the delegate, and through the frame that lets the manager take it in.
  CLoadScreen* Screen() {
    CLoadScreen* screen = Tamberin::CreateLoadScreen("load");
    screen->SetDelegate(&delegate);
    Frame();
    return screen;
  }
  // dt defaults to kFrameTime; other values show that the count of updates before the prompt does
  // not depend on the frame time.
  void Updates(int count, float dt = kFrameTime) {
    for (int i = 0; i < count; ++i) Frame(dt);
  }
};

TEST_F(CLoadScreenTest, TheTextWaitsAtTheBottomUntilTheScriptShowsTheScreen) {
  CLoadScreen* screen = Tamberin::CreateLoadScreen("load");
  // The screen is fully opaque from creation, yet it is already marked as fading in.
  EXPECT_EQ(1.0f, screen->GetOpacity());
  EXPECT_TRUE(screen->IsFadingIn());
  OrrinFramework::CTextEntity* text = screen->GetText();
  ASSERT_NE(nullptr, text);
  EXPECT_EQ("Press any key", text->GetName());
  EXPECT_EQ("Loading", text->GetText());
  EXPECT_EQ((std::vector<float>{512, 698, 100}), (std::vector<float>{text->GetX(), text->GetY(), text->GetZ()}));
  OrrinFramework::CTextEntity plain("plain");
  plain.SetFontByName("data/Font/default.fnt");
  plain.SetText("Loading");
  ASSERT_GT(plain.GetWidth(), 0.0f);
  // Measured against a plain text entity with the same font and string, the screen's text is 0.6
  // times as wide.
  EXPECT_FLOAT_EQ(0.6f * plain.GetWidth(), text->GetWidth()) << "text scale 0.6";

  EXPECT_EQ(nullptr, text->GetParent()) << "the constructor's ScreenShow skips OnShow";
  screen->Show();
  EXPECT_EQ(screen, text->GetParent());
}

TEST_F(CLoadScreenTest, ThePromptFollows174UpdatesAtAnyFrameTimeWithOrWithoutABar) {
  for (const float dt : {1.0f / 30.0f, 1.0f / 60.0f, 0.2f})
    for (const bool withBar : {false, true}) {
      SCOPED_TRACE(testing::Message() << "dt " << dt << (withBar ? " with a bar" : " without a bar"));
      CLoadScreen* screen = Screen();
      CProgressBar* bar = withBar ? Tamberin::CreateProgressBar() : nullptr;
      screen->SetProgressBar(bar);
      // The counter grows by 5 per update whatever dt is: 87 updates give 435 with the bar at 0.5,
      // 174 give 870 with the bar full, and the prompt comes in update 175.
      Updates(87, dt);
      EXPECT_EQ(435, screen->GetProgressCounter());
      if (bar) {
        EXPECT_FLOAT_EQ(0.5f, bar->GetProgress());
      }
      Updates(87, dt);
      EXPECT_EQ(870, screen->GetProgressCounter());
      EXPECT_FALSE(screen->IsPromptShown());
      if (bar) {
        EXPECT_FLOAT_EQ(1.0f, bar->GetProgress());
      }
      Frame(dt);
      EXPECT_TRUE(screen->IsPromptShown());
      EXPECT_EQ("Press any key", screen->GetText()->GetText());
      // Destroying the screen with a frame before the next pass gives each combination a new
      // screen.
      screen->Destroy();
      Frame();
    }
}

TEST_F(CLoadScreenTest, ThePromptPulsesOnceASecondOnTheScaleChannel) {
  CLoadScreen* screen = Screen();
  screen->Show();
  // After 175 updates the prompt is up, and its text has one effector child that loops.
  Updates(175);
  const auto& children = screen->GetText()->GetChildren();
  ASSERT_EQ(1u, children.size());
  auto* pulse = dynamic_cast<OrrinFramework::CAnimationEffector*>(children[0]);
  ASSERT_NE(nullptr, pulse);
  EXPECT_EQ(OrrinFramework::CAnimationEffector::kLoop, pulse->GetMode());
  // Over one second of scale keys, 0.95 is held, rises to 1 at half a second, and falls back to
  // 0.95.
  const std::vector<std::pair<float, float>> keys = {{0, 0.95f}, {0.25f, 0.95f}, {0.5f, 1}, {0.75f, 0.95f}, {1, 0.95f}};
  EXPECT_EQ(keys, pulse->GetKeys(OrrinFramework::CAnimationEffector::kScale));
  EXPECT_FALSE(pulse->IsPaused());
}

TEST_F(CLoadScreenTest, KeysWhileFillingAreIgnoredAndTheFirstKeyAfterwardsFinishesOnce) {
  CLoadScreen* screen = Screen();
  screen->Show();
  OrrinFramework::CTextEntity* text = screen->GetText();
  // Life gives weak handles, so expired() shows when the screen and its text are actually freed.
  const auto screenLife = Life(screen), textLife = Life(text);
  // 99 updates plus the key's own frame make 100; that key comes while filling and is ignored, and
  // 74 more reach 174 updates and a count of 870 with no finish.
  Updates(99);
  PressKey();  // update 100
  Updates(74);
  EXPECT_EQ(870, screen->GetProgressCounter());
  EXPECT_TRUE(delegate.journal.empty());

  Frame();  // the prompt
  // After the prompt, a single key finishes: the delegate hears "finish load" and the screen is
  // marked destroyed at once; the next frame frees it and its text and reports the destruction.
  PressKey();
  EXPECT_EQ(Lines{"finish load"}, delegate.journal);
  EXPECT_TRUE(screen->IsDestroyed());
  Frame();
  EXPECT_TRUE(screenLife.expired());
  EXPECT_TRUE(textLife.expired());
  EXPECT_EQ((Lines{"finish load", "destroyed load"}), delegate.journal);
}

TEST_F(CLoadScreenTest, TheScreenOwnsItsBar) {
  CLoadScreen* screen = Screen();
  CProgressBar* first = Tamberin::CreateProgressBar();
  screen->SetProgressBar(first);
  // Setting the same bar twice neither detaches it nor destroys it.
  screen->SetProgressBar(first);
  Frame();
  EXPECT_EQ(first, screen->GetProgressBar());
  EXPECT_EQ(screen, first->GetParent());
  EXPECT_FALSE(first->IsDestroyed()) << "the same bar twice is kept";

  const auto firstLife = Life(first);
  CProgressBar* second = Tamberin::CreateProgressBar();
  // Replacing the bar detaches the old one at once, and it is freed by the next frame.
  screen->SetProgressBar(second);
  EXPECT_EQ(nullptr, first->GetParent());
  Frame();
  EXPECT_TRUE(firstLife.expired()) << "replaced, so destroyed";
  EXPECT_EQ(second, screen->GetProgressBar());

  const auto secondLife = Life(second);
  // Finish clears the screen's bar pointer, and the bar is freed in the next frame.
  screen->Finish();
  EXPECT_EQ(nullptr, screen->GetProgressBar());
  Frame();
  EXPECT_TRUE(secondLife.expired()) << "the finish destroys the bar";
}

TEST_F(CLoadScreenTest, AScreenFadingOutToBeDestroyedNeitherCountsNorReacts) {
  CLoadScreen* screen = Screen();
  Updates(10);
  // ScreenDestroy while filling reports the finish at once; the counter stays at 50, from the 10
  // updates before, through 10 more.
  screen->ScreenDestroy();
  EXPECT_EQ(Lines{"finish load"}, delegate.journal);
  Updates(10);
  EXPECT_EQ(50, screen->GetProgressCounter());

  CLoadScreen* waiting = Screen();
  Updates(175);
  delegate.journal.clear();
  ASSERT_TRUE(waiting->IsPromptShown());
  // A screen that shows the prompt but is fading out ignores a key: it is not destroyed, and the
  // only finish is the one ScreenDestroy reported.
  waiting->ScreenDestroy();
  PressKey();
  EXPECT_FALSE(waiting->IsDestroyed()) << "still fading";
  EXPECT_EQ(Lines{"finish load"}, delegate.journal) << "only the destruction's own finish";
}

TEST_F(CLoadScreenTest, TheScreensTimerDoesNotRunWhileAMovieScreensDoes) {
  RunLua(R"(
    function LoadTimerFired() record("load") end
    function MovieTimerFired() record("movie") end
    local load = CreateLoadScreen("load")
    local movie = CreateMovieScreen("movie")
    movie:SetDuration(100)
    movie:SetTerminatesOnAnyKey(false)
    Timer("LoadTimerFired", 0.1, load:GetTimer())
    Timer("MovieTimerFired", 0.1, movie:GetTimer())
  )");
  ASSERT_EQ(Lines{}, LuaErrors());
  // Up to 60 frames until something is recorded; only the movie screen's 0.1 s timer fires, and 20
  // more frames still bring nothing from the load screen.
  for (int i = 0; i < 60 && Recorded().empty(); ++i) Frame();
  ASSERT_EQ(Lines{"movie"}, Recorded()) << "the same delay on the movie screen's timer has run out";
  Updates(20);
  EXPECT_EQ(Lines{"movie"}, Recorded());
}

}  // namespace
