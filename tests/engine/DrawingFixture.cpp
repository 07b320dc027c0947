/*
 * Starts a windowed engine on the fake services, and turns what the recording device captured
 * during one scene into quad vertices. Drawn clears the record first, so its result and LastDraw
 * cover only that scene.
 */
#include "DrawingFixture.h"

#include <cstring>

#include "engine/Images/velaBmpFile.h"

void DrawingFixture::SetUp() {
  EngineFixture::SetUp();
  vela->State_SetBool(velaBool_Windowed, true);
  Initiate();
}

std::vector<velaQuadVertex> DrawingFixture::Drawn(const std::function<void()>& draw) {
  graphics->ClearRecord();
  EXPECT_TRUE(vela->Gfx_BeginScene(0));
  draw();
  vela->Gfx_FinishScene();
  std::vector<velaQuadVertex> vertices;
  for (const auto& call : graphics->draws) {
    // Other kinds of draw call are skipped; each quads call holds raw bytes, which are copied back
    // as whole vertices and appended in call order.
    if (call.kind != "quads") continue;
    const size_t count = call.vertices.size() / sizeof(velaQuadVertex);
    const size_t first = vertices.size();
    vertices.resize(first + count);
    std::memcpy(&vertices[first], call.vertices.data(), count * sizeof(velaQuadVertex));
  }
  return vertices;
}

std::string DrawingFixture::WhiteBmp(int width, int height) {
  const std::vector<uint8_t> bmp =
      velaEncodeBmp(std::vector<uint32_t>(size_t(width) * size_t(height), 0xFFFFFFFF), width, height);
  return std::string(bmp.begin(), bmp.end());
}

velaTexture DrawingFixture::ImageTexture(int width, int height) {
  const std::string bmp = WhiteBmp(width, height);
  // The bitmap is loaded from memory, so the texture carries the image's own size.
  const velaTexture texture = vela->Texture_FromFile(bmp.data(), uint32_t(bmp.size()), false);
  EXPECT_NE(0u, texture) << vela->System_GetLastError();
  return texture;
}

bool DrawingFixture::Logged(const std::string& text) const {
  for (const std::string& line : LogLines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}
