// Ogg Theora movies made inside the tests with the Theora encoder, optionally with a Vorbis track
// interleaved in the same file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct Ycc {
  uint8_t y, cb, cr;
};

// One picture: a colour per quarter (top-left, top-right, bottom-left, bottom-right).
struct MoviePicture {
  Ycc quarters[4];
  int duplicates = 0;  // empty packets that repeat it
};

MoviePicture Solid(Ycc colour, int duplicates = 0);

struct MovieSpec {
  int frameWidth = 64;  // multiples of 16
  int frameHeight = 48;
  int pictureX = 0;
  int pictureY = 0;
  int pictureWidth = 64;
  int pictureHeight = 48;
  int pixelFormat = 0;  // TH_PF_420, TH_PF_422 or TH_PF_444
  uint32_t fpsNumerator = 10;
  uint32_t fpsDenominator = 1;
  Ycc border{16, 128, 128};  // the frame outside the picture
  std::vector<MoviePicture> pictures;
  bool vorbisTrack = false;  // a second, sound stream in the same file
};

// A picture of width x height at (x, y) inside a frame of frameWidth x frameHeight.
MovieSpec FramedPicture(int frameWidth, int frameHeight, int x, int y, int width, int height, int pixelFormat);

// Eight solid frames at 10 per second, 64 x 48; colour k is Colours()[k].
MovieSpec ColourMovie();
const std::vector<Ycc>& Colours();

bool WriteMovie(const std::string& path, const MovieSpec& spec);

}  // namespace testsupport
