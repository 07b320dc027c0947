/*
 * Supplies the factory base's creator, which makes no object, and the degrees-to-radians
 * conversion: 90 gives about 1.5707964.
 */
#include "Tamberin/Core/App/CFactoryBase.h"

namespace Tamberin {

CGameObjectBase* CFactoryBase::CreateGameObject(const std::string&, CAnimation*, float, float, float, float, float,
                                                float) {
  return nullptr;
}

float FactoryRadians(float degrees) { return float(double(degrees) * double(3.1415927f) / 180.0); }

}  // namespace Tamberin
