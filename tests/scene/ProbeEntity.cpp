/*
 * Each probe method appends its verb and the entity's name to the journal pointer given at
 * construction, skipped when that pointer is null; Render also draws a size-by-size quad at the
 * screen position when size is positive, with the colour's alpha byte scaled by the screen
 * opacity.
 */
#include "ProbeEntity.h"

#include "engine/Interface/velaEngineRef.h"

ProbeEntity::ProbeEntity(std::vector<std::string>* journal, const std::string& name, float size, uint32_t color)
    : journal_(journal), size_(size), color_(color) {
  SetName(name);
}

ProbeEntity::~ProbeEntity() { Note("delete"); }

void ProbeEntity::Update(float dt) {
  lastDt = dt;
  Note("update");
}

void ProbeEntity::Render() {
  Note("render");
  if (size_ <= 0.0f) return;
  velaTexturedQuad quad;
  const float x = GetScrX();
  const float y = GetScrY();
  const float xs[4] = {x, x + size_, x + size_, x};
  const float ys[4] = {y, y, y + size_, y + size_};
  // Example: alpha 0xFF at screen opacity 0.5 gives 127.5, truncated to 127 when converted back to
  // an integer.
  const uint32_t alpha = uint32_t(float(color_ >> 24) * GetScrOpacity());
  for (int i = 0; i < 4; ++i) {
    quad.v[i].x = xs[i];
    quad.v[i].y = ys[i];
    quad.v[i].z = 0.5f;
    quad.v[i].col = (alpha << 24) | (color_ & 0xFFFFFF);
  }
  velaEngineRef()->Gfx_DrawQuad(&quad);
}

void ProbeEntity::Activate() { Note("activate"); }
void ProbeEntity::Deactivate() { Note("deactivate"); }

void ProbeEntity::Note(const std::string& what) {
  if (journal_) journal_->push_back(what + " " + GetName());
}
