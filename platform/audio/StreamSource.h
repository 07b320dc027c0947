// What a stream decodes while it plays: interleaved stereo float frames at the source's own rate,
// read on from where it is, with seeks by frame. A decoded file ends at its last frame; a tracker
// module ends where it would loop and names its places by order and row.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class StreamSource {
 public:
  virtual ~StreamSource() = default;

  // The source's own channel count and frames per second.
  virtual void getFormat(int& channelCount, int& sampleRate) const = 0;
  // Frames from the start to the end.
  virtual int64_t getLength() const = 0;
  // Decodes up to `frames` frames into `stereo` (2 floats per frame); fewer only at the end.
  virtual size_t readStereo(float* stereo, size_t frames) = 0;
  // To a frame within the length; returns the frame it landed on.
  virtual int64_t seek(int64_t frame) = 0;
  // Where a looping stream carries on after the end, and that frame: the first frame unless the
  // source names another place to loop to.
  virtual int64_t LoopBack() { return seek(0); }
  // The source's own name for where the next frame comes from; -1 when it has none.
  virtual int64_t Mark() const { return -1; }
};

}  // namespace platform
