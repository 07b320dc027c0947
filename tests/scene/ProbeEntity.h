// An entity that writes what happens to it into a shared journal ("update a", "render a",
// "activate a", "deactivate a", "delete a") and, when given a size, draws itself as a solid
// square at its screen position with its screen opacity.
#pragma once

#include <string>
#include <vector>

#include "scene/CEntity.h"

class ProbeEntity : public OrrinFramework::CEntity {
 public:
  ProbeEntity(std::vector<std::string>* journal, const std::string& name, float size = 0.0f, uint32_t color = 0);
  ~ProbeEntity() override;

  void Update(float dt) override;
  void Render() override;
  void Activate() override;
  void Deactivate() override;

  float lastDt = 0.0f;

 private:
  void Note(const std::string& what);

  std::vector<std::string>* journal_;
  float size_;
  uint32_t color_;
};
