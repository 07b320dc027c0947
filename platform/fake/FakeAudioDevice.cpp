/*
 * Turns each source into a fake stream of its length and rate, kept in opening order; a null
 * source opens nothing.
 */
#include "platform/fake/FakeAudioDevice.h"

#include <algorithm>
#include <climits>

namespace platform {

OutputStreamPtr FakeAudioDevice::openSound(const SampleSourcePtr& source, bool streaming) {
  if (!source) return nullptr;
  // Lengths past INT_MAX are capped to fit the stream's int.
  const int length = static_cast<int>(std::min<int64_t>(source->getLength(), INT_MAX));
  int channels = 0, rate = 0;
  source->getFormat(channels, rate);
  opened_.push_back(std::make_shared<FakeOutputStream>(length, streaming, rate));
  return opened_.back();
}

}  // namespace platform
