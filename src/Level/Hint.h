// The play field's hint entity. Nothing starts it: it stays hidden and paused, and being told its
// target was clicked has no visible effect.
#pragma once

#include "scene/CEntity.h"

namespace Tamberin {

class Hint : public OrrinFramework::CEntity {
 public:
  Hint();
  ~Hint() override;

  void Update(float dt) override;
  void OnTargetClicked();

 private:
  float countdown_ = 0.0f;
};

}  // namespace Tamberin
