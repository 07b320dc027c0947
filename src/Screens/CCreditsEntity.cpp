/*
 * Scrolls and draws the credits column. Update moves the offset by speed times frame time and
 * snaps it back to the start offset once it drops below the wrap bound. Render reads that offset
 * every frame. On its first call Render builds the resource pen; each call saves the shared font's
 * scale and colour, clips, draws the logos and sections shifted by the offset, and then restores
 * the font.
 */
#include "src/Screens/CCreditsEntity.h"

#include <algorithm>
#include <cstdint>

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Text/CStringTable.h"
#include "scene/AlphaByte.h"
#include "scene/TruncInt32.h"
#include "src/Screens/CResourceCreditsPen.h"

namespace Tamberin {

namespace {

struct Section {
  const char* heading;
  int names;
};

// Headings are string-table keys. The name counts, 57 in all, give how many numbered placeholder
// lines follow each heading.
constexpr Section kSections[] = {
    {"PRODUCERS", 3},   {"PROJECTS_MANAGER", 1},        {"SCENARIO", 2},
    {"GAME_DESIGN", 1}, {"HEAD_OF_PROGRAMMING_DEPT", 1}, {"PROJECT_LEAD_PROGRAMMER", 1},
    {"PROGRAMMING", 10}, {"MINIGAME_SCRIPTING", 3},     {"ART_DIRECTOR", 1},
    {"LEAD_ARTIST", 1}, {"ARTISTS", 20},                {"QUALITY_ASSURANCE", 2},
    {"MUSIC_N_SOUND_FX", 1}, {"COMPOSER", 1},           {"SPECIAL_THANKS_TO", 9},
};

// AlphaByte's result goes into the top byte, and the lower three bytes are all set.
uint32_t White(float alpha) { return OrrinFramework::AlphaByte(alpha) << 24 | 0x00FFFFFFu; }

std::string Localised(const char* key) { return CStringTable::Instance().GetString(key); }

}  // namespace

CCreditsEntity::CCreditsEntity(const std::string& name, float clipX, float clipY, float clipWidth,
                               float clipHeight, float wrapBound, float startOffset, float speed)
    : offset_(startOffset),
      wrapBound_(wrapBound),
      startOffset_(startOffset),
      clipX_(clipX),
      clipY_(clipY),
      clipWidth_(clipWidth),
      clipHeight_(clipHeight),
      speed_(speed) {
  SetName(name);
}

CCreditsEntity::~CCreditsEntity() = default;

void CCreditsEntity::Update(float dt) {
  offset_ += speed_ * dt;
  // With the default speed -40, a start of 0 and a bound of -2000, the offset reaches -2000 after
  // 50 s and is reset on the first frame that takes it below.
  if (wrapBound_ > offset_) offset_ = startOffset_;
}

void CCreditsEntity::Render() {
  OrrinFramework::CEngine* engine = GetEngine();
  if (!pen_) pen_ = std::make_unique<CResourceCreditsPen>(kFontName, engine ? engine->GetResourceCatalog() : nullptr);
  // Returning here also skips the clip rectangle, so without a font nothing is drawn or changed.
  if (!pen_->HasFont()) return;
  CCreditsPen& pen = *pen_;
  const float x = GetScrX(), y = GetScrY(), opacity = GetScrOpacity();
  const float scale = std::max(GetScrScaleX(), GetScrScaleY());
  // Saved so the end of Render can put the shared font back as other users left it.
  const float fontScale = pen.GetScale();
  const uint32_t fontColor = pen.GetColor();
  pen.SetScale(scale);
  VELA* vela = engine ? engine->GetVela() : nullptr;
  if (vela) {
    using OrrinFramework::TruncInt32;
    vela->Gfx_SetClipRect(TruncInt32(clipX_), TruncInt32(clipY_), TruncInt32(clipWidth_), TruncInt32(clipHeight_));
  }
  const uint32_t headingColor = White(opacity * 255.0f);
  // Names are a little dimmer than headings: at full opacity, 230 against 255.
  const uint32_t nameColor = White(opacity * 230.0f);

  pen.DrawSprite("WendmarkLogoMini", x, y - 400.0f + offset_ - 20.0f, 0.8f, headingColor);
  pen.DrawSprite("GameLogoCredits", x, y - 400.0f + offset_ + 120.0f, 1.0f, headingColor);

  // The column starts from the screen x, so moving the entity sideways moves the text up or down.
  float line = x - 300.0f + offset_ + 120.0f;
  int number = 0;
  for (const Section& section : kSections) {
    pen.SetColor(headingColor);
    pen.DrawText(x, line, Localised(section.heading));
    // Each section goes heading, then 15 down, then 35 before every name, then 90 after. A
    // three-name section starting at L has names at L+50, L+85 and L+120, and the next heading at
    // L+210.
    line += 15.0f;
    pen.SetColor(nameColor);
    for (int i = 0; i < section.names; ++i) {
      line += 35.0f;
      pen.DrawText(x, line, "Team member " + std::to_string(++number));
    }
    line += 90.0f;
  }
  pen.SetScale(0.75f * scale);
  pen.SetColor(headingColor);
  pen.DrawText(x, line, Localised("COPYRIGHT"));
  line += 15.0f;
  pen.SetColor(nameColor);
  pen.SetScale(scale);
  line += 90.0f;
  pen.SetColor(headingColor);
  pen.DrawText(x, line, Localised("THE_END"));
  pen.SetColor(nameColor);

  if (vela) vela->Gfx_SetClipRect(0, 0, 0, 0);
  pen.SetColor(fontColor);
  pen.SetScale(fontScale);
}

CCreditsEntity* CreateCreditsEntity(OrrinFramework::CEntity* parent, float x, float y, float z, float clipX,
                                    float clipY, float clipWidth, float clipHeight, float wrapBound,
                                    float startOffset) {
  auto* credits = new CCreditsEntity("Credits", clipX, clipY, clipWidth, clipHeight, wrapBound, startOffset,
                                     CCreditsEntity::kDefaultSpeed);
  credits->AttachTo(parent);
  credits->SetScrXY(x, y);
  credits->SetZ(z);
  return credits;
}

}  // namespace Tamberin
