// Decoding files written by the test; files that are not decodable audio open as null.
#include "platform/audio/SampleSource.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include "AudioFiles.h"
#include "TempFolder.h"
#include "platform/audio/AudioLibrary.h"

namespace {

using testsupport::Sine;
using testsupport::TempFolder;
using testsupport::WriteAudio;
using testsupport::WriteBytes;

// One parameter set: the file name, which also picks the container, the format flags, the channel
// count and the rate.
struct FormatCase {
  const char* file;
  int format;
  int channels;
  int rate;
};

// Makes gtest name each parameter by its file instead of dumping raw bytes.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.file; }

class SampleSourceFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(SampleSourceFormats, DetectsFormatAndLength) {
  const FormatCase& c = GetParam();
  TempFolder folder;
  // 12345 is not a multiple of a typical block size, so a length rounded to blocks would show.
  const size_t frames = 12345;
  ASSERT_TRUE(WriteAudio(folder / c.file, c.format, c.channels, c.rate, Sine(frames, c.channels, 100, 0.5f)));

  platform::SampleSourcePtr source = platform::AdrOpenSampleSource((folder / c.file).c_str());
  ASSERT_NE(nullptr, source);
  int channels = 0;
  int rate = 0;
  source->getFormat(channels, rate);
  EXPECT_EQ(c.channels, channels);
  EXPECT_EQ(c.rate, rate);
  EXPECT_EQ(static_cast<int64_t>(frames), source->getLength());

  // Two floats per frame, since readStereo writes interleaved left/right pairs whatever the file's
  // channel count.
  std::vector<float> stereo(2 * (frames + 100));
  EXPECT_EQ(frames, source->readStereo(stereo.data(), frames + 100)) << "stops at the end";
  EXPECT_EQ(0u, source->readStereo(stereo.data(), 10));
  // reset rewinds to the start, and reading works again after the end was reached.
  source->reset();
  EXPECT_EQ(10u, source->readStereo(stereo.data(), 10)) << "reads again after reset";
}

// The cases cover one, two and six channels and three rates across wav, ogg and flac.
INSTANTIATE_TEST_SUITE_P(Formats, SampleSourceFormats,
                         testing::Values(FormatCase{"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050},
                                         FormatCase{"stereo.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100},
                                         FormatCase{"stereo.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 48000},
                                         FormatCase{"six.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 6, 44100}));

TEST(SampleSource, MixesManyChannelsDownToStereo) {
  TempFolder folder;
  // Four channels; only the front left carries sound.
  std::vector<float> samples(4 * 1000, 0.0f);
  for (size_t i = 0; i < 1000; ++i) samples[4 * i] = 0.5f;
  ASSERT_TRUE(WriteAudio(folder / "quad.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 4, 44100, samples));
  platform::SampleSourcePtr source = platform::AdrOpenSampleSource((folder / "quad.wav").c_str());
  ASSERT_NE(nullptr, source);
  float stereo[2 * 8] = {};
  ASSERT_EQ(8u, source->readStereo(stereo, 8));
  // The four-channel scale is 0.5, so the front left's 0.5 comes out as 0.25 on the left and
  // nothing on the right.
  EXPECT_FLOAT_EQ(0.25f, stereo[0]);
  EXPECT_FLOAT_EQ(0.0f, stereo[1]);
}

TEST(SampleSource, NamesMatchIgnoringCaseAndSeparatorKind) {
  TempFolder folder;
  ASSERT_TRUE(WriteAudio(folder / "Click.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050,
                         std::vector<float>(100, 0.1f)));
  std::string name = folder / "CLICK.WAV";
  // Written as Click.wav, asked for as CLICK.WAV with a backslash before the name, and still
  // found.
  name.replace(name.rfind('/'), 1, "\\");
  platform::SampleSourcePtr source = platform::AdrOpenSampleSource(name.c_str());
  ASSERT_NE(nullptr, source);
  EXPECT_EQ(100, source->getLength());
}

TEST(SampleSource, FilesThatAreNotDecodableAudioOpenAsNull) {
  TempFolder folder;
  WriteBytes(folder / "text.wav", "this is not a sound at all, only some words in a file\n");
  WriteBytes(folder / "empty.ogg", "");
  WriteBytes(folder / "header-only.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16));
  // A tracker module: a format the library does not decode.
  std::string module = "Extended Module: demo song         ";
  module += std::string(300, '\0');
  WriteBytes(folder / "song.xm", module);
  std::string protracker(1084, '\0');
  protracker.replace(1080, 4, "M.K.");
  WriteBytes(folder / "song.mod", protracker);

  // A missing file is included, so a failed open and an undecodable file give the same null.
  for (const char* name : {"missing.wav", "text.wav", "empty.ogg", "header-only.wav", "song.xm", "song.mod"}) {
    EXPECT_EQ(nullptr, platform::AdrOpenSampleSource((folder / name).c_str())) << name;
  }
  EXPECT_EQ(nullptr, platform::AdrOpenSampleSource(nullptr));
}

}  // namespace
