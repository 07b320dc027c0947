// Screens in headless frames: the fade and what ends it, finishing once with the delegate told,
// pausing with the movie children, children stopped and resumed by hiding and showing, the timer,
// and the entities a screen makes or adopts.
#include "gui/CScreenEx.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>

#include "../Tamberin/Core/TextureFiles.h"
#include "AudioFiles.h"
#include "MovieFiles.h"
#include "ProbeEntity.h"
#include "SceneHarness.h"
#include "engine/Drawing/velaAnimation.h"
#include "engine/Resources/velaResourceCatalog.h"
#include "Tamberin/Core/Resources/CResourceManager.h"
#include "gui/CScreenExDelegate.h"
#include "platform/fake/FakeAudioDevice.h"
#include "scene/CAnimExEntity.h"
#include "scene/CMovieEntity.h"
#include "scene/CSoundEntity.h"

namespace {

using Lines = std::vector<std::string>;
using Tamberin::CScreenEx;

// Writes what the screens tell it into a journal ("finish a", "destroyed a").
class JournalDelegate : public Tamberin::CScreenExDelegate {
 public:
  // Keeps a borrowed pointer to the journal, so the journal must outlive the delegate.
  explicit JournalDelegate(Lines* journal) : journal_(journal) {}
  void ScreenDidFinish(CScreenEx* screen) override { journal_->push_back("finish " + screen->GetName()); }
  void ScreenWillBeDestroyed(CScreenEx* screen) override { journal_->push_back("destroyed " + screen->GetName()); }

 private:
  Lines* journal_;
};

// A screen as the game derives one: its OnFinish goes into the journal.
class JournalScreen : public CScreenEx {
 public:
  JournalScreen(Lines* journal, const std::string& name) : CScreenEx(name), journal_(journal) {}
  // Its line sits next to the delegate's "finish" line, which shows whether the derived hook ran.
  void OnFinish() override { journal_->push_back("OnFinish " + GetName()); }

 private:
  Lines* journal_;
};

// A child that counts the Stop and Go calls it gets.
class CountingChild : public ProbeEntity {
 public:
  // Each override counts first and then passes on to ProbeEntity, so the base behaviour is kept.
  CountingChild() : ProbeEntity(nullptr, "child") {}
  void Stop() override {
    ++stops;
    ProbeEntity::Stop();
  }
  void Go() override {
    ++goes;
    ProbeEntity::Go();
  }
  int stops = 0;
  int goes = 0;
};

class CScreenExTest : public testsupport::SceneHarness {
 protected:
  void SetUp() override {
    // Two 8 x 8 frames side by side, grey 0x30 and 0x60.
    std::vector<uint32_t> strip;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) strip.push_back(x < 8 ? 0xFF303030u : 0xFF606060u);
    testsupport::WriteImage(folder / "strip.png", 16, 8, strip);
    // The image and the resource script go into the folder before the base SetUp; the Strip entry
    // takes the first 8 x 8 rectangle as two frames at one frame per second, and it is fetched by
    // name in AnimationsByReferencePlayTheirOwnCopy.
    std::ofstream(folder / kResourceScript) << "Animation Strip {\n texture = \"strip.png\"\n rect = 0, 0, 8, 8\n"
                                               " frames = 2\n fps = 1\n}\n";
    SceneHarness::SetUp();
  }
  // Registered and joined.
  template <class Screen = CScreenEx>
  Screen* Joined(Screen* screen) {
    // A zero-time frame registers and joins the screen without moving its fade.
    Frame(0.0f);
    return screen;
  }
  CScreenEx* Screen(const std::string& name = "s") { return Joined(new CScreenEx(name)); }
  template <class Entity>
  Entity* Child(CScreenEx* screen, Entity* entity) {
    screen->AttachElement(entity);
    // The zero-time frame joins the child to the scene before the test goes on.
    Frame(0.0f);
    return entity;
  }
  // Without the probes' render lines.
  Lines Take() {
    Lines kept;
    // std::exchange leaves the journal empty while the loop reads its old lines; rfind at position
    // 0 is a prefix test.
    for (const std::string& line : std::exchange(journal, {}))
      if (line.rfind("render ", 0) != 0) kept.push_back(line);
    return kept;
  }

  Lines journal;
  // Declared after journal, so the journal is built before its address is taken here and is
  // destroyed after the delegate.
  JournalDelegate delegate{&journal};
};

TEST_F(CScreenExTest, FadeInStepsByMultiplierTimesFrameTime) {
  CScreenEx* screen = Screen();
  screen->SetOpacity(0.0f);
  screen->SetFadeSpeedMultiplier(2.0f);
  screen->ScreenShow();
  // Each step is the multiplier times the frame time: 0 + 2 x 0.25 = 0.5, then 1.0, where it
  // stays.
  Frame(0.25f);
  EXPECT_EQ(0.5f, screen->GetOpacity());
  EXPECT_TRUE(screen->IsFadingIn());
  Frame(0.25f);
  EXPECT_EQ(1.0f, screen->GetOpacity());
  EXPECT_FALSE(screen->IsFadingIn()) << "the fade-in ends where the opacity reaches 1";
  Frame(0.25f);
  EXPECT_EQ(1.0f, screen->GetOpacity());
}

TEST_F(CScreenExTest, FadeOutEndsHiddenAndPausedOrDestroyedAndDeleted) {
  CScreenEx* hidden = Screen("hidden");
  hidden->ScreenHide();
  CScreenEx* destroyed = Screen("destroyed");
  destroyed->SetDelegate(&delegate);
  destroyed->ScreenDestroy();
  EXPECT_TRUE(destroyed->IsDestroy());
  // Clears the journal before the frames, so only what the fade reports is checked.
  Take();
  // The default fade-out loses 1 per second: 1 - 0.5 = 0.5 after this frame and 0 after the next.
  Frame(0.5f);
  EXPECT_EQ(0.5f, hidden->GetOpacity());
  EXPECT_FALSE(hidden->IsHidden());
  Frame(0.5f);
  EXPECT_EQ(0.0f, hidden->GetOpacity());
  EXPECT_TRUE(hidden->IsHidden());
  EXPECT_TRUE(hidden->IsPaused());
  EXPECT_FALSE(hidden->IsDestroyed());
  EXPECT_FALSE(hidden->IsFadingOut());
  EXPECT_TRUE(destroyed->IsDestroyed());
  EXPECT_TRUE(Take().empty()) << "marked only";
  Frame(0.5f);
  EXPECT_EQ((Lines{"destroyed destroyed"}), Take()) << "deleted at the next update";
  EXPECT_EQ(hidden, Manager().FindByName("hidden"));
}

TEST_F(CScreenExTest, TheLaterOfShowAndHideWins) {
  CScreenEx* screen = Screen();
  screen->SetOpacity(0.5f);
  screen->ScreenShow();
  screen->ScreenHide();
  // The hide, called last, wins: 0.5 - 0.25 = 0.25 after the quarter-second frame.
  Frame(0.25f);
  EXPECT_EQ(0.25f, screen->GetOpacity());
  EXPECT_FALSE(screen->IsFadingIn());
  screen->ScreenShow();
  // Shown again, it rises by the same rate: 0.25 + 0.25 = 0.5.
  Frame(0.25f);
  EXPECT_EQ(0.5f, screen->GetOpacity());
  EXPECT_FALSE(screen->IsFadingOut());
}

TEST_F(CScreenExTest, ParentsOpacityEntersTheOwnOneDuringAFade) {
  auto* parent = new ProbeEntity(nullptr, "parent");
  Manager().Add(parent);
  parent->SetOpacity(0.5f);
  CScreenEx* screen = Screen();
  screen->AttachTo(parent);
  screen->ScreenShow();
  Frame(0.25f);
  EXPECT_EQ(0.75f, screen->GetOpacity()) << "0.5 * 1 + 0.25";
  // The screen opacity is the parent's times the screen's own: 0.5 x 0.75.
  EXPECT_EQ(0.375f, screen->GetScrOpacity());
}

TEST_F(CScreenExTest, FinishRunsOnceWhateverCallsIt) {
  auto* screen = Joined(new JournalScreen(&journal, "a"));
  screen->SetDelegate(&delegate);
  CountingChild* child = Child(screen, new CountingChild());
  // Called twice but reported once: one OnFinish line and one delegate line.
  screen->Finish();
  screen->Finish();
  EXPECT_EQ((Lines{"OnFinish a", "finish a"}), Take());
  screen->ScreenDestroy();
  EXPECT_TRUE(Take().empty()) << "finished before: nothing more to report";
  EXPECT_EQ(2, child->stops) << "but the children are stopped twice";

  auto* unfinished = Joined(new JournalScreen(&journal, "b"));
  unfinished->SetDelegate(&delegate);
  // Destroy skips ScreenDestroy, yet the deletion phase still finishes the screen before it
  // reports the destruction.
  unfinished->Destroy();
  Frame();
  EXPECT_EQ((Lines{"finish b", "destroyed b"}), Take()) << "the derived OnFinish is gone by then";
}

TEST_F(CScreenExTest, ScreenDestroyFinishesBetweenTheTwoStops) {
  auto* screen = Joined(new JournalScreen(&journal, "a"));
  screen->SetDelegate(&delegate);
  CountingChild* child = Child(screen, new CountingChild());
  // Takes the child's stop count at the moment the finish is reported: 1 there and 2 in all show
  // one stop before the finish and one after it.
  struct SStopsAtFinish : JournalDelegate {
    using JournalDelegate::JournalDelegate;
    void ScreenDidFinish(CScreenEx*) override { stops = child->stops; }
    CountingChild* child = nullptr;
    int stops = -1;
  } atFinish{&journal};
  atFinish.child = child;
  screen->SetDelegate(&atFinish);
  screen->ScreenDestroy();
  EXPECT_EQ(1, atFinish.stops);
  EXPECT_EQ(2, child->stops);
  // Only OnFinish is in the journal, because this delegate's finish override writes nothing.
  EXPECT_EQ((Lines{"OnFinish a"}), Take());
  // atFinish is a local of the test while the screen outlives it in the manager, so the pointer is
  // cleared before it would dangle.
  screen->SetDelegate(nullptr);
}

TEST_F(CScreenExTest, StopPausesTheScreenAndItsMoviesAndNothingBelowRuns) {
  // The fake device is where the movie's sound is opened, so its play state can be read back.
  auto audio = std::make_shared<platform::FakeAudioDevice>();
  engine->GetAudioManager()->SetDevice(audio);
  const std::string movieFile = folder / "m.ogv";
  const std::string soundFile = folder / "m.ogg";
  ASSERT_TRUE(testsupport::WriteMovie(movieFile, testsupport::ColourMovie()));
  ASSERT_TRUE(testsupport::WriteAudio(soundFile, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050,
                                      testsupport::Sine(22050, 1, 50, 0.5f)));
  CScreenEx* screen = Screen();
  auto* movie = Child(screen, new OrrinFramework::CMovieEntity());
  movie->PlayMovie(movieFile, soundFile);
  ASSERT_EQ(1u, audio->Opened().size());
  CountingChild* other = Child(screen, new CountingChild());
  journal.clear();
  // The grandchild writes to the journal, so its update lines show whether anything under the
  // screen runs.
  auto* grandchild = new ProbeEntity(&journal, "g");
  Manager().Add(grandchild);
  grandchild->AttachTo(other);
  Frame(0.0f);  // joins
  Frame();
  EXPECT_EQ((Lines{"update g"}), Take());

  // Stop pauses the movie's sound and the whole subtree's updates without calling Stop on the
  // other children.
  screen->Stop();
  EXPECT_FALSE(audio->Opened()[0]->isPlaying()) << "the movie's sound paused";
  EXPECT_EQ(0, other->stops) << "other children keep their own flags";
  Frame();
  EXPECT_TRUE(Take().empty()) << "nothing under a paused screen is updated";

  // Go resumes the sound, again without calling Go on the other child.
  screen->Go();
  EXPECT_TRUE(audio->Opened()[0]->isPlaying());
  EXPECT_EQ(0, other->goes);
  Frame();
  EXPECT_EQ((Lines{"update g"}), Take());
}

TEST_F(CScreenExTest, HidingHaltsAChildSoundAndShowingResumesIt) {
  auto audio = std::make_shared<platform::FakeAudioDevice>();
  engine->GetAudioManager()->SetDevice(audio);
  const std::string soundFile = folder / "beep.wav";
  ASSERT_TRUE(testsupport::WriteAudio(soundFile, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050,
                                      testsupport::Sine(22050, 1, 50, 0.5f)));
  // Registers the file under the name "beep" that the sound entity is created with.
  ASSERT_TRUE(engine->GetAudioManager()->LoadSound("beep", soundFile, 1.0f));
  CScreenEx* screen = Screen();
  auto* sound = Child(screen, new OrrinFramework::CSoundEntity("beep"));
  sound->PlaySound(true);
  ASSERT_TRUE(sound->IsPlaying());
  // The sound halts at once rather than at the end of the fade-out, and Show brings it back.
  screen->ScreenHide();
  EXPECT_FALSE(audio->Opened()[0]->isPlaying());
  screen->Show();
  EXPECT_TRUE(audio->Opened()[0]->isPlaying());
}

TEST_F(CScreenExTest, APausedTimerHoldsItsActionsWhileTheFadeRuns) {
  CScreenEx* screen = Screen();
  int runs = 0;
  screen->GetTimer().Add([&runs] { ++runs; }, 0.1f, "test", false, 0.0f, -1.0f, false);
  // Paused before the fade starts, so its action cannot run during the fade frames.
  screen->GetTimer().SetPaused(true);
  screen->SetOpacity(0.0f);
  screen->ScreenShow();
  // The fade goes on although the timer is held: 0 + 0.25 + 0.25 = 0.5.
  Frame(0.25f);
  Frame(0.25f);
  EXPECT_EQ(0, runs);
  EXPECT_EQ(0.5f, screen->GetOpacity());
  screen->GetTimer().SetPaused(false);
  Frame(0.25f);  // the delay passes
  Frame(0.25f);
  EXPECT_EQ(1, runs);
}

TEST_F(CScreenExTest, AnAnimationKeptByAScriptOutlivesItsScreen) {
  testsupport::WriteImage(folder / "pic.png", 16, 16, 0xFF00FF00);
  // Counted before the image is loaded, so one texture added and then released can be seen.
  const size_t textures = Tamberin::CResourceManager::GetInstance().TextureCount();
  // The script detaches the animation from its screen before destroying the screen, so the
  // screen's deletion leaves it.
  RunLua(R"(
    local screen = CreateScreen()
    kept = screen:CreateAnimation(")" + folder / "pic.png" + R"(")
    kept:Detach()
    kept:SetPosXY(100, 100)
    screen:Destroy()
  )");
  Frame();
  Frame();
  // Still drawn where the script placed it after its screen was deleted.
  EXPECT_EQ(0xFF00FF00u, Pixel(100, 100));
  EXPECT_EQ(textures + 1, Tamberin::CResourceManager::GetInstance().TextureCount());
  // Only destroying the kept entity itself releases the texture.
  RunLua("kept:Destroy()");
  Frame();
  EXPECT_EQ(textures, Tamberin::CResourceManager::GetInstance().TextureCount())
      << "the entity's animation held the texture's last use";
  EXPECT_TRUE(LuaErrors().empty());
}

TEST_F(CScreenExTest, AttachedElementsAreUpdatedOnceAndDeletedOnce) {
  CScreenEx* screen = Screen();
  auto* probe = new ProbeEntity(&journal, "p");
  Manager().Add(probe);
  // The probe is already in the manager; attaching it must not register it a second time, and a
  // null element is ignored.
  screen->AttachElement(probe);
  screen->AttachElement(nullptr);
  EXPECT_EQ(screen, probe->GetParent());
  Frame(0.0f);  // joins
  Frame();
  EXPECT_EQ((Lines{"update p"}), Take()) << "registered once";
  // Deleting the screen takes the attached element with it, once.
  screen->Destroy();
  Frame();
  EXPECT_EQ((Lines{"delete p"}), Take());

  // The same from a script, with a sprite entity made there.
  RunLua("local s = CreateScreen() s:AttachElement(CreateSpriteEntity()) record(s:GetName() == '')");
  EXPECT_EQ((Lines{"true"}), Recorded());
  EXPECT_TRUE(LuaErrors().empty());
}

TEST_F(CScreenExTest, AnimationsByReferencePlayTheirOwnCopy) {
  CScreenEx* screen = Screen();
  Tamberin::CAnimExEntity* strip = screen->CreateAnimationByRef("Strip");
  ASSERT_NE(nullptr, strip->GetAnimation());
  // The entity holds its own animation, not the catalog's shared instance.
  EXPECT_NE(engine->GetResourceCatalog()->FetchAnimation("Strip"), strip->GetAnimation());
  EXPECT_EQ(2, strip->GetAnimation()->GetFrames());
  strip->SetXY(300, 300);
  EXPECT_EQ(screen, strip->GetParent());

  // A missing name still makes an entity under the screen, only with no animation.
  Tamberin::CAnimExEntity* missing = screen->CreateAnimationByRef("Nothing");
  EXPECT_EQ(nullptr, missing->GetAnimation());
  EXPECT_EQ(screen, missing->GetParent());
  Frame();
  Frame();
  EXPECT_EQ(0xFF303030u, Pixel(302, 302)) << "the strip's first frame";
}

}  // namespace
