// Movie and logo screens in headless frames: how they start, what ends them (the duration, a
// key, the end of a fade-out), finishing once and vanishing at once, the logo's opacity curve and
// picture, and resource groups.
#include "src/Screens/CMovieScreen.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../../Tamberin/Core/TextureFiles.h"
#include "ScreensFixture.h"
#include "Tamberin/Core/App/CEngine.h"
#include "scene/CAnimExEntity.h"
#include "scene/CAutoRegisterAnimationEffector.h"
#include "src/Screens/CLogoScreen.h"

namespace {

using Lines = std::vector<std::string>;
using Tamberin::CLogoScreen;
using Tamberin::CMovieScreen;

// Sixteen updates a second, exactly representable, so delays land on known updates.
constexpr float kStep = 1.0f / 16.0f;

class CMovieScreenTest : public testsupport::ScreensFixture {
 protected:
  // Registered, with the delegate, and through the frame that lets the manager take it in.
  template <class Screen = CMovieScreen>
  Screen* Make(float duration) {
    // Made with new so that one template serves both screen types; the delegate records each
    // finish and destruction.
    Screen* screen = new Screen("movie");
    screen->SetDelegate(&delegate);
    screen->SetDuration(duration);
    Frame(kStep);
    return screen;
  }
  // The update (counted from 1) in which a screen finished; 0 when none did within the limit.
  int FinishingUpdate(int limit, int keyAt = 0) {
    // Only journal entries added from here on count, so an earlier finish cannot end the search.
    const size_t known = delegate.journal.size();
    for (int update = 1; update <= limit; ++update) {
      // The key goes down in update keyAt and up in the next; keyAt 0 never presses, since updates
      // are counted from 1.
      if (update == keyAt) Key(true, SDLK_a, SDL_SCANCODE_A);
      if (update == keyAt + 1) Key(false, SDLK_a, SDL_SCANCODE_A);
      Frame(kStep);
      for (size_t i = known; i < delegate.journal.size(); ++i)
        if (delegate.journal[i].rfind("finish ", 0) == 0) return update;
    }
    return 0;
  }
};

TEST_F(CMovieScreenTest, AMovieScreenStartsTransparentBehindOnItsOwnLayerAndFadesIn) {
  CMovieScreen* screen = Tamberin::CreateMovieScreen("movie");
  EXPECT_EQ((std::vector<float>{-1, 0, 1}), (std::vector<float>{screen->GetZ(), screen->GetOpacity(), screen->GetLayer()}));
  EXPECT_TRUE(screen->IsFadingIn());
  EXPECT_TRUE(screen->TerminatesOnAnyKey());
  EXPECT_FALSE(screen->FadesOutOnEnd());
  EXPECT_EQ(0.0f, screen->GetDuration());

  engine->SetCustomCursorOn(true);
  screen->Show();
  EXPECT_FALSE(engine->IsCustomCursorOn()) << "the engine draws no cursor sprite over the page";
}

TEST_F(CMovieScreenTest, TheEndOfTheDurationFinishesOnceAndTheScreenVanishesAtOnce) {
  CMovieScreen* screen = Make(0.0f);
  const auto life = Life(screen);
  EXPECT_EQ(1, FinishingUpdate(5)) << "duration 0: the first update";
  EXPECT_EQ(Lines{"finish movie"}, delegate.journal);
  // In the same update as the finish the screen is hidden and marked destroyed; two more frames
  // free it, and by then the delegate has heard the destruction.
  EXPECT_FALSE(screen->IsVisible());
  EXPECT_TRUE(screen->IsDestroyed());
  Frame(kStep);
  Frame(kStep);
  EXPECT_TRUE(life.expired());
  EXPECT_EQ((Lines{"finish movie", "destroyed movie"}), delegate.journal);
}

TEST_F(CMovieScreenTest, KeysEndTheScreenOnlyWhenItTerminatesOnAnyKey) {
  Make(1.0f);
  // A key pressed in update 3 ends the screen in that update. With key termination off, 1 s at 16
  // updates a second ends it in update 16.
  EXPECT_EQ(3, FinishingUpdate(20, 3));

  CMovieScreen* deaf = Make(1.0f);
  deaf->SetTerminatesOnAnyKey(false);
  EXPECT_EQ(16, FinishingUpdate(20, 3)) << "only the duration";
}

TEST_F(CMovieScreenTest, AFadingOutScreenFinishesAfterTheDelayOrWhenItsFadeEndsFirst) {
  struct Case {
    float duration, opacity, multiplier;
    int keyAt, finishing;
    const char* what;
  };
  // The timer runs an action in the update after its delay has run out: the ninth after the end.
  const Case cases[] = {
      {2, 0, 1, 0, 32 + 9, "multiplier 1: 0.45 s after the end, in the middle of the fade"},
      {2, 0, 3, 0, 32 + 6, "multiplier 3: the fade (1/3 s) ends before the delay"},
      {0, 1, 1, 0, 1 + 9, "duration 0 from full opacity: 0.45 s after the first update"},
      {2, 0, 1, 32 + 2, 32 + 2, "a key during the fade finishes at once"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    delegate.journal.clear();
    CMovieScreen* screen = Make(c.duration);
    screen->SetFadesOutOnEnd(true);
    screen->SetOpacity(c.opacity);
    screen->SetFadeSpeedMultiplier(c.multiplier);
    EXPECT_EQ(c.finishing, FinishingUpdate(60, c.keyAt));
    // Twenty more updates let the finished screen be freed, so the journal ends with its
    // destruction.
    for (int i = 0; i < 20; ++i) Frame(kStep);
    EXPECT_EQ((Lines{"finish movie", "destroyed movie"}), delegate.journal);
  }
}

TEST_F(CMovieScreenTest, TheLogoCurveSpansTheDurationSetBeforeShow) {
  // Returns the first child of the effector type, or null when there is none.
  auto curveOf = [](CLogoScreen& screen) {
    for (OrrinFramework::CEntity* child : screen.GetChildren())
      if (auto* curve = dynamic_cast<Tamberin::CAutoRegisterAnimationEffector*>(child)) return curve;
    return static_cast<Tamberin::CAutoRegisterAnimationEffector*>(nullptr);
  };
  CLogoScreen* early = Make<CLogoScreen>(0.0f);
  early->Show();
  ASSERT_NE(nullptr, curveOf(*early));
  // A logo shown while its duration is still 0 gets a curve whose length is 0.
  EXPECT_EQ(0.0f, curveOf(*early)->GetAnimationTime()) << "shown before SetDuration";

  CLogoScreen* logo = Make<CLogoScreen>(2.0f);
  logo->SetTerminatesOnAnyKey(false);
  logo->Show();
  const std::vector<std::pair<float, float>> keys = {{0, 0}, {1, 1}, {2, 0}};
  EXPECT_EQ(keys, curveOf(*logo)->GetKeys(OrrinFramework::CAnimationEffector::kOpacity));
  Frame(kStep);  // the curve joins the manager
  // 16 updates of 1/16 s make 1 s, the peak of the 0, 1, 0 curve; 14 more reach 1.875 s, near the
  // end where opacity falls toward 0.
  for (int i = 0; i < 16; ++i) Frame(kStep);
  EXPECT_NEAR(1.0f, logo->GetOpacity(), 0.07f) << "opaque half-way";
  for (int i = 0; i < 14; ++i) Frame(kStep);
  EXPECT_LT(logo->GetOpacity(), 0.2f) << "nearly gone at the end";
}

TEST_F(CMovieScreenTest, LogosArePicturesOfTexturesOnTheScreen) {
  testsupport::WriteImage(folder / "logo.png", 64, 32, 0xFFFF8000);
  CLogoScreen* screen = Tamberin::CreateLogoScreen("logo");
  screen->SetDuration(10);
  // Three pictures are added in order: the full logo, the CE logo at a given place and scale, and
  // a missing file that still adds a child.
  screen->SetLogo("logo.png");
  screen->SetCELogo("logo.png", 100, 200, 0.5f);
  screen->SetLogo("missing.png");
  ASSERT_EQ(3u, screen->GetChildren().size());
  const auto* full = screen->GetChildren()[0];
  const auto* small = screen->GetChildren()[1];
  // The 64-pixel-wide texture is scaled by 16 to fill the 1024-pixel width and centred at 512,
  // 384.
  EXPECT_EQ((std::vector<float>{512, 384, 16}), (std::vector<float>{full->GetX(), full->GetY(), full->GetScale()}))
      << "scaled to the screen's width";
  EXPECT_EQ((std::vector<float>{100, 200, 0.5f}),
            (std::vector<float>{small->GetX(), small->GetY(), small->GetScale()}));
  EXPECT_EQ(1.0f, screen->GetChildren()[2]->GetScale()) << "no width to fit";

  // With opacity set to 1, the centre pixel after two frames is the texture's own colour.
  screen->SetOpacity(1);
  Frame();
  Frame();
  EXPECT_EQ(0xFFFF8000u, Pixel(512, 384));
}

TEST_F(CMovieScreenTest, PrecacheReportsFailuresOfItsGroup) {
  // Group 7 holds one texture whose file does not exist, so loading that group fails.
  std::ofstream(folder / kResourceScript) << "Texture Missing { filename = \"nowhere.png\" resgroup = 7 }\n";
  engine->GetResourceCatalog()->ReplaceScript(kResourceScript);
  CMovieScreen* screen = Tamberin::CreateMovieScreen("movie");
  EXPECT_TRUE(screen->Precache(42)) << "an unknown group loads nothing and nothing failed";
  EXPECT_FALSE(screen->Precache(7));
  // Both purges are called, on the failed group and on group 0, with nothing checked but that they
  // return.
  screen->Purge(7);
  screen->Purge(0);
}

}  // namespace
