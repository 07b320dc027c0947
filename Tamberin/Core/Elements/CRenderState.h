// One entry of the render context's state stack: four values, all 0 when made.
#pragma once

namespace Tamberin {

class CRenderState {
 public:
  virtual ~CRenderState() = default;

  float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Tamberin
