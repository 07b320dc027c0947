// The scrolling credits: two logos, then a fixed column of sections (a localised heading and its
// name lines), a copyright line and a closing line, centred on the entity's screen x, clipped to
// a rectangle and moving steadily; once the column has scrolled past a bound it starts again.
#pragma once

#include <memory>
#include <string>

#include "scene/CAutoRegisterEntity.h"
#include "src/Screens/CCreditsPen.h"

namespace Tamberin {

class CCreditsEntity : public CAutoRegisterEntity {
 public:
  static constexpr const char* kFontName = "data/Font/Birch_Std_40.fnt";
  static constexpr float kDefaultSpeed = -40.0f;

  CCreditsEntity(const std::string& name, float clipX, float clipY, float clipWidth, float clipHeight,
                 float wrapBound, float startOffset, float speed);
  ~CCreditsEntity() override;

  // The offset moves by the speed; below the wrap bound it starts again.
  void Update(float dt) override;
  void Render() override;

  // Pixels per second; negative moves the column up.
  void SetScrollingSpeed(float speed) { speed_ = speed; }
  float GetOffset() const { return offset_; }
  // Replaces the pen on the font and sprites of the resources, which is made at the first frame.
  void SetPen(std::unique_ptr<CCreditsPen> pen) { pen_ = std::move(pen); }

 private:
  float offset_;
  float wrapBound_;
  float startOffset_;
  float clipX_, clipY_, clipWidth_, clipHeight_;
  float speed_;
  std::unique_ptr<CCreditsPen> pen_;
};

// Named "Credits", speed -40, attached to the parent and placed at the screen position.
CCreditsEntity* CreateCreditsEntity(OrrinFramework::CEntity* parent, float x, float y, float z, float clipX,
                                    float clipY, float clipWidth, float clipHeight, float wrapBound,
                                    float startOffset);

}  // namespace Tamberin
