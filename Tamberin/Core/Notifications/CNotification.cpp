/*
 * Heap-allocates notifications through the private constructor, for the centre to post.
 */
#include "Tamberin/Core/Notifications/CNotification.h"

namespace Tamberin {

CNotification* CNotification::Create(const std::string& name, CRefCounter* object) {
  return new CNotification(name, object);
}

}  // namespace Tamberin
