// The scripts' animation entity: takes its animation from the engine's resource catalog by name
// and forwards the animation's own controls. Without an animation the controls do nothing.
#pragma once

#include <string>

#include "scene/CAnimEntity.h"

namespace Tamberin {

class CAnimExEntity : public OrrinFramework::CAnimEntity {
 public:
  CAnimExEntity();
  ~CAnimExEntity() override;

  // Shares the catalog's animation of that name; a name the catalog lacks keeps the current one,
  // with a warning.
  void SetAnimRef(const std::string& name);
  void SetHotSpot(float x, float y);
  void Play();
  void SetFrame(int frame);
  void SetFlip(bool x, bool y, bool hotSpot);
  void SetPosXY(float x, float y) { SetXY(x, y); }
  void SetScaleXY(float x, float y);
  void SetPosZ(float z) { SetZ(z); }
  // A colour string, into the animation's corners and the drawing colour; the restore colour stays.
  void SetColor(const std::string& color);
  void SetBlendMode(int mode);
  void SetMode(int mode);
};

// Registered with the entity manager, without an animation yet.
CAnimExEntity* CreateAnimationEntity();

}  // namespace Tamberin
