// Movies written by the Theora encoder read back: pictures and their colours, subsampling and
// picture offsets, duplicate frames, a sound track in the same file, rewinding and the files that
// hold no usable stream.
#include "platform/video/TheoraReader.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <sndfile.h>
#include <theora/codec.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "FileBytes.h"
#include "MovieFiles.h"
#include "TempFolder.h"

namespace {

using platform::TheoraReader;
using testsupport::Ycc;
using Packet = TheoraReader::Packet;

// Lossy coding moves a flat colour by a step or two.
::testing::AssertionResult Near(Ycc expected, uint32_t packed) {
  // Pixels come packed as Y in bits 16 to 23, Cb in bits 8 to 15 and Cr in bits 0 to 7, so
  // 0x515AF0 reads as (81, 90, 240); each channel may stray by at most 3.
  const int got[3] = {int(packed >> 16 & 0xFF), int(packed >> 8 & 0xFF), int(packed & 0xFF)};
  const int want[3] = {expected.y, expected.cb, expected.cr};
  for (int i = 0; i < 3; ++i)
    if (std::abs(got[i] - want[i]) > 3)
      return ::testing::AssertionFailure() << "got (" << got[0] << "," << got[1] << "," << got[2] << ") for ("
                                           << want[0] << "," << want[1] << "," << want[2] << ")";
  return ::testing::AssertionSuccess();
}

// The result starts at CantOpen and must agree with the pointer: a reader means Opened, no reader
// means any other result.
std::unique_ptr<TheoraReader> OpenMovie(const std::string& path) {
  TheoraReader::OpenResult result = TheoraReader::OpenResult::CantOpen;
  std::unique_ptr<TheoraReader> reader = TheoraReader::Open(path, &result);
  EXPECT_EQ(reader != nullptr, result == TheoraReader::OpenResult::Opened);
  return reader;
}

TheoraReader::OpenResult OpenResultOf(const std::string& path) {
  // Starting at Opened means an expected CantOpen or NoTheora is seen only if Open writes the
  // result; the reader it returns is dropped at once.
  TheoraReader::OpenResult result = TheoraReader::OpenResult::Opened;
  TheoraReader::Open(path, &result);
  return result;
}

// The packets up to the end, as letters: P picture, D duplicate, R rejected.
std::string Packets(TheoraReader& reader, std::vector<std::vector<uint32_t>>* pictures = nullptr) {
  std::string kinds;
  std::vector<uint32_t> pixels;
  // The cap of 100 letters ends the loop even if the reader never reports End, and the pixel
  // buffer is reused, so only Picture packets copy it out.
  for (Packet packet; (packet = reader.DecodeNext(&pixels)) != Packet::End && kinds.size() < 100;) {
    // Any packet that is neither a picture nor a duplicate counts as rejected.
    kinds += packet == Packet::Picture ? 'P' : packet == Packet::Duplicate ? 'D' : 'R';
    if (packet == Packet::Picture && pictures) pictures->push_back(pixels);
  }
  return kinds;
}

// Movies are written into a temporary folder owned by each test, and Write hands back the full
// path.
class TheoraReaderTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const testsupport::MovieSpec& spec) {
    const std::string path = folder / name;
    EXPECT_TRUE(testsupport::WriteMovie(path, spec));
    return path;
  }

  testsupport::TempFolder folder;
};

TEST_F(TheoraReaderTest, SolidColourFramesComeBackInOrderThenTheEnd) {
  std::unique_ptr<TheoraReader> reader = OpenMovie(Write("colours.ogv", testsupport::ColourMovie()));
  ASSERT_NE(nullptr, reader);
  const platform::TheoraPicture& picture = reader->Picture();
  EXPECT_EQ(64, picture.width);
  EXPECT_EQ(48, picture.height);
  EXPECT_EQ(10u, picture.fpsNumerator);
  EXPECT_EQ(1u, picture.fpsDenominator);

  std::vector<std::vector<uint32_t>> pictures;
  EXPECT_EQ("PPPPPPPP", Packets(*reader, &pictures));
  ASSERT_EQ(8u, pictures.size());
  for (size_t k = 0; k < pictures.size(); ++k) {
    ASSERT_EQ(64u * 48u, pictures[k].size());
    // Every 97th pixel of the 3072 is checked, which is 32 samples per picture; picture k must
    // carry the k-th colour of the movie.
    for (size_t i = 0; i < pictures[k].size(); i += 97) EXPECT_TRUE(Near(testsupport::Colours()[k], pictures[k][i])) << k;
  }
  std::vector<uint32_t> pixels;
  // Reading again after End must not restart or fail.
  EXPECT_EQ(Packet::End, reader->DecodeNext(&pixels)) << "the end stays the end";
}

TEST_F(TheoraReaderTest, PictureCornersAtOffsetsAndEverySubsampling) {
  // The same studio-range red, green, blue and white that the YCbCr tests convert.
  const Ycc quarters[4] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {235, 128, 128}};
  struct Case {
    const char* name;
    int frameWidth, frameHeight, x, y, width, height, format;
  };
  // Each picture of 66 x 50 sits inside an 80 x 64 frame at odd or even offsets (7 + 66 = 73 fits
  // 80), so any pixel read from the frame's border colour instead of the picture shows up at a
  // corner.
  const Case cases[] = {
      {"offset 4:2:0", 80, 64, 7, 5, 66, 50, TH_PF_420},
      {"even offset 4:2:0", 80, 64, 8, 6, 66, 50, TH_PF_420},
      {"offset 4:2:2", 80, 64, 7, 5, 66, 50, TH_PF_422},
      {"4:4:4", 64, 48, 0, 0, 64, 48, TH_PF_444},
      {"offset 4:4:4", 80, 64, 3, 9, 66, 50, TH_PF_444},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MovieSpec spec =
        testsupport::FramedPicture(c.frameWidth, c.frameHeight, c.x, c.y, c.width, c.height, c.format);
    spec.border = {170, 166, 16};
    testsupport::MoviePicture picture;
    for (int q = 0; q < 4; ++q) picture.quarters[q] = quarters[q];
    spec.pictures = {picture};
    std::unique_ptr<TheoraReader> reader = OpenMovie(Write("corners.ogv", spec));
    ASSERT_NE(nullptr, reader);
    EXPECT_EQ(c.x, reader->Picture().x);
    EXPECT_EQ(c.y, reader->Picture().y);
    std::vector<std::vector<uint32_t>> pictures;
    EXPECT_EQ("P", Packets(*reader, &pictures));
    ASSERT_FALSE(pictures.empty());
    const std::vector<uint32_t>& pixels = pictures.back();
    // The reader yields only the picture region, not the whole coded frame.
    ASSERT_EQ(size_t(c.width) * size_t(c.height), pixels.size());
    // For 66 x 50, last is 65 and bottom is 49 * 66 = 3234, so bottom + last = 3299 is the final
    // pixel of 3300.
    const size_t last = size_t(c.width) - 1, bottom = size_t(c.height - 1) * size_t(c.width);
    EXPECT_TRUE(Near(quarters[0], pixels[0]));
    EXPECT_TRUE(Near(quarters[1], pixels[last]));
    EXPECT_TRUE(Near(quarters[2], pixels[bottom]));
    EXPECT_TRUE(Near(quarters[3], pixels[bottom + last]));
  }
}

TEST_F(TheoraReaderTest, DuplicateFramesComeAsTheirOwnPackets) {
  testsupport::MovieSpec spec = testsupport::ColourMovie();
  // Picture 2 gains two repeats and picture 7 one, giving 8 pictures and 3 duplicates in stream
  // order.
  spec.pictures[2].duplicates = 2;
  spec.pictures[7].duplicates = 1;
  std::unique_ptr<TheoraReader> reader = OpenMovie(Write("duplicates.ogv", spec));
  ASSERT_NE(nullptr, reader);
  EXPECT_EQ("PPPDDPPPPPD", Packets(*reader));
}

TEST_F(TheoraReaderTest, AnInterleavedSoundTrackIsDropped) {
  testsupport::MovieSpec spec = testsupport::ColourMovie();
  // A Vorbis stream is multiplexed into the same file; the video packets and their colours must be
  // unchanged by it.
  spec.vorbisTrack = true;
  std::unique_ptr<TheoraReader> reader = OpenMovie(Write("with-sound.ogv", spec));
  ASSERT_NE(nullptr, reader);
  std::vector<std::vector<uint32_t>> pictures;
  EXPECT_EQ("PPPPPPPP", Packets(*reader, &pictures));
  ASSERT_EQ(8u, pictures.size());
  EXPECT_TRUE(Near(testsupport::Colours()[5], pictures[5][0]));
}

TEST_F(TheoraReaderTest, RewindStartsOverAfterTheEnd) {
  std::unique_ptr<TheoraReader> reader = OpenMovie(Write("colours.ogv", testsupport::ColourMovie()));
  ASSERT_NE(nullptr, reader);
  EXPECT_EQ("PPPPPPPP", Packets(*reader));
  reader->Rewind();
  std::vector<std::vector<uint32_t>> pictures;
  // After Rewind the three Theora header packets come through again as rejected packets before the
  // eight pictures.
  EXPECT_EQ("RRRPPPPPPPP", Packets(*reader, &pictures)) << "the three headers, then the frames";
  ASSERT_EQ(8u, pictures.size());
  EXPECT_TRUE(Near(testsupport::Colours()[0], pictures[0][0]));
}

// The movie with one field of its identification header changed.
std::string PatchedHeader(const std::string& movie, void (*patch)(unsigned char* header)) {
  std::string bytes = movie;
  unsigned char* data = reinterpret_cast<unsigned char*>(bytes.data());
  // The first page holds the identification header alone.
  ogg_page page;
  page.header = data;
  // An Ogg page header is 27 fixed bytes plus one lacing byte per segment, whose count is byte 26;
  // the body length is the sum of the lacing bytes.
  page.header_len = 27 + data[26];
  page.body = data + page.header_len;
  page.body_len = 0;
  for (int i = 0; i < data[26]; ++i) page.body_len += data[27 + i];
  patch(page.body);
  // The page checksum is recomputed so the page still passes its integrity check and only the
  // changed field can cause the refusal.
  ogg_page_checksum_set(&page);
  return bytes;
}

TEST_F(TheoraReaderTest, FilesWithoutAUsableTheoraStream) {
  const std::string movie = testsupport::ReadBytes(Write("colours.ogv", testsupport::ColourMovie()));
  // A page header with one lacing byte is 28 bytes long, so the identification packet, type byte
  // 0x80 then "theora", begins at offset 28.
  ASSERT_EQ(0, movie.compare(28, 7, "\x80theora"));
  const std::string sound = folder / "sound.ogg";
  ASSERT_TRUE(testsupport::WriteAudio(sound, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050,
                                      testsupport::Sine(22050, 1, 50, 0.5f)));
  EXPECT_EQ(TheoraReader::OpenResult::NoTheora, OpenResultOf(sound));
  // A file that cannot be opened is told apart from a readable file without a Theora stream.
  EXPECT_EQ(TheoraReader::OpenResult::CantOpen, OpenResultOf(folder / "missing.ogv"));

  struct Case {
    const char* name;
    std::string bytes;
  };
  // Offsets index the identification packet: picture width at 14 to 16, height at 17 to 19,
  // frame-rate numerator at 22 to 25, denominator at 26 to 29, and the two pixel-format bits at 3
  // and 4 of byte 41, where value 1 is reserved.
  const Case cases[] = {
      {"empty", ""},
      {"not ogg", std::string(20000, 'x')},
      {"headers cut off", movie.substr(0, 200)},
      {"reserved pixel format", PatchedHeader(movie, [](unsigned char* h) { h[41] = (h[41] & ~0x18) | 1 << 3; })},
      {"zero frame-rate numerator", PatchedHeader(movie, [](unsigned char* h) { h[22] = h[23] = h[24] = h[25] = 0; })},
      {"zero frame-rate denominator", PatchedHeader(movie, [](unsigned char* h) { h[26] = h[27] = h[28] = h[29] = 0; })},
      {"zero picture width", PatchedHeader(movie, [](unsigned char* h) { h[14] = h[15] = h[16] = 0; })},
      {"zero picture height", PatchedHeader(movie, [](unsigned char* h) { h[17] = h[18] = h[19] = 0; })},
  };
  for (const Case& c : cases) {
    const std::string path = folder / "broken.ogv";
    // Every case overwrites the same file before it is opened.
    testsupport::WriteBytes(path, c.bytes);
    EXPECT_EQ(TheoraReader::OpenResult::NoTheora, OpenResultOf(path)) << c.name;
  }
}

}  // namespace
