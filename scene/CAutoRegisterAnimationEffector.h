// An extended effector that hands itself to the entity manager when made and can attach itself
// to an entity found by its dotted full name.
#pragma once

#include <string>

#include "scene/CAnimationEffectorEx.h"

namespace Tamberin {

class CAutoRegisterAnimationEffector : public CAnimationEffectorEx {
 public:
  CAutoRegisterAnimationEffector();
  ~CAutoRegisterAnimationEffector() override;

  using CEntity::AttachTo;
  // An unknown name leaves the effector where it was, with a warning.
  void AttachTo(const std::string& name);
};

CAutoRegisterAnimationEffector* CreateAnimationEffector();

}  // namespace Tamberin
