// An entity that is never drawn and acts on its parent: updated by the manager, kept out of the
// render list.
#pragma once

#include "scene/CEntity.h"

namespace OrrinFramework {

class CEffector : public CEntity {
 public:
  CEffector();
  ~CEffector() override;

  bool IsEffector() const override;
};

}  // namespace OrrinFramework
