// Cut-off and mutated movies: each opens or fails cleanly, and one that opens reads to its end
// and again after a rewind, without a crash, a hang, a read outside its bytes or a sanitizer report.
#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <random>

#include <vector>

#include "ByteMutator.h"
#include "FileBytes.h"
#include "MovieFiles.h"
#include "TempFolder.h"
#include "platform/video/TheoraReader.h"

namespace {

using platform::TheoraReader;

std::vector<std::string> Seeds(const testsupport::TempFolder& folder) {
  testsupport::MovieSpec withSound = testsupport::ColourMovie();
  withSound.vorbisTrack = true;
  withSound.pictures.resize(3);
  testsupport::MovieSpec offset;
  offset.frameWidth = 48;
  offset.frameHeight = 32;
  offset.pictureX = 3;
  offset.pictureY = 5;
  offset.pictureWidth = 40;
  offset.pictureHeight = 22;
  offset.pixelFormat = 3;
  offset.pictures = {testsupport::Solid({81, 90, 240}, 1), testsupport::Solid({145, 54, 34})};
  std::vector<std::string> seeds;
  for (const testsupport::MovieSpec& spec : {testsupport::ColourMovie(), withSound, offset}) {
    const std::string path = folder / "seed.ogv";
    EXPECT_TRUE(testsupport::WriteMovie(path, spec));
    seeds.push_back(testsupport::ReadBytes(path));
  }
  return seeds;
}

// Packets until the end; a reader that never ends fails the test instead of hanging it.
int ReadToEnd(TheoraReader& reader) {
  std::vector<uint32_t> pixels;
  int packets = 0;
  while (reader.DecodeNext(&pixels) != TheoraReader::Packet::End) {
    if (++packets > 10000) {
      ADD_FAILURE() << "no end";
      break;
    }
    if (!pixels.empty()) {
      EXPECT_EQ(size_t(reader.Picture().width) * size_t(reader.Picture().height), pixels.size());
    }
  }
  return packets;
}

// Same-length damage inside page bodies with the page checksums made right again, so the garbage
// reaches the Theora decoder instead of being skipped by the page reader.
std::string DamagedPackets(const std::string& seed, std::mt19937& random) {
  std::string bytes = seed;
  unsigned char* data = reinterpret_cast<unsigned char*>(bytes.data());
  std::vector<ogg_page> pages;
  for (size_t at = 0; at + 27 <= bytes.size();) {
    ogg_page page;
    page.header = data + at;
    page.header_len = 27 + data[at + 26];
    page.body = page.header + page.header_len;
    page.body_len = 0;
    for (int i = 0; i < data[at + 26]; ++i) page.body_len += data[at + 27 + size_t(i)];
    pages.push_back(page);
    at += size_t(page.header_len + page.body_len);
  }
  const int flips = 1 + int(random() % 6);
  for (int i = 0; i < flips; ++i) {
    ogg_page& page = pages[random() % pages.size()];
    if (page.body_len > 0) page.body[random() % size_t(page.body_len)] ^= uint8_t(1 + random() % 255);
  }
  for (ogg_page& page : pages) ogg_page_checksum_set(&page);
  return bytes;
}

TEST(TheoraReaderFuzz, CutAndMutatedMoviesOpenOrFailCleanly) {
  testsupport::TempFolder folder;
  testsupport::ByteMutator mutator(20261214);
  std::mt19937 random(1214);
  const std::string path = folder / "movie.ogv";
  int opened = 0;
  for (const std::string& seed : Seeds(folder)) {
    std::vector<std::string> inputs;
    for (size_t length = 0; length < seed.size(); length += 1 + length / 6) inputs.push_back(seed.substr(0, length));
    for (int i = 0; i < 100; ++i) inputs.push_back(mutator.Mutate(seed));
    for (int i = 0; i < 150; ++i) inputs.push_back(DamagedPackets(seed, random));
    for (const std::string& input : inputs) {
      testsupport::WriteBytes(path, input);
      TheoraReader::OpenResult result;
      std::unique_ptr<TheoraReader> reader = TheoraReader::Open(path, &result);
      if (!reader) continue;
      ++opened;
      ReadToEnd(*reader);
      reader->Rewind();
      ReadToEnd(*reader);
    }
  }
  EXPECT_GT(opened, 150) << "most damaged packets leave a readable stream";
}

}  // namespace
