// A sound held whole in a buffer: the source plays, pauses, loops and seeks it by itself. Several
// sounds may share one buffer.
#pragma once

#include <memory>

#include "platform/audio/OpenAlBuffer.h"
#include "platform/audio/OpenAlOutput.h"
#include "platform/audio/SampleSource.h"

namespace platform {

class OpenAlSound final : public OpenAlOutput {
 public:
  // Decodes `source` from its first frame into a buffer of its own; null when the device cannot
  // take it.
  static std::shared_ptr<OpenAlSound> Open(std::shared_ptr<OpenAlDevice> device, SampleSource& source);
  // A sound of a buffer decoded on the same device; null when the device has no source left.
  static std::shared_ptr<OpenAlSound> Open(std::shared_ptr<OpenAlDevice> device, std::shared_ptr<OpenAlBuffer> buffer);
  ~OpenAlSound() override;

  void play() override;
  void reset() override;
  void setRepeat(bool repeat) override;
  int getLength() override;
  int getSampleRate() override;
  int getPosition() override;
  void SetPosition(int frame) override;

 private:
  OpenAlSound(std::shared_ptr<OpenAlDevice> device, std::shared_ptr<OpenAlBuffer> buffer);

  std::shared_ptr<OpenAlBuffer> buffer_;
};

}  // namespace platform
