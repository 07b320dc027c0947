// A sound decoded while it plays: a few buffers queued on the source, refilled by the device's
// audio thread as the source finishes them. Looping decodes on from the first frame into the same
// buffer, so the loop point has no gap. When the thread falls behind and the source runs dry, the
// next refill starts it again.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/OpenAlOutput.h"
#include "platform/audio/StreamSource.h"

namespace platform {

class OpenAlStream final : public OpenAlOutput {
 public:
  // Null when the device cannot take it.
  static std::shared_ptr<OpenAlStream> Open(std::shared_ptr<OpenAlDevice> device,
                                            std::shared_ptr<StreamSource> source);
  ~OpenAlStream() override;

  void play() override;
  void stop() override;
  bool isPlaying() override;
  void reset() override;
  void setRepeat(bool repeat) override;
  int getLength() override;
  int getSampleRate() override { return rate_; }
  int getPosition() override;
  void SetPosition(int frame) override;

  // Moves the source with `move`, which gives the frame it landed on, under the device's Lock.
  // What was queued is dropped so the new place is heard at once; a playing stream plays on there.
  void Jump(const std::function<int64_t(StreamSource&)>& move);
  // The source's mark of the buffer being heard, or of where it starts when nothing is queued;
  // -1 once it has played to its end.
  int64_t HeardMark();

  // The audio thread's pass, under the device's Lock.
  void Refill();

 private:
  struct Queued {
    ALuint buffer;
    int64_t start;  // the source frame the buffer begins with
    int64_t frames;
    int64_t mark;  // the source's mark at its start
  };

  OpenAlStream(std::shared_ptr<OpenAlDevice> device, std::shared_ptr<StreamSource> source);
  bool CreateBuffers();

  // All of these run under the device's Lock.
  bool Ended() const;
  // The queued buffer being heard and how far into it; null when none is.
  const Queued* Heard(int64_t* into) const;
  void Rewind(const std::function<int64_t(StreamSource&)>& move);
  void UnqueueFinished();
  void QueueFreeBuffers();
  bool FillBuffer(ALuint buffer, Queued* queued);

  std::shared_ptr<StreamSource> source_;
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
