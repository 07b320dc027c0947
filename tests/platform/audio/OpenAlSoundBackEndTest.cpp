// The engine's sound back end heard through a loopback device, and on the default output beside
// the application's audio.
#include "platform/audio/OpenAlSoundBackEnd.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>

#include "AudioFiles.h"
#include "TempFolder.h"
#include "LoopbackRender.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/OpenAlLoopbackDevice.h"

namespace {

using platform::OpenAlSoundBackEnd;
using platform::SoundBackEnd;
using testsupport::RenderFed;
using testsupport::Rms;

// Every file and the loopback device share this rate, so one second of sound is kRate frames and a
// test sound's NativeFrequency is exactly kRate.
constexpr int kRate = 44100;
// Peak of every test sine; its RMS, 0.5 / √2 ≈ 0.354, is the kFull that a voice at volume 1, pan 0
// and group volume 1 gives on each side.
constexpr float kAmplitude = 0.5f;
// The level of the sine on one side, played as it is.
const float kFull = kAmplitude / std::sqrt(2.0f);

// Each test gets a fresh loopback device and back end; the back end's device factory ignores its
// argument and hands back that one device, so the test hears exactly what the back end mixes by
// pulling frames from speakers_.
class SoundBackEndTest : public testing::Test {
 protected:
  void SetUp() override {
    // The device must exist before Open, because the factory lambda returns speakers_ as it stands
    // when called; a null from the factory makes Open fail, as the closing test shows.
    speakers_ = platform::OpenAlLoopbackDevice::Open(kRate);
    ASSERT_NE(nullptr, speakers_);
    backEnd_ = std::make_unique<OpenAlSoundBackEnd>([this](int) { return speakers_; });
    // A fatal assertion in SetUp makes gtest skip the test body, so no test runs against a back
    // end without an output.
    ASSERT_TRUE(backEnd_->Open(kRate));
  }

  // The bytes of a WAV file holding a sine `frames` long.
  std::string Wav(size_t frames, int channels = 1) {
    // Each call overwrites the same file, which is harmless because its bytes are read back before
    // the next write.
    const std::string path = folder_ / "sine.wav";
    EXPECT_TRUE(testsupport::WriteAudio(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, channels, kRate,
                                        testsupport::Sine(frames, channels, 50, kAmplitude)));
    return testsupport::ReadBytes(path);
  }

  uint32_t Sample(const std::string& bytes, int voices = 4) {
    // Starts as Undecodable so the expectation below proves LoadSample itself wrote None on
    // success.
    SoundBackEnd::SampleFailure failure = SoundBackEnd::SampleFailure::Undecodable;
    const uint32_t sample = backEnd_->LoadSample(bytes.data(), bytes.size(), voices, &failure);
    EXPECT_NE(0u, sample);
    EXPECT_EQ(SoundBackEnd::SampleFailure::None, failure);
    return sample;
  }

  uint32_t Playing(uint32_t sample, bool loop = false) {
    const uint32_t voice = backEnd_->SampleVoice(sample);
    // Loop is set before Play so a short sound cannot end before it takes effect.
    backEnd_->SetLoop(voice, loop);
    backEnd_->Play(voice, true);
    return voice;
  }

  // One side's level once gain changes have settled.
  float Heard(int channel) {
    // The window passed to Rms starts at frame 2048 of the 8192 rendered, so the ramp after a
    // volume or pan change stays out of the measurement.
    const std::vector<float> heard = RenderFed(*speakers_, 8192);
    return Rms(heard, channel, 2048, 8192);
  }

  testsupport::TempFolder folder_;
  std::shared_ptr<platform::OpenAlLoopbackDevice> speakers_;
  // Declared after speakers_ and folder_, so it is destroyed first: members go in reverse order of
  // declaration.
  std::unique_ptr<OpenAlSoundBackEnd> backEnd_;
};

TEST_F(SoundBackEndTest, AVoiceIsHeardAtItsVolumeTimesItsGroupsAndPannedWhereItIsTold) {
  struct Case {
    float volume, pan, group, left, right;
  };
  // Expected sides are multiples of kFull. For example, {0.5, -1, 0.5} gives left 0.5 × 0.5 = 0.25
  // and right 0. Pan ±1 sends the whole level to one side, and pan 0 leaves both sides at full.
  // Volume 3 is heard as 1 and volume -1 as 0.
  const Case cases[] = {
      {1.0f, 0.0f, 1.0f, 1.0f, 1.0f},   {0.5f, 0.0f, 1.0f, 0.5f, 0.5f},  {1.0f, 0.0f, 0.25f, 0.25f, 0.25f},
      {1.0f, 1.0f, 1.0f, 0.0f, 1.0f},   {1.0f, -1.0f, 1.0f, 1.0f, 0.0f}, {0.5f, -1.0f, 0.5f, 0.25f, 0.0f},
      {3.0f, 0.0f, 1.0f, 1.0f, 1.0f},   {-1.0f, 0.0f, 1.0f, 0.0f, 0.0f},
  };
  const uint32_t sample = Sample(Wav(kRate));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << ", pan " << c.pan << ", group " << c.group);
    // The group volume is set before the voice is made, and each case's group value still shows in
    // the level, so the group gain applies to a voice already playing or about to play.
    backEnd_->SetGroupVolume(SoundBackEnd::Group::Samples, c.group);
    const uint32_t voice = backEnd_->SampleVoice(sample);
    backEnd_->SetVolume(voice, c.volume);
    backEnd_->SetPan(voice, c.pan);
    backEnd_->Play(voice, true);
    const std::vector<float> heard = RenderFed(*speakers_, 8192);
    EXPECT_NEAR(c.left * kFull, Rms(heard, 0, 2048, 8192), 0.01f);
    EXPECT_NEAR(c.right * kFull, Rms(heard, 1, 2048, 8192), 0.01f);
    // Stopping each voice lets the next case be heard alone.
    backEnd_->Stop(voice);
  }
}

TEST_F(SoundBackEndTest, FrequencySetsTheSpeedAndTimesCountTheSoundsOwnSeconds) {
  // Wav(2 * kRate) is two seconds at kRate, so Length is 2.0 and the native frequency is kRate.
  const uint32_t voice = backEnd_->SampleVoice(Sample(Wav(2 * kRate)));
  EXPECT_EQ(kRate, backEnd_->NativeFrequency(voice));
  EXPECT_DOUBLE_EQ(2.0, backEnd_->Length(voice));
  EXPECT_DOUBLE_EQ(0.0, backEnd_->Position(voice));

  backEnd_->SetFrequency(voice, 2 * kRate);
  backEnd_->Play(voice, true);
  // One tenth of a second of output at twice the native frequency moves through 0.2 s of the
  // sound.
  RenderFed(*speakers_, kRate / 10);
  EXPECT_NEAR(0.2, backEnd_->Position(voice), 0.005) << "twice as fast";

  backEnd_->SetPosition(voice, 1.5);
  EXPECT_NEAR(1.5, backEnd_->Position(voice), 0.001);
  // Neither 2.5, past the two-second end, nor -1.0 moves the voice; both are dropped and 1.5
  // stays.
  backEnd_->SetPosition(voice, 2.5);
  backEnd_->SetPosition(voice, -1.0);
  EXPECT_NEAR(1.5, backEnd_->Position(voice), 0.001) << "outside the sound: ignored";

  backEnd_->SetFrequency(voice, 50 * kRate);
  RenderFed(*speakers_, kRate / 10);
  // At 50 × kRate the speed is capped at kMaxFrequency, so 0.1 s of output advances the sound by
  // 0.1 × kMaxFrequency / kRate seconds.
  EXPECT_NEAR(1.5 + 0.1 * platform::OpenAlVoice::kMaxFrequency / kRate, backEnd_->Position(voice), 0.005)
      << "no faster than the highest frequency";
}

TEST_F(SoundBackEndTest, AVoicePlaysToItsEndUnlessItLoops) {
  const uint32_t sample = Sample(Wav(4096));
  const uint32_t once = Playing(sample);
  const uint32_t looped = Playing(sample, true);
  EXPECT_TRUE(backEnd_->IsPlaying(once));
  // Three times the sound's 4096 frames is more than enough for the one-shot voice to end at
  // native speed.
  RenderFed(*speakers_, 3 * 4096);
  EXPECT_FALSE(backEnd_->IsPlaying(once));
  EXPECT_TRUE(backEnd_->IsPlaying(looped));
  EXPECT_NEAR(kFull, Heard(0), 0.01f) << "the looping voice alone";

  backEnd_->Pause(looped);
  EXPECT_FALSE(backEnd_->IsPlaying(looped));
  const double paused = backEnd_->Position(looped);
  // Heard renders while paused; the resume check below shows that rendering did not move the
  // position.
  EXPECT_EQ(0.0f, Heard(0));
  backEnd_->Play(looped, false);
  EXPECT_NEAR(paused, backEnd_->Position(looped), 1e-9) << "resumed where it paused";
  backEnd_->Stop(looped);
  EXPECT_FALSE(backEnd_->IsPlaying(looped));
  // Stop rewinds the position to 0, unlike Pause.
  EXPECT_EQ(0.0, backEnd_->Position(looped));
}

TEST_F(SoundBackEndTest, ANewVoiceTakesTheOldestDonePlaceElseTheOldest) {
  // Four voice places for this sample. All four loop, so none is ever done.
  const uint32_t sample = Sample(Wav(kRate), 4);
  uint32_t v[4];
  for (uint32_t& voice : v) voice = Playing(sample, true);

  // With every place busy, the fifth voice takes the oldest one, v[0], and v[0]'s handle goes
  // stale.
  const uint32_t fifth = Playing(sample, true);
  EXPECT_FALSE(backEnd_->IsPlaying(v[0]));
  EXPECT_EQ(-1.0, backEnd_->Length(v[0])) << "its handle went stale";
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(backEnd_->IsPlaying(v[i])) << i;
  EXPECT_TRUE(backEnd_->IsPlaying(fifth));

  backEnd_->Stop(v[2]);
  // A stopped voice counts as done, so the sixth voice reuses v[2]'s place rather than the oldest,
  // v[1].
  const uint32_t sixth = Playing(sample, true);
  EXPECT_EQ(-1.0, backEnd_->Length(v[2])) << "the stopped one made room";
  EXPECT_TRUE(backEnd_->IsPlaying(v[1]));

  backEnd_->Pause(v[3]);
  // A paused voice counts as busy, so with no place done the oldest playing one, v[1], is
  // replaced.
  Playing(sample, true);
  EXPECT_EQ(-1.0, backEnd_->Length(v[1])) << "all busy: the oldest";
  EXPECT_GT(backEnd_->Length(v[3]), 0.0) << "a paused voice keeps its place";

  // Freeing the sample makes every remaining voice handle of it stale, and the sample handle then
  // yields voice 0.
  backEnd_->FreeSample(sample);
  for (uint32_t voice : {v[3], fifth, sixth}) EXPECT_EQ(-1.0, backEnd_->Length(voice));
  EXPECT_EQ(0u, backEnd_->SampleVoice(sample));
}

TEST_F(SoundBackEndTest, AStreamDecodesTheCallersBytesAsItPlays) {
  // Three seconds of stereo, so the measured side can be the right one.
  const std::string bytes = Wav(3 * kRate, 2);
  const uint32_t stream = backEnd_->OpenStream(bytes.data(), bytes.size());
  ASSERT_NE(0u, stream);
  EXPECT_EQ(kRate, backEnd_->NativeFrequency(stream));
  EXPECT_DOUBLE_EQ(3.0, backEnd_->Length(stream));

  backEnd_->SetGroupVolume(SoundBackEnd::Group::Streams, 0.5f);
  // A silent Samples group does not touch the stream. The stream plays at 0.5 × kFull ≈ 0.177, set
  // by the Streams group alone.
  backEnd_->SetGroupVolume(SoundBackEnd::Group::Samples, 0.0f);
  backEnd_->Play(stream, true);
  EXPECT_NEAR(0.5f * kFull, Heard(1), 0.01f) << "the stream group's volume, not the samples'";
  backEnd_->SetPosition(stream, 2.0);
  EXPECT_NEAR(2.0, backEnd_->Position(stream), 0.001);
  RenderFed(*speakers_, kRate / 2);
  EXPECT_NEAR(2.5, backEnd_->Position(stream), 0.01);
  EXPECT_TRUE(backEnd_->IsPlaying(stream));
  // From 2.5 s, a further second of output would pass the 3 s end.
  RenderFed(*speakers_, kRate);
  EXPECT_FALSE(backEnd_->IsPlaying(stream)) << "played to its end";

  const uint32_t voice = Playing(Sample(Wav(100)));
  // FreeStream ignores a handle that belongs to a sample's voice; the voice stays valid.
  backEnd_->FreeStream(voice);
  EXPECT_EQ(kRate, backEnd_->NativeFrequency(voice)) << "a sample's voice is no stream";
  backEnd_->FreeStream(stream);
  EXPECT_EQ(-1.0, backEnd_->Length(stream));
}

TEST_F(SoundBackEndTest, APausedOutputHoldsEveryVoiceUntilItResumes) {
  const std::string bytes = Wav(2 * kRate);
  const uint32_t sample = Sample(bytes);
  const uint32_t voice = Playing(sample, true);
  const uint32_t stream = backEnd_->OpenStream(bytes.data(), bytes.size());
  backEnd_->Play(stream, true);

  backEnd_->PauseOutput();
  // A voice started while the output is paused is held too, and does not report playing.
  const uint32_t later = Playing(sample, true);
  for (uint32_t v : {voice, stream, later}) EXPECT_FALSE(backEnd_->IsPlaying(v)) << v;
  EXPECT_EQ(0.0f, Heard(0));

  backEnd_->ResumeOutput();
  for (uint32_t v : {voice, stream, later}) EXPECT_TRUE(backEnd_->IsPlaying(v)) << v;
  // All three started at position 0 and nothing was rendered between their starts, so identical
  // sines add in phase: 3 × 0.354 ≈ 1.06.
  EXPECT_NEAR(3 * kFull, Heard(0), 0.03f) << "the three in step";

  // StopAll stops and rewinds every voice and stream but leaves the output running.
  backEnd_->StopAll();
  for (uint32_t v : {voice, stream, later}) {
    EXPECT_FALSE(backEnd_->IsPlaying(v)) << v;
    EXPECT_EQ(0.0, backEnd_->Position(v)) << v;
  }
  backEnd_->Play(voice, false);
  EXPECT_TRUE(backEnd_->IsPlaying(voice)) << "the output runs on after a stop";
}

TEST_F(SoundBackEndTest, SlidesMoveEvenlyAsTheyAreAdvanced) {
  const uint32_t voice = Playing(Sample(Wav(4 * kRate)), true);
  // Slides to volume 0 over 1000, keeping pan 0. Frequency 0 here leaves the frequency as it is.
  backEnd_->Slide(voice, 1000, 0.0f, 0.0f, 0);
  EXPECT_TRUE(backEnd_->IsSliding(voice));
  // Half of the 1000 gone gives half the volume, 0.5 × kFull.
  backEnd_->Advance(500);
  EXPECT_TRUE(backEnd_->IsSliding(voice));
  EXPECT_NEAR(0.5f * kFull, Heard(0), 0.01f) << "half way";
  // 500 + 600 passes the slide's end; it finishes at its target instead of going beyond.
  backEnd_->Advance(600);
  EXPECT_FALSE(backEnd_->IsSliding(voice));
  EXPECT_NEAR(0.0f, Heard(0), 1e-4f);

  // Slides to volume 1, pan fully right and twice the speed over 200; the two advances add up to
  // exactly 200.
  backEnd_->Slide(voice, 200, 1.0f, 1.0f, 2 * kRate);
  backEnd_->Advance(150);
  backEnd_->Advance(50);
  EXPECT_FALSE(backEnd_->IsSliding(voice));
  const double before = backEnd_->Position(voice);
  EXPECT_NEAR(0.0f, Heard(0), 0.01f);
  EXPECT_NEAR(kFull, Heard(1), 0.01f);
  // The two Heard calls render 2 × 8192 frames at double speed, ≈ 0.743 s of sound.
  EXPECT_NEAR(before + 2.0 * 2 * 8192 / kRate, backEnd_->Position(voice), 0.005) << "twice as fast";

  // Time 0 applies the targets at once, and frequency 0 keeps the 2 × kRate set by the previous
  // slide.
  backEnd_->Slide(voice, 0, 1.0f, 0.0f, 0);
  EXPECT_FALSE(backEnd_->IsSliding(voice)) << "no time: there at once";
  const double from = backEnd_->Position(voice);
  EXPECT_NEAR(kFull, Heard(0), 0.01f);
  // One Heard call is 8192 frames, still at double speed, ≈ 0.372 s.
  EXPECT_NEAR(from + 2.0 * 8192 / kRate, backEnd_->Position(voice), 0.005) << "frequency 0 keeps the frequency";
}

TEST_F(SoundBackEndTest, BytesThatAreNoSoundAndUnknownHandlesGiveNothing) {
  // 1084 zero bytes with "M.K." at offset 1080, a layout this back end does not load.
  std::string module(1084, '\0');
  module.replace(1080, 4, "M.K.");
  for (const std::string& bytes : {std::string("not a sound at all"), std::string(), module}) {
    SoundBackEnd::SampleFailure failure = SoundBackEnd::SampleFailure::None;
    EXPECT_EQ(0u, backEnd_->LoadSample(bytes.data(), bytes.size(), 4, &failure));
    EXPECT_EQ(SoundBackEnd::SampleFailure::Undecodable, failure);
    EXPECT_EQ(0u, backEnd_->OpenStream(bytes.data(), bytes.size()));
  }
  SoundBackEnd::SampleFailure failure = SoundBackEnd::SampleFailure::None;
  // A null pointer with a nonzero size is refused without reading.
  EXPECT_EQ(0u, backEnd_->LoadSample(nullptr, 100, 4, &failure));
  EXPECT_EQ(0u, backEnd_->OpenStream(nullptr, 100));

  // Handle 0 and a handle never issued: every command below does nothing, and every query gives
  // its empty answer (0, false or -1).
  for (uint32_t handle : {0u, 4242u}) {
    backEnd_->Play(handle, true);
    backEnd_->Pause(handle);
    backEnd_->Stop(handle);
    backEnd_->SetLoop(handle, true);
    backEnd_->SetVolume(handle, 0.5f);
    backEnd_->SetPan(handle, 0.5f);
    backEnd_->SetFrequency(handle, 22050);
    backEnd_->SetPosition(handle, 1.0);
    backEnd_->Slide(handle, 100, 0.0f, 0.0f, 0);
    backEnd_->FreeSample(handle);
    backEnd_->FreeStream(handle);
    EXPECT_EQ(0u, backEnd_->SampleVoice(handle));
    EXPECT_FALSE(backEnd_->IsPlaying(handle));
    EXPECT_FALSE(backEnd_->IsSliding(handle));
    EXPECT_EQ(0, backEnd_->NativeFrequency(handle));
    EXPECT_EQ(-1.0, backEnd_->Length(handle));
    EXPECT_EQ(-1.0, backEnd_->Position(handle));
  }
}

TEST_F(SoundBackEndTest, ClosingFreesEverythingAndWithoutAnOutputNothingOpens) {
  const std::string bytes = Wav(kRate);
  const uint32_t sample = Sample(bytes);
  const uint32_t voice = Playing(sample);
  const uint32_t stream = backEnd_->OpenStream(bytes.data(), bytes.size());
  // Close drops every sample, voice and stream, so their handles go stale.
  backEnd_->Close();
  EXPECT_EQ(-1.0, backEnd_->Length(voice));
  EXPECT_EQ(-1.0, backEnd_->Length(stream));
  EXPECT_EQ(0u, backEnd_->SampleVoice(sample));

  ASSERT_TRUE(backEnd_->Open(kRate));
  const uint32_t again = Sample(bytes);
  // After reopening, numbering carries on, so a handle from before Close cannot name something
  // new.
  EXPECT_NE(sample, again) << "handles are never given twice";

  // A factory with no device: Open fails, and every load afterwards gives 0.
  OpenAlSoundBackEnd none([](int) { return nullptr; });
  EXPECT_FALSE(none.Open(kRate));
  EXPECT_EQ("", none.DeviceName());
  SoundBackEnd::SampleFailure failure = SoundBackEnd::SampleFailure::None;
  EXPECT_EQ(0u, none.LoadSample(bytes.data(), bytes.size(), 4, &failure));
  EXPECT_EQ(0u, none.OpenStream(bytes.data(), bytes.size()));
}

TEST(SoundBackEndOnTheDefaultOutput, PlaysBesideTheApplicationsAudioWithoutTouchingIt) {
  // The default constructor picks the system's default output, not a loopback device.
  OpenAlSoundBackEnd engineSound;
  if (!engineSound.Open(kRate)) GTEST_SKIP() << "no audio output here (CI sets ALSOFT_DRIVERS=null for one)";
  EXPECT_FALSE(engineSound.DeviceName().empty());

  testsupport::TempFolder folder;
  const std::string path = folder / "tone.wav";
  ASSERT_TRUE(testsupport::WriteAudio(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate,
                                      testsupport::Sine(kRate, 1, 100, 0.5f)));
  // The music plays through the audio library's own device and stream, apart from the back end.
  platform::OutputStreamPtr music =
      platform::AdrOpenSound(platform::AdrOpenDevice(), platform::AdrOpenSampleSource(path.c_str()), true);
  ASSERT_NE(nullptr, music);
  music->setRepeat(true);
  music->play();

  const std::string bytes = testsupport::ReadBytes(path);
  SoundBackEnd::SampleFailure failure = SoundBackEnd::SampleFailure::None;
  // A failed load gives handle 0, which yields voice 0, and then the IsPlaying check below fails.
  const uint32_t voice = engineSound.SampleVoice(engineSound.LoadSample(bytes.data(), bytes.size(), 4, &failure));
  engineSound.SetLoop(voice, true);
  engineSound.Play(voice, true);
  EXPECT_TRUE(engineSound.IsPlaying(voice));
  EXPECT_TRUE(music->isPlaying());

  engineSound.SetGroupVolume(SoundBackEnd::Group::Streams, 0.0f);
  engineSound.PauseOutput();
  EXPECT_FALSE(engineSound.IsPlaying(voice));
  EXPECT_TRUE(music->isPlaying()) << "the engine pauses only its own voices";
  engineSound.Close();
  EXPECT_TRUE(music->isPlaying()) << "and lets go of the device without closing it";
}

}  // namespace
