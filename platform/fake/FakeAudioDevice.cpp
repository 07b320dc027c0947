#include "platform/fake/FakeAudioDevice.h"

#include <algorithm>
#include <climits>

#include "platform/fake/FakeOutputStream.h"

namespace platform {

OutputStreamPtr FakeAudioDevice::openSound(const SampleSourcePtr& source, bool streaming) {
  if (!source) return nullptr;
  const int length = static_cast<int>(std::min<int64_t>(source->getLength(), INT_MAX));
  return std::make_shared<FakeOutputStream>(length, streaming);
}

}  // namespace platform
