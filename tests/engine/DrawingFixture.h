// An engine on fake services, started, with helpers for tests of the drawing helpers: the quads a
// piece of drawing code submitted, textures with a real image size, and log searches.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"

class DrawingFixture : public EngineFixture {
 protected:
  void SetUp() override;

  // Runs the drawing inside one scene; the vertices of every quad drawn, in order.
  std::vector<velaQuadVertex> Drawn(const std::function<void()>& draw);
  // The state of the last draw call of the last Drawn.
  const platform::RecordingGraphicsDevice::Draw& LastDraw() const { return graphics->draws.back(); }
  // A white image file, and a texture made from one in memory, so it knows its image size.
  static std::string WhiteBmp(int width, int height);
  velaTexture ImageTexture(int width, int height);
  bool Logged(const std::string& text) const;
};
