// The committed intro movie and its sound are what the generator writes: regenerated into a
// fresh folder, both decode to the same pictures and samples as the files under data/movie, and
// those show the colour bars, the moving block and the tone.
#include "IntroMedia.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "TempFolder.h"
#include "platform/video/TheoraReader.h"
#include "platform/video/YCbCr.h"

namespace {

// One decoded movie: its picture header and every accepted frame, converted for comparison.
struct Movie {
  platform::TheoraPicture picture;
  std::vector<std::vector<uint32_t>> frames;  // ARGB
};

Movie Decode(const std::string& path) {
  Movie movie;
  platform::TheoraReader::OpenResult result;
  std::unique_ptr<platform::TheoraReader> reader = platform::TheoraReader::Open(path, &result);
  // EXPECT rather than ASSERT, since this helper returns a value; an unopenable file yields no
  // frames, so the caller's frame count check fails.
  EXPECT_NE(nullptr, reader) << path;
  if (!reader) return movie;
  movie.picture = reader->Picture();
  std::vector<uint32_t> packed;
  // Decodes until the reader reports End; a Rejected packet gives no picture and is skipped, so
  // frames holds only pictures actually decoded.
  for (platform::TheoraReader::Packet packet; (packet = reader->DecodeNext(&packed)) != platform::TheoraReader::Packet::End;) {
    if (packet == platform::TheoraReader::Packet::Rejected) continue;
    std::vector<uint32_t> argb(packed.size());
    // The output stride is the picture width, so rows are packed with no padding.
    platform::ConvertPicture(packed.data(), movie.picture.width, movie.picture.height, argb.data(), movie.picture.width);
    movie.frames.push_back(argb);
  }
  return movie;
}

std::vector<float> Samples(const std::string& path, SF_INFO* info) {
  *info = SF_INFO{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, info);
  EXPECT_NE(nullptr, file) << path << ": " << sf_strerror(nullptr);
  if (!file) return {};
  // Sized for every frame the header promises, then shrunk to what sf_readf_float actually read,
  // so a short read shows up as a short vector.
  std::vector<float> samples(size_t(info->frames * info->channels));
  samples.resize(size_t(sf_readf_float(file, samples.data(), info->frames) * info->channels));
  sf_close(file);
  return samples;
}

::testing::AssertionResult Near(uint32_t expected, uint32_t pixel) {
  // Compares the low three bytes (blue, green, red) and ignores alpha; a tolerance of 8 per
  // channel absorbs lossy coding.
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int(expected >> shift & 0xFF) - int(pixel >> shift & 0xFF)) > 8)
      return ::testing::AssertionFailure() << std::hex << pixel << " instead of " << expected;
  return ::testing::AssertionSuccess();
}

// VELA_SOURCE_DIR comes from the build, so the files checked are the ones in the source tree.
const std::string kCommitted = std::string(VELA_SOURCE_DIR) + "/data/movie/";

TEST(IntroMediaTest, TheCommittedMovieIsTheGeneratorsColourBarsWithAMovingBlock) {
  testsupport::TempFolder folder;
  ASSERT_TRUE(introgen::WriteIntroMovie(folder / "intro.ogv"));
  const Movie fresh = Decode(folder / "intro.ogv");
  const Movie committed = Decode(kCommitted + "intro.ogv");
  ASSERT_EQ(size_t(introgen::kFrames), committed.frames.size());
  EXPECT_EQ(introgen::kWidth, committed.picture.width);
  EXPECT_EQ(introgen::kHeight, committed.picture.height);
  EXPECT_EQ(uint32_t(introgen::kFramesPerSecond), committed.picture.fpsNumerator / committed.picture.fpsDenominator);
  // Exact equality between fresh and committed frames: both go through the same decoder, so any
  // difference means the committed file is stale.
  EXPECT_TRUE(fresh.frames == committed.frames) << "regenerate with tools/moviegen";

  for (int frame : {0, 36, 47}) {
    const std::vector<uint32_t>& pixels = committed.frames[size_t(frame)];
    // Each bar is sampled at row 40, ten pixels into its 20 pixel span; bar 2, for example, is
    // read at x 50.
    for (int bar = 0; bar < introgen::kBarCount; ++bar)
      EXPECT_TRUE(Near(introgen::BarColor(bar), pixels[size_t(40 * introgen::kWidth + bar * 20 + 10)]))
          << "frame " << frame << " bar " << bar;
    // Row 104 at two positions that move with the frame: frame 36 reads x 116 (36*3+8) and x 114
    // (150-36).
    for (int x : {frame * 3 + 8, 150 - frame})
      EXPECT_TRUE(Near(introgen::PixelColor(frame, x, 104), pixels[size_t(104 * introgen::kWidth + x)]))
          << "frame " << frame << " x " << x;
  }
}

TEST(IntroMediaTest, TheCommittedSoundIsTheGeneratorsTone) {
  testsupport::TempFolder folder;
  ASSERT_TRUE(introgen::WriteIntroSound(folder / "intro.ogg"));
  SF_INFO freshInfo, info;
  const std::vector<float> fresh = Samples(folder / "intro.ogg", &freshInfo);
  const std::vector<float> committed = Samples(kCommitted + "intro.ogg", &info);
  EXPECT_EQ(SF_FORMAT_OGG | SF_FORMAT_VORBIS, info.format);
  EXPECT_EQ(1, info.channels);
  EXPECT_EQ(introgen::kSoundRate, info.samplerate);
  // A mono file's sample count is its frames; seconds times rate must match exactly.
  ASSERT_EQ(size_t(introgen::kSoundSeconds * introgen::kSoundRate), committed.size());
  EXPECT_TRUE(fresh == committed) << "regenerate with tools/moviegen";

  // 440 Hz: 880 sign changes in the middle second.
  int changes = 0;
  // The window runs from half a second to one and a half seconds; starting one past the half keeps
  // i-1 inside it, and a sample of zero counts as non-negative.
  for (size_t i = size_t(info.samplerate / 2) + 1; i < size_t(info.samplerate * 3 / 2); ++i)
    if ((committed[i - 1] < 0) != (committed[i] < 0)) ++changes;
  // A margin of 4 allows for lossy coding and for partial cycles at the window's edges.
  EXPECT_NEAR(880, changes, 4);
}

}  // namespace
