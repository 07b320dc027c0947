// Track state machines on fake streams.
#include "Tamberin/Core/Audio/CTrack.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Tamberin/Core/Audio/CAmbientSoundTrack.h"
#include "Tamberin/Core/Audio/CAudioManager.h"
#include "Tamberin/Core/Audio/CMusicTrack.h"
#include "Tamberin/Core/Audio/CSoundTrack.h"
#include "platform/fake/FakeOutputStream.h"

namespace {

using OrrinFramework::CAmbientSoundTrack;
using OrrinFramework::CMusicTrack;
using OrrinFramework::CSoundTrack;
using OrrinFramework::CTrack;
using platform::FakeOutputStream;
using Calls = std::vector<std::string>;

// Each test gets a fresh fake stream and manager; all tracks in a test share the one stream, so
// its call log and volume show what the latest track did.
class Tracks : public testing::Test {
 protected:
  std::shared_ptr<FakeOutputStream> stream_ = std::make_shared<FakeOutputStream>(1000, true);
  // Tracks keep the manager's address; as a fixture member it is built before, and destroyed
  // after, every track a test body makes.
  Tamberin::CAudioManager manager_;
};

// Only the kind decides whether a track starts fading: sounds do not, music and ambient do, while
// every kind starts at the top fade level 0.999, volume 1 and rate 1.
TEST_F(Tracks, StartValuesDependOnTheKind) {
  CSoundTrack sound("click", stream_, &manager_);
  CMusicTrack music("theme", stream_, &manager_);
  CAmbientSoundTrack ambient("wind", stream_, &manager_);
  EXPECT_FALSE(sound.IsFading());
  EXPECT_TRUE(music.IsFading());
  EXPECT_TRUE(ambient.IsFading());
  for (const CTrack* track : {static_cast<CTrack*>(&sound), static_cast<CTrack*>(&music), static_cast<CTrack*>(&ambient)}) {
    EXPECT_FLOAT_EQ(0.999f, track->GetFadeLevel());
    EXPECT_FLOAT_EQ(1.0f, track->GetVolume());
    EXPECT_FLOAT_EQ(1.0f, track->GetFadingRate());
    EXPECT_FALSE(track->IsPaused());
    EXPECT_EQ(stream_, track->GetStream());
  }
  EXPECT_EQ("theme", music.GetName());
  EXPECT_TRUE(stream_->Calls().empty()) << "making a track does not touch its stream";
}

// Setters clamp instead of rejecting: fade level to 0.001–0.999, volumes to 0–1, fading rate to at
// least 0.01 with no upper bound, so 3.0 is kept.
TEST_F(Tracks, ValuesAreClampedNeverRefused) {
  CSoundTrack track("click", stream_, &manager_);
  const struct {
    std::function<void()> set;
    std::function<float()> get;
    float expected;
  } cases[] = {
      {[&] { track.SetFadeLevel(1.0f); }, [&] { return track.GetFadeLevel(); }, 0.999f},
      {[&] { track.SetFadeLevel(0.0f); }, [&] { return track.GetFadeLevel(); }, 0.001f},
      {[&] { track.SetFadeLevel(0.5f); }, [&] { return track.GetFadeLevel(); }, 0.5f},
      {[&] { track.SetVolume(-1.0f); }, [&] { return track.GetVolume(); }, 0.0f},
      {[&] { track.SetVolume(2.0f); }, [&] { return track.GetVolume(); }, 1.0f},
      {[&] { track.SetFadingRate(0.0f); }, [&] { return track.GetFadingRate(); }, 0.01f},
      {[&] { track.SetFadingRate(3.0f); }, [&] { return track.GetFadingRate(); }, 3.0f},
      {[&] { manager_.SetSoundVolume(1.5f); }, [&] { return manager_.GetSoundVolume(); }, 1.0f},
      {[&] { manager_.SetMusicVolume(-0.2f); }, [&] { return manager_.GetMusicVolume(); }, 0.0f},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    cases[i].set();
    EXPECT_FLOAT_EQ(cases[i].expected, cases[i].get()) << "case " << i;
  }
}

// Stream volume is fade level times the group volume, floored to hundredths: music gives 0.999 ×
// 0.8 = 0.7992, so 0.79; an ambient track uses the sound volume, so it gets 0.99 like a sound;
// 0.001 floors to 0.
TEST_F(Tracks, ApplyVolumeFloorsToHundredthsOfTheRightGroup) {
  manager_.SetMusicVolume(0.8f);
  const struct {
    const char* what;
    std::function<std::unique_ptr<CTrack>()> make;
    float fadeLevel;
    float expected;
  } cases[] = {
      {"sound at the top", [&] { return std::make_unique<CSoundTrack>("s", stream_, &manager_); }, 0.999f, 0.99f},
      {"music at the top", [&] { return std::make_unique<CMusicTrack>("m", stream_, &manager_); }, 0.999f, 0.79f},
      {"ambient by sound volume", [&] { return std::make_unique<CAmbientSoundTrack>("a", stream_, &manager_); },
       0.999f, 0.99f},
      {"sound at the bottom", [&] { return std::make_unique<CSoundTrack>("s", stream_, &manager_); }, 0.001f, 0.0f},
      {"sound half way", [&] { return std::make_unique<CSoundTrack>("s", stream_, &manager_); }, 0.5f, 0.5f},
  };
  // Each case makes a new track on the shared stream, so the stream volume is the one this case's
  // ApplyVolume set.
  for (const auto& c : cases) {
    std::unique_ptr<CTrack> track = c.make();
    track->SetFadeLevel(c.fadeLevel);
    track->ApplyVolume();
    EXPECT_FLOAT_EQ(c.expected, stream_->Volume()) << c.what;
  }
}

// A fading Play mutes the stream, turns on repeat, starts it and drops the level to 0.001; each
// Update then raises the level by 0.2 × rate per second.
TEST_F(Tracks, FadingPlayStartsSilentRepeatingAndFadesIn) {
  CMusicTrack music("theme", stream_, &manager_);
  music.Play();
  EXPECT_EQ((Calls{"setVolume(0)", "setRepeat(1)", "play"}), stream_->Calls());
  EXPECT_FLOAT_EQ(0.001f, music.GetFadeLevel());

  music.Update(1.0f);
  EXPECT_FLOAT_EQ(0.201f, music.GetFadeLevel()) << "0.2 a second at rate 1";
  music.SetFadingRate(2.0f);
  // At rate 2 one second adds 0.4: 0.201 + 0.4 = 0.601.
  music.Update(1.0f);
  EXPECT_FLOAT_EQ(0.601f, music.GetFadeLevel());
  // Ten seconds would pass the top, so the level stops at 0.999, and the stream gets the 0.79 that
  // music has at the top.
  music.Update(10.0f);
  EXPECT_FLOAT_EQ(0.999f, music.GetFadeLevel());
  EXPECT_FLOAT_EQ(0.79f, stream_->Volume());
  music.Update(1.0f);
  EXPECT_FLOAT_EQ(0.999f, music.GetFadeLevel()) << "the fade-in has ended";
}

TEST_F(Tracks, PlayWithoutFadingAppliesTheVolumeAndStarts) {
  CSoundTrack sound("click", stream_, &manager_);
  sound.Play(false);
  EXPECT_EQ((Calls{"setVolume(0.99)", "play"}), stream_->Calls());
  stream_->ClearCalls();
  // The track does not check whether it already plays; it sends the same two calls again.
  sound.Play(false);
  EXPECT_EQ((Calls{"setVolume(0.99)", "play"}), stream_->Calls()) << "the stream itself ignores a second play";
}

// Stop on a playing music track starts a fade-out from 0.999; one second at rate 1 brings it to
// 0.799.
TEST_F(Tracks, PlayDuringAFadeOutTurnsItIntoAFadeIn) {
  CMusicTrack music("theme", stream_, &manager_);
  stream_->play();
  music.Stop();
  music.Update(1.0f);
  EXPECT_FLOAT_EQ(0.799f, music.GetFadeLevel());
  stream_->ClearCalls();

  // Play reverses the fade from 0.799 instead of muting and restarting: half a second adds 0.1,
  // giving 0.899, whose music volume floors to 0.71.
  music.Play();
  music.Update(0.5f);
  EXPECT_FLOAT_EQ(0.899f, music.GetFadeLevel()) << "up again from where it was";
  EXPECT_EQ((Calls{"setVolume(0.71)"}), stream_->Calls()) << "not restarted";
  EXPECT_TRUE(stream_->isPlaying());
}

// A fading Stop sends nothing at once; each second drops 0.2, giving volumes 0.63, 0.47, 0.31 and
// 0.15, and the fifth second reaches 0.001, which stops, rewinds and then sets volume 0.
TEST_F(Tracks, StopFadesOutBeforeRewindingOrRewindsAtOnce) {
  CMusicTrack music("theme", stream_, &manager_);
  stream_->play();
  stream_->ClearCalls();
  music.Stop();
  EXPECT_TRUE(stream_->Calls().empty());
  for (int i = 0; i < 4; ++i) music.Update(1.0f);
  EXPECT_TRUE(stream_->isPlaying()) << "still fading out";
  music.Update(1.0f);
  EXPECT_FALSE(stream_->isPlaying());
  EXPECT_EQ((Calls{"setVolume(0.63)", "setVolume(0.47)", "setVolume(0.31)", "setVolume(0.15)", "stop", "reset",
                   "setVolume(0)"}),
            stream_->Calls());

  stream_->ClearCalls();
  // Without fading, Stop stops and rewinds at once; the play in the log is the test's own
  // stream_->play().
  music.SetFading(false);
  stream_->play();
  music.Stop();
  EXPECT_EQ((Calls{"play", "stop", "reset"}), stream_->Calls());
}

TEST_F(Tracks, PauseTwiceThenPlayResumesOnceWhereItStopped) {
  CMusicTrack music("theme", stream_, &manager_);
  music.Play();
  music.Update(1.0f);
  stream_->Advance(300);
  stream_->ClearCalls();

  // Only the first Pause stops the stream; the second finds the track already paused and sends
  // nothing.
  music.Pause();
  music.Pause();
  EXPECT_TRUE(music.IsPaused());
  music.Update(1.0f);
  // Resuming only calls play: no reset, so the position stays 300, and no mute, so the level stays
  // 0.201.
  music.Play();
  EXPECT_EQ((Calls{"stop", "play"}), stream_->Calls()) << "no rewind, no volume while paused";
  EXPECT_EQ(300, stream_->getPosition());
  EXPECT_FLOAT_EQ(0.201f, music.GetFadeLevel()) << "the level did not drop to the bottom";
  EXPECT_FALSE(music.IsPaused());
}

// A music track whose stream is not playing sends nothing from Update; once the stream plays,
// Update applies 0.999 × 0.3 = 0.2997, floored to 0.29.
TEST_F(Tracks, AStoppedMusicTrackIsNotUpdated) {
  CMusicTrack music("theme", stream_, &manager_);
  manager_.SetMusicVolume(0.3f);
  music.Update(1.0f);
  EXPECT_TRUE(stream_->Calls().empty());
  stream_->play();
  music.Update(1.0f);
  EXPECT_EQ((Calls{"play", "setVolume(0.29)"}), stream_->Calls()) << "heard from the next frame once playing";
}

// When a looping sound's stream has finished, Update starts it again at volume 0.99.
TEST_F(Tracks, ASoundLoopsByStartingAgainUntilStopped) {
  CSoundTrack sound("click", stream_, &manager_);
  sound.Play(true);
  stream_->FinishPlaying();
  sound.Update(0.1f);
  EXPECT_TRUE(stream_->isPlaying());
  EXPECT_FLOAT_EQ(0.99f, stream_->Volume());

  sound.Stop();
  EXPECT_EQ("reset", stream_->Calls().back());
  sound.Update(0.1f);
  EXPECT_FALSE(stream_->isPlaying()) << "the stop ended the loop";
}

// A fading loop keeps its level across restarts: 0.201 after one second, then 0.401 after the
// restart and another second.
TEST_F(Tracks, ALoopingFadingSoundFadesInAndOutAcrossItsRestarts) {
  CSoundTrack sound("rain", stream_, &manager_);
  sound.SetFading(true);
  sound.Play(true);
  sound.Update(1.0f);
  EXPECT_FLOAT_EQ(0.201f, sound.GetFadeLevel()) << "a looping sound fades in";

  stream_->FinishPlaying();
  sound.Update(1.0f);
  EXPECT_TRUE(stream_->isPlaying()) << "started again";
  EXPECT_FLOAT_EQ(0.401f, sound.GetFadeLevel()) << "the restart kept the fade";

  sound.Stop();
  sound.Update(1.0f);
  stream_->FinishPlaying();
  stream_->ClearCalls();
  // Stop has brought the level to 0.201; while it fades out, the loop still restarts the finished
  // stream, then the 0.4 drop reaches the bottom, which stops, rewinds and sets volume 0.
  sound.Update(2.0f);
  EXPECT_EQ((Calls{"play", "stop", "reset", "setVolume(0)"}), stream_->Calls()) << "restarted, then faded out";
  EXPECT_FLOAT_EQ(0.001f, sound.GetFadeLevel());
  EXPECT_FALSE(stream_->isPlaying()) << "faded out";
  stream_->ClearCalls();
  // After that fade-out Update still applies volume 0 but no longer restarts the stream.
  sound.Update(1.0f);
  EXPECT_FALSE(stream_->isPlaying()) << "and the loop has ended";
  EXPECT_EQ((Calls{"setVolume(0)"}), stream_->Calls());
}

// With a null stream every call is accepted and only the track's own state changes; the outer loop
// runs each sequence with fading off and then on.
TEST_F(Tracks, ATrackWithoutAStreamOnlyChangesItsFlags) {
  manager_.SetMusicVolume(0.5f);
  CSoundTrack sound("click", nullptr, &manager_);
  CMusicTrack music("theme", nullptr, &manager_);
  CAmbientSoundTrack ambient("wind", nullptr, &manager_);
  for (bool fading : {false, true}) {
    sound.SetFading(fading);
    sound.Play(true);
    sound.Update(1.0f);
    sound.Pause();
    sound.Play(false);
    sound.Stop();
    for (int i = 0; i < 10; ++i) sound.Update(1.0f);
    sound.ApplyVolume();
    // The cast sends the ambient track through the same music-track calls, Play with no argument
    // included.
    for (CMusicTrack* track : {&music, static_cast<CMusicTrack*>(&ambient)}) {
      track->SetFading(fading);
      track->Play();
      track->Update(1.0f);
      track->Pause();
      track->Play();
      track->Stop();
      track->Update(1.0f);
      track->ApplyVolume();
    }
  }
  EXPECT_EQ(nullptr, sound.GetStream());
}

// The live count is one static counter shared by every CTrack, so the test compares with the count
// it found instead of with zero.
TEST_F(Tracks, LiveCountFollowsConstructionAndDestruction) {
  const int before = CTrack::GetLiveCount();
  {
    CSoundTrack sound("a", stream_, &manager_);
    CAmbientSoundTrack ambient("b", stream_, &manager_);
    EXPECT_EQ(before + 2, CTrack::GetLiveCount());
  }
  EXPECT_EQ(before, CTrack::GetLiveCount());
}

}  // namespace
