// The first Theora stream of an Ogg file, decoded packet by packet into pictures of packed YCbCr
// pixels (see YCbCr.h). The file is read 8192 bytes at a time; pages of every other logical
// stream, such as a sound track inside the file, are dropped. Damaged or cut-off files end early
// or fail to open; they never read outside the bytes or loop without end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct TheoraPicture {
  int frameWidth = 0;  // the coded frame
  int frameHeight = 0;
  int x = 0;  // the shown picture inside it, from the frame's top-left corner
  int y = 0;
  int width = 0;
  int height = 0;
  uint32_t fpsNumerator = 0;  // both non-zero
  uint32_t fpsDenominator = 0;
};

class TheoraReader {
 public:
  // The largest coded frame, either way.
  static constexpr int kMaxFrameSide = 4096;

  enum class OpenResult { Opened, CantOpen, NoTheora };
  enum class Packet {
    Picture,    // a new picture
    Duplicate,  // the previous picture again
    Rejected,   // no picture (a damaged packet, or a header packet after a rewind)
    End         // the file has no more packets
  };

  // Opens the file and reads the stream's headers. A stream with a reserved pixel format, a zero
  // frame-rate term, fewer frames than one in ten seconds, an empty picture or a frame larger
  // than kMaxFrameSide either way counts as no stream. Only regular files are opened.
  static std::unique_ptr<TheoraReader> Open(const std::string& path, OpenResult* result);
  ~TheoraReader();
  TheoraReader(const TheoraReader&) = delete;
  TheoraReader& operator=(const TheoraReader&) = delete;

  const TheoraPicture& Picture() const { return picture_; }

  // Decodes the next packet; a picture fills `pixels` with width x height packed pixels, row by
  // row, chroma read at the stream's own subsampling.
  Packet DecodeNext(std::vector<uint32_t>* pixels);
  // Back to the start of the file; the stream's header packets then come again as rejected ones.
  void Rewind();

 private:
  struct State;

  explicit TheoraReader(std::unique_ptr<State> state);
  void Pack(std::vector<uint32_t>* pixels) const;

  std::unique_ptr<State> state_;
  TheoraPicture picture_;
};

}  // namespace platform
