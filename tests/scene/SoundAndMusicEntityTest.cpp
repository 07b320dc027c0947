// Sound and music entities over the audio manager's tracks (fake device): names that find
// nothing, the cyclic restart, the stopped / playing / halted states, the volume rules, the
// destructors, the level heard through a loopback device, and the Lua classes.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>

#include "AudioFiles.h"
#include "LoopbackRender.h"
#include "SceneHarness.h"
#include "platform/audio/OpenAlLoopbackDevice.h"
#include "platform/fake/FakeAudioDevice.h"
#include "scene/CMusicEntity.h"
#include "scene/CSoundEntity.h"

namespace {

using OrrinFramework::CMusicEntity;
using OrrinFramework::CSoundEntity;
using Calls = std::vector<std::string>;

constexpr int kRate = 22050;

// Before each test the fixture writes a short mono 16-bit WAV at 22050 Hz; that one file serves as
// both the sound "beep" and the music "theme".
class SoundAndMusicEntityTest : public testsupport::SceneHarness {
 protected:
  void SetUp() override {
    // Harness SetUp runs first because the folder the file is written to comes from it.
    SceneHarness::SetUp();
    file = folder / "beep.wav";
    ASSERT_TRUE(testsupport::WriteAudio(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate,
                                        testsupport::Sine(kRate / 10, 1, 50, 0.5f)));
  }

  // The manager on a fake device with the sound "beep" and the music "theme" loaded.
  void UseFakeAudio() {
    audio = std::make_shared<platform::FakeAudioDevice>();
    // Called only for its effect: the engine must exist before its audio manager can take the fake
    // device.
    Manager();  // the engine is up
    engine->GetAudioManager()->SetDevice(audio);
    // Loading beep before theme makes beep's stream the first the fake device opens and theme's
    // the second, which Beep and Theme rely on.
    ASSERT_TRUE(engine->GetAudioManager()->LoadSound("beep", file, 1.0f));
    ASSERT_TRUE(engine->GetAudioManager()->LoadMusic("theme", file, 1.0f));
  }
  platform::FakeOutputStream& Beep() const { return *audio->Opened()[0]; }
  platform::FakeOutputStream& Theme() const { return *audio->Opened()[1]; }

  template <class Entity>
  Entity* Joined(Entity* entity) {
    Manager().Add(entity);
    Frame();
    return entity;
  }

  std::string file;
  std::shared_ptr<platform::FakeAudioDevice> audio;
};

TEST_F(SoundAndMusicEntityTest, NamesThatFindNothingAnswerDefaultsAndIgnoreTheRest) {
  UseFakeAudio();
  // Covers an unknown name and an empty one: every call does nothing, the queries answer false and
  // a fading rate of 1, and neither stream ever sees a call.
  for (const char* name : {"unknown", ""}) {
    CSoundEntity* sound = Joined(new CSoundEntity(name));
    sound->PlaySound(true);
    sound->SetVolume(0.5f);
    sound->SetFading(true);
    sound->SetFadingRate(3.0f);
    sound->Stop();
    sound->Go();
    Frame();
    sound->PauseSound();
    sound->StopSound();
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_FALSE(sound->IsFading());
    EXPECT_EQ(1.0f, sound->GetFadingRate());

    CMusicEntity* music = Joined(new CMusicEntity(name));
    music->PlayMusic(true);
    music->SetVolume(0.5f);
    music->SetFadingRate(3.0f);
    music->PauseMusic();
    music->StopMusic(false);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FALSE(music->IsFading());
    EXPECT_EQ(1.0f, music->GetFadingRate());
    sound->Destroy();
    music->Destroy();
    Frame();
  }
  EXPECT_TRUE(Beep().Calls().empty());
  EXPECT_TRUE(Theme().Calls().empty());
}

TEST_F(SoundAndMusicEntityTest, NeitherEverDraws) {
  UseFakeAudio();
  EXPECT_FALSE(Joined(new CSoundEntity("beep"))->IsInRenderList());
  EXPECT_FALSE(Joined(new CMusicEntity("theme"))->IsInRenderList());
}

TEST_F(SoundAndMusicEntityTest, ACyclicSoundStartsAgainEachFrameAfterItEnded) {
  UseFakeAudio();
  CSoundEntity* sound = Joined(new CSoundEntity("beep"));
  sound->PlaySound(true);
  EXPECT_TRUE(sound->IsPlaying());
  for (int round = 0; round < 3; ++round) {
    // Ends the stream's playback as if it reached its end; each next frame must then issue exactly
    // one play.
    Beep().FinishPlaying();
    EXPECT_FALSE(sound->IsPlaying());
    Beep().ClearCalls();
    Frame();
    EXPECT_TRUE(sound->IsPlaying()) << "round " << round;
    EXPECT_EQ(1, std::count(Beep().Calls().begin(), Beep().Calls().end(), "play"));
  }
  sound->SetCyclic(false);
  Beep().FinishPlaying();
  Frame();
  EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(SoundAndMusicEntityTest, StopHaltsOnlyAPlayingSoundAndGoResumesOnlyWhatTheScriptLeftOn) {
  UseFakeAudio();
  CSoundEntity* sound = Joined(new CSoundEntity("beep"));
  sound->PlaySound(false);
  // Moves the fake stream to position 300, so Stop and Go can be checked to keep that position.
  Beep().Advance(300);
  sound->Stop();
  EXPECT_FALSE(sound->IsPlaying());
  EXPECT_EQ(300, Beep().getPosition()) << "halted where it was";
  Frame();
  EXPECT_FALSE(sound->IsPlaying()) << "a halted sound is not restarted by the update";
  sound->Go();
  EXPECT_TRUE(sound->IsPlaying());
  EXPECT_EQ(300, Beep().getPosition());

  Beep().FinishPlaying();
  sound->Stop();
  sound->Go();
  EXPECT_FALSE(sound->IsPlaying()) << "a sound that had ended is not halted, so Go stays silent";

  sound->PlaySound(false);
  sound->Stop();
  sound->StopSound();
  sound->Go();
  EXPECT_FALSE(sound->IsPlaying()) << "stopped wins over halted";

  // Paused by the script, so Go and the next frame leave it silent and the stream gets no call at
  // all.
  sound->PlaySound(false);
  sound->PauseSound();
  Beep().ClearCalls();
  sound->Go();
  Frame();
  EXPECT_FALSE(sound->IsPlaying());
  EXPECT_TRUE(Beep().Calls().empty());
}

TEST_F(SoundAndMusicEntityTest, VolumesAreClampedAndTheSameVolumeTwiceIsOneChange) {
  UseFakeAudio();
  CSoundEntity* sound = Joined(new CSoundEntity("beep"));
  OrrinFramework::CSoundTrack* track = engine->GetAudioManager()->FindSound("beep");
  sound->SetVolume(0.5f);
  EXPECT_EQ(0.5f, track->GetVolume()) << "times the sound volume, 1";
  // Changing the track behind the entity shows that the entity remembers its last volume and skips
  // a repeat of it.
  track->SetVolume(0.3f);
  sound->SetVolume(0.5f);
  EXPECT_EQ(0.3f, track->GetVolume()) << "the same volume again is no change";
  sound->SetVolume(2.0f);
  // Sound volume is clamped to 0.001 through 0.999, music volume to 0 through 1, and the fading
  // rate to at least 0.01.
  EXPECT_EQ(0.999f, track->GetVolume());
  sound->SetVolume(-1.0f);
  EXPECT_EQ(0.001f, track->GetVolume());

  CMusicEntity* music = Joined(new CMusicEntity("theme"));
  OrrinFramework::CMusicTrack* theme = engine->GetAudioManager()->FindMusic("theme");
  music->SetVolume(1.5f);
  EXPECT_EQ(1.0f, theme->GetVolume());
  music->SetVolume(-0.5f);
  EXPECT_EQ(0.0f, theme->GetVolume());
  music->SetFadingRate(0.0f);
  EXPECT_EQ(0.01f, music->GetFadingRate());
}

TEST_F(SoundAndMusicEntityTest, DestroyingStopsTheTracksAndAFadingMusicAtOnce) {
  UseFakeAudio();
  CSoundEntity* sound = Joined(new CSoundEntity("beep"));
  CMusicEntity* music = Joined(new CMusicEntity("theme"));
  sound->PlaySound(true);
  music->PlayMusic(false);
  Theme().Advance(500);
  // StopMusic(true) starts a fade instead of stopping the music at once.
  music->StopMusic(true);
  Frame();
  EXPECT_TRUE(music->IsPlaying()) << "fading out";
  EXPECT_TRUE(music->IsFading());
  Beep().ClearCalls();
  Theme().ClearCalls();
  sound->Destroy();
  music->Destroy();
  Frame();
  // Destroying gives both streams stop and then reset, the music without finishing its fade, and
  // its position goes back to 0.
  EXPECT_EQ((Calls{"stop", "reset"}), Beep().Calls());
  EXPECT_EQ((Calls{"stop", "reset"}), Theme().Calls()) << "no waiting for the fade";
  EXPECT_FALSE(Theme().isPlaying());
  EXPECT_EQ(0, Theme().getPosition());
  EXPECT_TRUE(engine->GetAudioManager()->HasSound("beep")) << "the tracks stay loaded";
}

TEST_F(SoundAndMusicEntityTest, TheSoundVolumeActsTwiceOnASoundEntity) {
  auto speakers = platform::OpenAlLoopbackDevice::Open(kRate);
  ASSERT_NE(nullptr, speakers);
  const std::string tone = folder / "tone.wav";
  ASSERT_TRUE(testsupport::WriteAudio(tone, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, kRate,
                                      testsupport::Sine(kRate, 1, 49, 0.5f)));
  Tamberin::CAudioManager* manager = engine->GetAudioManager();
  manager->SetDevice(speakers);
  ASSERT_TRUE(manager->LoadSound("tone", tone, 1.0f));
  // With the manager's sound volume at 0.5, the entity's 0.999 reaches the track as 0.4995.
  manager->SetSoundVolume(0.5f);
  CSoundEntity* sound = Joined(new CSoundEntity("tone"));
  sound->SetVolume(0.999f);
  EXPECT_EQ(0.999f * 0.5f, manager->FindSound("tone")->GetVolume()) << "once by the entity";
  sound->PlaySound(false);
  // One manager update so the play reaches the device before its output is rendered.
  manager->Update(0.0f);
  const std::vector<float> heard = testsupport::RenderFed(*speakers, kRate / 2);
  // The track's 0.4995 x the top fade level 0.999 x 0.5 again, floored to hundredths.
  const float expected = 0.24f * 0.5f / std::sqrt(2.0f);
  // A sine's RMS is its amplitude over the square root of 2, so the expected level is about
  // 0.0849, with a tolerance of 10 percent.
  EXPECT_NEAR(expected, testsupport::Rms(heard, 0, 2048, kRate / 2), expected * 0.1f);
  sound->Destroy();
  Frame();
  // Clear drops the loaded tracks while speakers still holds the loopback device.
  manager->Clear();
}

TEST_F(SoundAndMusicEntityTest, ScriptsDriveThemThroughTheirClasses) {
  UseFakeAudio();
  // Trace: the sound reports playing, fading and rate 2; Stop makes it not playing and Go plays it
  // again; the music reports fading false because only its rate was set; entities named "none"
  // report rate 1 and not playing.
  RunLua("s = CreateSoundEntity('beep') s:SetVolume(0.5) s:SetFadingRate(2) s:SetFading(true) "
         "s:PlaySound(true) record(s:IsPlaying(), s:IsFading(), s:GetFadingRate()) "
         "s:Stop() record(s:IsPlaying()) s:Go() record(s:IsPlaying()) s:PauseSound() s:StopSound() "
         "s:SetCyclic(false) "
         "m = CreateMusicEntity('theme') m:SetVolume(0.5) m:SetFadingRate(3) m:PlayMusic(false) "
         "record(m:IsPlaying(), m:IsFading(), m:GetFadingRate()) m:PauseMusic() record(m:IsPlaying()) "
         "m:StopMusic(false) "
         "record(CreateSoundEntity('none'):GetFadingRate(), CreateMusicEntity('none'):IsPlaying())");
  EXPECT_TRUE(LuaErrors().empty()) << LuaErrors().front();
  EXPECT_EQ((std::vector<std::string>{"true true 2", "false", "true", "true false 3", "false", "1 false"}),
            Recorded());
}

}  // namespace
