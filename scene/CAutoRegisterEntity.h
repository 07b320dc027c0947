// An entity that hands itself to the entity manager when it is made.
#pragma once

#include "scene/CEntity.h"

namespace Tamberin {

class CAutoRegisterEntity : public OrrinFramework::CEntity {
 public:
  CAutoRegisterEntity();
  ~CAutoRegisterEntity() override;

  // The game screen that made the object, when one did.
  OrrinFramework::CEntity* GetOwner() const { return owner_; }
  void SetOwner(OrrinFramework::CEntity* owner) { owner_ = owner; }

 private:
  OrrinFramework::CEntity* owner_ = nullptr;
};

CAutoRegisterEntity* CreateAutoRegisterEntity();

}  // namespace Tamberin
