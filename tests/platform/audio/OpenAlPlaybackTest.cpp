// Sounds played through OpenAL and heard through a loopback device: the rendered samples are
// exactly what a sound card would have been given.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "AudioFiles.h"
#include "TempFolder.h"
#include "LoopbackRender.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/OpenAlLoopbackDevice.h"

namespace {

using platform::OutputStreamPtr;
using testsupport::RenderFed;
using testsupport::Rms;
using testsupport::Sine;
using testsupport::TempFolder;
using testsupport::WriteAudio;

// A period of 50 frames at 44100 Hz makes an 882 Hz sine.
constexpr int kRate = 44100;
constexpr int kPeriod = 50;
constexpr float kAmplitude = 0.5f;

// Every test gets a fresh loopback device and fails at once if OpenAL cannot provide one.
class Playback : public testing::Test {
 protected:
  void SetUp() override {
    device_ = platform::OpenAlLoopbackDevice::Open(kRate);
    ASSERT_NE(nullptr, device_) << "OpenAL Soft renders stereo floats through its loopback device";
  }

  // A sine file of `frames` frames; its period divides nothing in particular.
  std::string Write(const char* name, int format, int channels, size_t frames) {
    const std::string path = folder_ / name;
    EXPECT_TRUE(WriteAudio(path, format, channels, kRate, Sine(frames, channels, kPeriod, kAmplitude)));
    return path;
  }

  OutputStreamPtr Open(const std::string& path, bool streaming) {
    // The loopback device is copied into the library's device pointer type for AdrOpenSound.
    platform::AudioDevicePtr device = device_;
    return platform::AdrOpenSound(device, platform::AdrOpenSampleSource(path.c_str()), streaming);
  }

  TempFolder folder_;
  std::shared_ptr<platform::OpenAlLoopbackDevice> device_;
};

struct FileCase {
  const char* name;
  int format;
  int channels;
  bool streaming;
  // Tolerance is relative for levels and absolute for sample differences.
  float tolerance;  // Vorbis is lossy
};

// PrintTo makes gtest name a failing parameter by its file name.
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class PlaybackFiles : public Playback, public testing::WithParamInterface<FileCase> {};

TEST_P(PlaybackFiles, VolumeHalfGivesHalfTheLevelOnBothSides) {
  const FileCase& c = GetParam();
  OutputStreamPtr sound = Open(Write(c.name, c.format, c.channels, 3 * kRate), c.streaming);
  ASSERT_NE(nullptr, sound);
  sound->setVolume(0.5f);
  sound->play();
  const std::vector<float> heard = RenderFed(*device_, kRate);
  // A sine's RMS is amplitude/√2, about 0.354; at half volume that is about 0.177. A mono file
  // must reach both channels at that level.
  const float expected = 0.5f * kAmplitude / std::sqrt(2.0f);
  for (int channel : {0, 1}) {
    EXPECT_NEAR(expected, Rms(heard, channel, 4096, kRate), expected * c.tolerance) << "channel " << channel;
  }
}

TEST_P(PlaybackFiles, LengthIsTheFramesWrittenAndPlayingEndsAtTheEnd) {
  const FileCase& c = GetParam();
  // 10007 is prime, so no buffer size greater than 1 divides the sound evenly.
  const size_t frames = 10007;
  OutputStreamPtr sound = Open(Write(c.name, c.format, c.channels, frames), c.streaming);
  ASSERT_NE(nullptr, sound);
  EXPECT_EQ(static_cast<int>(frames), sound->getLength());
  EXPECT_FALSE(sound->isPlaying());
  sound->play();
  EXPECT_TRUE(sound->isPlaying());
  // After half the frames the sound plays on. The next render of a full length runs past its end.
  RenderFed(*device_, frames / 2);
  EXPECT_TRUE(sound->isPlaying());
  const std::vector<float> heard = RenderFed(*device_, frames);
  EXPECT_FALSE(sound->isPlaying());
  // The first quarter of this render lies inside the sound's remaining second half.
  EXPECT_GT(Rms(heard, 0, 0, frames / 4), 0.1f) << "the second half was heard";
  // From 1024 frames after the end, frames/2 into this render, the output must be silent.
  EXPECT_EQ(0.0f, Rms(heard, 0, frames / 2 + 1024, frames)) << "then silence";

  sound->play();
  EXPECT_TRUE(sound->isPlaying()) << "play after the end starts again";
  EXPECT_GT(Rms(RenderFed(*device_, 2048), 0, 0, 2048), 0.1f);
}

TEST_P(PlaybackFiles, StopKeepsThePositionAndResetRewindsIt) {
  const FileCase& c = GetParam();
  OutputStreamPtr sound = Open(Write(c.name, c.format, c.channels, 2 * kRate), c.streaming);
  ASSERT_NE(nullptr, sound);
  sound->play();
  RenderFed(*device_, 20000);
  const int played = sound->getPosition();
  // 20000 frames were rendered; the lower bound leaves room for latency.
  EXPECT_GE(played, 18000);
  EXPECT_LE(played, 20000);

  sound->stop();
  EXPECT_FALSE(sound->isPlaying());
  // The first 1024 frames are skipped so only output well after the stop is measured.
  EXPECT_EQ(0.0f, Rms(RenderFed(*device_, 4096), 0, 1024, 4096)) << "stopped means silent";
  EXPECT_EQ(played, sound->getPosition());
  sound->play();
  RenderFed(*device_, 1000);
  // 900 of the 1000 frames rendered must show up in the position.
  EXPECT_GE(sound->getPosition(), played + 900) << "resumed where it stopped";

  sound->reset();
  EXPECT_TRUE(sound->isPlaying()) << "reset keeps a playing sound playing";
  EXPECT_EQ(0, sound->getPosition());

  sound->stop();
  sound->reset();
  EXPECT_FALSE(sound->isPlaying()) << "reset keeps a stopped sound stopped";
  EXPECT_EQ(0, sound->getPosition());
  sound->play();
  RenderFed(*device_, 3000);
  EXPECT_LE(sound->getPosition(), 3000) << "from the start";
}

TEST_P(PlaybackFiles, RepeatLoopsWithoutAGap) {
  const FileCase& c = GetParam();
  // 201 whole periods, so a seamless loop is one unbroken sine; the loop point falls inside a
  // stream buffer.
  const size_t frames = 201 * kPeriod;
  OutputStreamPtr sound = Open(Write(c.name, c.format, c.channels, frames), c.streaming);
  ASSERT_NE(nullptr, sound);
  sound->setRepeat(true);
  sound->play();
  const std::vector<float> heard = RenderFed(*device_, 4 * frames);
  EXPECT_TRUE(sound->isPlaying());
  float worst = 0.0f;
  // Samples are interleaved stereo, so heard[2 * i] is channel 0 at frame i. In an unbroken sine
  // each sample equals the one a period later. The start is skipped.
  for (size_t i = 1024; i + kPeriod < 4 * frames; ++i) {
    worst = std::max(worst, std::fabs(heard[2 * (i + kPeriod)] - heard[2 * i]));
  }
  EXPECT_LT(worst, c.tolerance) << "a gap or a jump breaks the period";
  // The last quarter is still loud, so the sound kept looping through all four passes.
  EXPECT_GT(Rms(heard, 0, 3 * frames, 4 * frames), 0.15f);
  const int position = sound->getPosition();
  EXPECT_GE(position, 0);
  // The position wraps to stay within [0, frames).
  EXPECT_LT(position, static_cast<int>(frames));
}

INSTANTIATE_TEST_SUITE_P(Files, PlaybackFiles,
                         testing::Values(FileCase{"whole.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, false, 0.02f},
                                         FileCase{"streamed.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, true, 0.02f},
                                         FileCase{"whole.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, false, 0.1f},
                                         FileCase{"streamed.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, true, 0.1f}),
                         [](const testing::TestParamInfo<FileCase>& info) {
                           std::string name = info.param.name;
                           // gtest names allow only letters, digits and underscores, so
                           // "whole.wav" becomes "whole_wav".
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

TEST_F(Playback, ManyLoadedSoundsEachGetASource) {
  const std::string shortFile = Write("short.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 100);
  std::vector<OutputStreamPtr> sounds;
  for (int i = 0; i < 400; ++i) {
    // Every fourth sound streams, and each of the 400 must still open.
    sounds.push_back(Open(shortFile, i % 4 == 0));
    ASSERT_NE(nullptr, sounds.back()) << "sound " << i;
  }
  sounds.back()->play();
  EXPECT_TRUE(sounds.back()->isPlaying());
}

TEST_F(Playback, AStreamPlaysOnWhileTheMainThreadSleeps) {
  OutputStreamPtr music = Open(Write("music.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 20 * kRate), true);
  ASSERT_NE(nullptr, music);
  music->play();

  // A card pulling frames at its own pace; nobody on this thread touches the stream meanwhile.
  constexpr size_t kCardStep = 512;
  constexpr size_t kQueued = 4 * 8192;  // all a stream ever has queued
  std::atomic<bool> quit{false};
  std::atomic<size_t> rendered{0};
  std::atomic<bool> heardBeyondTheQueue{false};
  std::thread card([&] {
    while (!quit) {
      const std::vector<float> part = device_->Render(kCardStep);
      // This thread only renders, so sound heard after more than the queued frames plus 8192 shows
      // that the stream was refilled elsewhere.
      if (rendered > kQueued + 8192 && Rms(part, 0, 0, kCardStep) > 0.1f) heardBeyondTheQueue = true;
      rendered += kCardStep;
      // 512 frames take about 11.6 ms at 44100 Hz, so rendering keeps real-time pace.
      std::this_thread::sleep_for(std::chrono::microseconds(1000000 * kCardStep / kRate));
    }
  });

  const size_t enough = 3 * kQueued;
  // The wait is up to 1200 × 50 ms, 60 s, for three queues' worth of frames, 98304.
  for (int naps = 0; naps < 1200 && rendered < enough; ++naps) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  quit = true;
  card.join();

  ASSERT_GE(rendered.load(), enough) << "the card thread never got to run";
  EXPECT_TRUE(heardBeyondTheQueue) << "refilled without the main thread";
  EXPECT_TRUE(music->isPlaying());
  // The position passes the queued amount, so playback went beyond the first buffers.
  EXPECT_GT(music->getPosition(), static_cast<int>(kQueued));
}

TEST_F(Playback, AnEmptyFileOpensAndIsOverAtOnce) {
  const std::string path = folder_ / "empty.wav";
  ASSERT_TRUE(WriteAudio(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate, {}));
  for (bool streaming : {false, true}) {
    OutputStreamPtr sound = Open(path, streaming);
    ASSERT_NE(nullptr, sound) << streaming;
    EXPECT_EQ(0, sound->getLength());
    sound->setRepeat(true);
    sound->play();
    RenderFed(*device_, 2048);
    // An empty sound ends at once even with repeat on.
    EXPECT_FALSE(sound->isPlaying()) << streaming;
    EXPECT_EQ(0, sound->getPosition());
  }
}

}  // namespace

namespace {

// A device played by a clock of steps whose frames are not whole (17 ms at 44.1 kHz is 749.7
// frames), fed only by the steps: every sound has played exactly the steps' time, counted over all
// of them, whatever the machine does meanwhile.
TEST(PlaybackByClock, SoundsPlayExactlyTheTimeOfTheStepsGiven) {
  // OnRequest makes only PlayFor drive playback and refills.
  auto device = platform::OpenAlLoopbackDevice::Open(kRate, platform::OpenAlLoopbackDevice::Refill::OnRequest);
  ASSERT_NE(nullptr, device);
  TempFolder folder;
  const std::string path = folder / "long.wav";
  ASSERT_TRUE(WriteAudio(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, kRate, Sine(3 * kRate, 2, kPeriod, kAmplitude)));
  std::vector<OutputStreamPtr> sounds;
  for (const bool streaming : {false, true}) {
    sounds.push_back(platform::AdrOpenSound(device, platform::AdrOpenSampleSource(path.c_str()), streaming));
    ASSERT_NE(nullptr, sounds.back()) << streaming;
    sounds.back()->play();
  }
  constexpr int kSteps = 100;  // 1.7 s: more than the queued buffers of the stream hold
  for (int step = 0; step < kSteps; ++step) device->PlayFor(17);
  for (const OutputStreamPtr& sound : sounds) {
    // 100 × 17 × 44100 / 1000 is exactly 74970 frames. Rounding each step to 749 or 750 would give
    // 74900 or 75000 instead.
    EXPECT_EQ(kSteps * 17 * kRate / 1000, sound->getPosition());
    EXPECT_TRUE(sound->isPlaying());
  }
}

}  // namespace
