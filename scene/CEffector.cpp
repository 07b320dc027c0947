/*
 * Makes effectors active but invisible, which keeps them out of the render list.
 */
#include "scene/CEffector.h"

namespace OrrinFramework {

CEffector::CEffector() {
  SetActive(true);
  SetVisible(false);
}

CEffector::~CEffector() = default;

bool CEffector::IsEffector() const { return true; }

}  // namespace OrrinFramework
