// The audio manager over the fake device, with files written by the test; and once over a
// loopback device, from loading a file to the level that is heard.
#include "Tamberin/Core/Audio/CAudioManager.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <memory>

#include "AudioFiles.h"
#include "TempFolder.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/OpenAlLoopbackDevice.h"
#include "platform/fake/FakeAudioDevice.h"

namespace {

using OrrinFramework::CTrack;
using platform::FakeOutputStream;
using Calls = std::vector<std::string>;

// good_ is a 0.1 s mono 16-bit WAV at 22050 Hz (2205 frames), and undecodable_ is plain text under
// a sound file's name; the fake device is installed before each test.
class AudioManager : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::WriteAudio(good_, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050,
                                        testsupport::Sine(2205, 1, 50, 0.5f)));
    testsupport::WriteBytes(undecodable_, "no sound in here");
    manager_.SetDevice(device_);
  }

  // The n-th sound the device opened, in load order.
  FakeOutputStream& Opened(size_t n) { return *device_->Opened().at(n); }

  // Clears what each opened stream recorded, so a later check sees only the calls made after this
  // point.
  void ClearCalls() {
    for (const auto& stream : device_->Opened()) stream->ClearCalls();
  }

  testsupport::TempFolder folder_;
  const std::string good_ = folder_ / "tone.wav";
  const std::string undecodable_ = folder_ / "noise.ogg";
  std::shared_ptr<platform::FakeAudioDevice> device_ = std::make_shared<platform::FakeAudioDevice>();
  Tamberin::CAudioManager manager_;
};

TEST_F(AudioManager, LoadsEachKindIntoItsOwnListWithItsVolume) {
  EXPECT_TRUE(manager_.LoadSound("click", good_, 0.5f));
  EXPECT_TRUE(manager_.LoadMusic("theme", good_, 1.0f));
  EXPECT_TRUE(manager_.LoadAmbientSound("wind", good_, 2.0f));

  // Opened indexes follow load order: 0 is the sound, 1 the music, 2 the ambient loop.
  EXPECT_FALSE(Opened(0).Streaming()) << "sounds are decoded whole";
  EXPECT_TRUE(Opened(1).Streaming());
  EXPECT_TRUE(Opened(2).Streaming());
  EXPECT_EQ(2205, Opened(0).getLength());
  ASSERT_NE(nullptr, manager_.FindSound("click"));
  EXPECT_FLOAT_EQ(0.5f, manager_.FindSound("click")->GetVolume());
  // A volume of 2.0 given at load reads back as 1.0.
  EXPECT_FLOAT_EQ(1.0f, manager_.FindAmbientSound("wind")->GetVolume());
  EXPECT_TRUE(manager_.HasMusic("theme"));
  EXPECT_FALSE(manager_.HasSound("theme")) << "lists are apart";
  EXPECT_FALSE(manager_.HasMusic("Theme")) << "names are case-sensitive";
  EXPECT_EQ(nullptr, manager_.FindMusic("wind"));
}

TEST_F(AudioManager, AFileThatCannotBeOpenedAddsNothing) {
  const std::string missing = folder_ / "missing.wav";
  // Both a missing file and one that cannot be decoded are refused by each of the three loaders,
  // and no stream stays open.
  for (const std::string& file : {missing, undecodable_}) {
    EXPECT_FALSE(manager_.LoadSound("s", file, 1.0f)) << file;
    EXPECT_FALSE(manager_.LoadMusic("m", file, 1.0f)) << file;
    EXPECT_FALSE(manager_.LoadAmbientSound("a", file, 1.0f)) << file;
  }
  EXPECT_FALSE(manager_.HasSound("s"));
  EXPECT_FALSE(manager_.HasMusic("m"));
  EXPECT_FALSE(manager_.HasAmbientSound("a"));
  EXPECT_TRUE(device_->Opened().empty());
  // Playing a name that was never loaded leaves no current piece.
  manager_.PlayMusic("m", true);
  manager_.Update(0.1f);
  EXPECT_EQ("", manager_.GetCurrentMusicTrackName());
}

TEST(AudioManagerWithoutDevice, LoadsReportSuccessAndEverythingElseIsQuiet) {
  testsupport::TempFolder folder;
  const std::string file = folder / "tone.wav";
  ASSERT_TRUE(testsupport::WriteAudio(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050,
                                      testsupport::Sine(100, 1, 50, 0.5f)));
  Tamberin::CAudioManager manager;
  manager.SetDevice(nullptr);
  EXPECT_EQ(nullptr, manager.GetDevice());
  EXPECT_TRUE(manager.LoadMusic("theme", file, 1.0f));
  // Without a device every load reports success and stores nothing; every play, stop and terminate
  // that follows does nothing.
  EXPECT_TRUE(manager.LoadSound("click", folder / "missing.wav", 1.0f)) << "not even opened";
  EXPECT_FALSE(manager.HasMusic("theme"));
  EXPECT_EQ(nullptr, manager.FindSound("click"));
  manager.PlayMusic("theme", true);
  manager.PlaySound("click", true);
  manager.PlayAmbientSound("wind", false);
  manager.StopMusic("theme", false);
  manager.TerminateAmbientSound("wind");
  manager.Update(0.1f);
  EXPECT_EQ("", manager.GetCurrentMusicTrackName());
  EXPECT_EQ("", manager.GetCurrentAmbientSoundName());
}

TEST(AudioManagerDevice, OpensTheSharedDefaultDeviceWhenThereIsOne) {
  Tamberin::CAudioManager manager;
  manager.OpenDevice();
  // With an output (CI's null driver) both are the one shared device; without, both are null.
  EXPECT_EQ(platform::AdrOpenDevice(), manager.GetDevice());
}

TEST_F(AudioManager, ANullDeviceLeavesTheHeldOne) {
  manager_.SetDevice(nullptr);
  EXPECT_EQ(device_, manager_.GetDevice());
}

TEST_F(AudioManager, SameNamedPiecesPlayTheFirstStopAllTerminateTheFirst) {
  ASSERT_TRUE(manager_.LoadMusic("theme", good_, 1.0f));
  // A second load under the same name is kept as well; lookups find the first.
  ASSERT_TRUE(manager_.LoadMusic("theme", good_, 1.0f));
  EXPECT_EQ(manager_.FindMusic("theme")->GetStream().get(), &Opened(0));

  manager_.PlayMusic("theme", false);
  EXPECT_TRUE(Opened(0).isPlaying());
  EXPECT_FALSE(Opened(1).isPlaying());

  // The second piece is started by hand so the stop can be seen reaching every piece of that name.
  Opened(1).play();
  manager_.StopMusic("theme", false);
  EXPECT_FALSE(Opened(0).isPlaying());
  EXPECT_FALSE(Opened(1).isPlaying());
  EXPECT_EQ("", manager_.GetCurrentMusicTrackName());

  Opened(0).play();
  Opened(1).play();
  // Terminate reaches only the first piece of that name and leaves the second playing.
  manager_.TerminateMusic("theme");
  EXPECT_FALSE(Opened(0).isPlaying());
  EXPECT_TRUE(Opened(1).isPlaying());
}

TEST_F(AudioManager, PlayMusicSwitchesTheCurrentPieceWithFades) {
  ASSERT_TRUE(manager_.LoadMusic("day", good_, 1.0f));
  ASSERT_TRUE(manager_.LoadMusic("night", good_, 1.0f));
  manager_.PlayMusic("day", true);
  for (int i = 0; i < 6; ++i) manager_.Update(1.0f);
  // Six seconds of updates bring the piece up to its full level of 0.79.
  EXPECT_FLOAT_EQ(0.79f, Opened(0).Volume());

  manager_.PlayMusic("night", true);
  EXPECT_EQ("night", manager_.GetCurrentMusicTrackName());
  manager_.Update(1.0f);
  EXPECT_TRUE(Opened(0).isPlaying()) << "the old piece fades out";
  // In that one second the old piece falls by 0.16 and the new one rises by the same amount.
  EXPECT_FLOAT_EQ(0.63f, Opened(0).Volume());
  EXPECT_FLOAT_EQ(0.16f, Opened(1).Volume()) << "while the new one fades in";
  for (int i = 0; i < 5; ++i) manager_.Update(1.0f);
  // Five more seconds finish both fades: the old piece stops, and the new one reaches the full
  // 0.79.
  EXPECT_FALSE(Opened(0).isPlaying());
  EXPECT_TRUE(Opened(1).isPlaying());
  EXPECT_FLOAT_EQ(0.79f, Opened(1).Volume());
}

TEST_F(AudioManager, PlayMusicOfTheCurrentPiece) {
  ASSERT_TRUE(manager_.LoadMusic("theme", good_, 1.0f));
  manager_.PlayMusic("theme", false);
  // Moving the position gives the next step a way to tell whether the piece started again.
  Opened(0).Advance(500);
  ClearCalls();

  manager_.PlayMusic("theme", true);
  EXPECT_TRUE(Opened(0).Calls().empty()) << "with fading it goes on playing and fades back in";
  EXPECT_EQ(500, Opened(0).getPosition());

  manager_.PlayMusic("theme", false);
  EXPECT_EQ((Calls{"stop", "reset", "setVolume(0.79)", "setRepeat(1)", "play"}), Opened(0).Calls())
      << "without fading it starts again from the beginning";
  EXPECT_EQ("theme", manager_.GetCurrentMusicTrackName());
}

TEST_F(AudioManager, StopMusicClearsTheCurrentPieceOnlyWhenANameMatches) {
  ASSERT_TRUE(manager_.LoadMusic("day", good_, 1.0f));
  ASSERT_TRUE(manager_.LoadMusic("night", good_, 1.0f));
  manager_.PlayMusic("day", false);
  // An unknown name changes nothing.
  manager_.StopMusic("nobody", false);
  EXPECT_EQ("day", manager_.GetCurrentMusicTrackName());
  manager_.StopMusic("night", false);
  EXPECT_EQ("", manager_.GetCurrentMusicTrackName()) << "any match clears it, current or not";
  // The stop matched night, which was not playing, so day plays on with no current name.
  EXPECT_TRUE(Opened(0).isPlaying());

  manager_.PlayMusic("night", false);
  manager_.TerminateMusic("night");
  EXPECT_FALSE(Opened(1).isPlaying());
  EXPECT_EQ("night", manager_.GetCurrentMusicTrackName()) << "terminate leaves it current";
}

TEST_F(AudioManager, AmbientLoopsHaveTheirOwnCurrentTrackAndTheSoundVolume) {
  ASSERT_TRUE(manager_.LoadAmbientSound("wind", good_, 1.0f));
  ASSERT_TRUE(manager_.LoadAmbientSound("rain", good_, 1.0f));
  ASSERT_TRUE(manager_.LoadMusic("theme", good_, 1.0f));
  manager_.PlayMusic("theme", false);
  manager_.PlayAmbientSound("wind", false);
  manager_.PlayAmbientSound("rain", false);
  // Starting a second ambient loop stops the first; the music is not touched.
  EXPECT_FALSE(Opened(0).isPlaying());
  EXPECT_TRUE(Opened(1).isPlaying());
  EXPECT_EQ("rain", manager_.GetCurrentAmbientSoundName());
  EXPECT_EQ("theme", manager_.GetCurrentMusicTrackName());

  manager_.SetSoundVolume(0.5f);
  manager_.Update(0.1f);
  // The sound volume scales the ambient loop down to 0.49 while the music stays at 0.79.
  EXPECT_FLOAT_EQ(0.49f, Opened(1).Volume());
  EXPECT_FLOAT_EQ(0.79f, Opened(2).Volume());

  // A fading stop clears the current name at once but keeps the stream playing until it ends or is
  // terminated.
  manager_.StopAmbientSound("rain", true);
  EXPECT_EQ("", manager_.GetCurrentAmbientSoundName());
  EXPECT_TRUE(Opened(1).isPlaying()) << "fading out";
  manager_.TerminateAmbientSound("rain");
  EXPECT_FALSE(Opened(1).isPlaying());
}

TEST_F(AudioManager, SoundsPlayTheFirstAndStopAllOfAName) {
  ASSERT_TRUE(manager_.LoadSound("click", good_, 1.0f));
  ASSERT_TRUE(manager_.LoadSound("click", good_, 1.0f));
  manager_.PlaySound("click", true);
  EXPECT_TRUE(Opened(0).isPlaying());
  EXPECT_FALSE(Opened(1).isPlaying());
  // The fake stream reaches its end; the next update starts the looping sound again.
  Opened(0).FinishPlaying();
  manager_.Update(0.1f);
  EXPECT_TRUE(Opened(0).isPlaying()) << "looping";

  Opened(1).play();
  manager_.StopSound("click");
  EXPECT_FALSE(Opened(0).isPlaying());
  EXPECT_FALSE(Opened(1).isPlaying());
  manager_.Update(0.1f);
  EXPECT_FALSE(Opened(0).isPlaying()) << "the loop ended with the stop";
  // Playing or stopping an unknown sound name does nothing.
  manager_.PlaySound("nobody", false);
  manager_.StopSound("nobody");
}

TEST_F(AudioManager, ClearStopsAndDeletesEveryTrack) {
  // Counting live tracks shows that Clear deletes the loaded tracks, not just stops them.
  const int before = CTrack::GetLiveCount();
  ASSERT_TRUE(manager_.LoadSound("click", good_, 1.0f));
  ASSERT_TRUE(manager_.LoadMusic("theme", good_, 1.0f));
  ASSERT_TRUE(manager_.LoadAmbientSound("wind", good_, 1.0f));
  manager_.PlayMusic("theme", false);
  manager_.PlayAmbientSound("wind", false);
  EXPECT_EQ(before + 3, CTrack::GetLiveCount());

  manager_.Clear();
  EXPECT_EQ(before, CTrack::GetLiveCount());
  EXPECT_FALSE(Opened(1).isPlaying());
  EXPECT_FALSE(manager_.HasMusic("theme"));
  EXPECT_EQ("", manager_.GetCurrentMusicTrackName()) << "nothing points at a deleted track";
  EXPECT_EQ("", manager_.GetCurrentAmbientSoundName());
}

TEST(AudioManagerHeard, ASoundClaimingHoursIsRefusedUndecoded) {
  auto device = platform::OpenAlLoopbackDevice::Open(44100);
  ASSERT_NE(nullptr, device);
  testsupport::TempFolder folder;
  const std::string file = folder / "hours.flac";
  // The header claims 4294967296 frames; the load refuses the sound before decoding it whole, as
  // sounds are.
  ASSERT_TRUE(testsupport::WriteFlacClaiming(file, uint64_t(1) << 32));
  Tamberin::CAudioManager manager;
  manager.SetDevice(device);
  EXPECT_FALSE(manager.LoadSound("hours", file, 1.0f));
  EXPECT_FALSE(manager.HasSound("hours"));
}

TEST(AudioManagerHeard, MusicPlaysAtTheVolumeTheManagerApplies) {
  constexpr int kRate = 22050;
  auto device = platform::OpenAlLoopbackDevice::Open(kRate);
  ASSERT_NE(nullptr, device);
  testsupport::TempFolder folder;
  const std::string file = folder / "theme.ogg";
  ASSERT_TRUE(testsupport::WriteAudio(file, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, kRate,
                                      testsupport::Sine(2 * kRate, 2, 49, 0.5f)));
  Tamberin::CAudioManager manager;
  manager.SetDevice(device);
  ASSERT_TRUE(manager.LoadMusic("theme", file, 1.0f));
  // With a real device, a missing file is refused, unlike the no-device case above.
  EXPECT_FALSE(manager.LoadMusic("broken", folder / "missing.ogg", 1.0f));
  manager.SetMusicVolume(0.5f);
  manager.PlayMusic("theme", false);
  // One short update lets the manager apply its volumes before any sound is rendered.
  manager.Update(0.02f);

  std::vector<float> heard;
  // Collects at least one second of interleaved two-channel samples, rendering as the device
  // refills.
  while (heard.size() < 2 * static_cast<size_t>(kRate)) {
    device->WaitForRefill();
    const std::vector<float> part = device->Render(1024);
    heard.insert(heard.end(), part.begin(), part.end());
  }
  double sum = 0.0;
  // Skips the first 4096 frames and sums squares of the left channel only (even indexes) up to one
  // second.
  for (size_t i = 4096; i < static_cast<size_t>(kRate); ++i) sum += heard[2 * i] * heard[2 * i];
  const double rms = std::sqrt(sum / (kRate - 4096));
  const double expected = 0.49 * 0.5 / std::sqrt(2.0);  // 1 x 0.999 x 0.5 floored to 0.49
  // The expected level is about 0.1732, so the allowed band is roughly 0.156 to 0.191.
  EXPECT_NEAR(expected, rms, expected * 0.1);
  // The tracks are cleared while the loopback device still exists.
  manager.Clear();
}

}  // namespace
