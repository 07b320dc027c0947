// The maker of the game's scene objects, which the game installs in the application; game screens
// and the play field create their objects through it. The base makes none: the game's factory
// overrides the creating operation with the object class it makes.
#pragma once

#include <string>

namespace Tamberin {

class CAnimation;
class CGameObjectBase;

class CFactoryBase {
 public:
  virtual ~CFactoryBase() = default;

  // The new object takes the animation over; null (the animation left to the caller) when this
  // factory makes no objects. The angle is in radians.
  virtual CGameObjectBase* CreateGameObject(const std::string& name, CAnimation* animation, float x, float y, float z,
                                            float angle, float scaleX, float scaleY);
};

// The creators take degrees from their callers: times pi / 180, pi the single-precision value,
// worked out in double and rounded to float.
float FactoryRadians(float degrees);

}  // namespace Tamberin
