// A sound decoded whole into one buffer: the source plays, pauses, loops and seeks it by itself.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/OpenAlOutput.h"
#include "platform/audio/SampleSource.h"

namespace platform {

class OpenAlSound final : public OpenAlOutput {
 public:
  // Decodes `source` from its first frame; null when the device cannot take it.
  static OutputStreamPtr Open(std::shared_ptr<OpenAlDevice> device, SampleSource& source);
  ~OpenAlSound() override;

  void play() override;
  void reset() override;
  void setRepeat(bool repeat) override;
  int getLength() override;
  int getPosition() override;

 private:
  explicit OpenAlSound(std::shared_ptr<OpenAlDevice> device);
  bool Load(const std::vector<float>& stereo, int rate);

  ALuint buffer_ = 0;
  int frames_ = 0;
};

}  // namespace platform
