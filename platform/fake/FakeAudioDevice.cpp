#include "platform/fake/FakeAudioDevice.h"

#include <algorithm>
#include <climits>

namespace platform {

OutputStreamPtr FakeAudioDevice::openSound(const SampleSourcePtr& source, bool streaming) {
  if (!source) return nullptr;
  const int length = static_cast<int>(std::min<int64_t>(source->getLength(), INT_MAX));
  opened_.push_back(std::make_shared<FakeOutputStream>(length, streaming));
  return opened_.back();
}

}  // namespace platform
