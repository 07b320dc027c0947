// A sound decoded while it plays: a few buffers queued on the source, refilled by the device's
// audio thread as the source finishes them. Looping decodes on from the first frame into the same
// buffer, so the loop point has no gap. When the thread falls behind and the source runs dry, the
// next refill starts it again.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/audio/OpenAlOutput.h"
#include "platform/audio/SampleSource.h"

namespace platform {

class OpenAlStream final : public OpenAlOutput {
 public:
  // Null when the device cannot take it.
  static std::shared_ptr<OpenAlStream> Open(std::shared_ptr<OpenAlDevice> device, SampleSourcePtr source);
  ~OpenAlStream() override;

  void play() override;
  void stop() override;
  bool isPlaying() override;
  void reset() override;
  void setRepeat(bool repeat) override;
  int getLength() override;
  int getPosition() override;
  void SetPosition(int frame) override;

  // The audio thread's pass, under the device's Lock.
  void Refill();

 private:
  struct Queued {
    ALuint buffer;
    int64_t start;  // the file frame the buffer begins with
    int64_t frames;
  };

  OpenAlStream(std::shared_ptr<OpenAlDevice> device, SampleSourcePtr source);
  bool CreateBuffers();

  // All of these run under the device's Lock.
  bool Ended() const;
  void Rewind(int64_t frame);
  void UnqueueFinished();
  void QueueFreeBuffers();
  bool FillBuffer(ALuint buffer, Queued* queued);

  SampleSourcePtr source_;
  int rate_ = 0;
  std::vector<ALuint> free_;
  std::deque<Queued> queued_;
  std::vector<float> scratch_;
  int64_t decodePosition_ = 0;
  bool repeat_ = false;
  bool decodedToEnd_ = false;  // the last frame is queued and repeat was off
  bool wantPlaying_ = false;   // play was asked for and neither stop nor the end came since
};

}  // namespace platform
