/*
 * Wraps the resource manager's font and the catalog's sprites for the credits. Every font call
 * checks the font first and does nothing without it; the getters then answer scale 1 and colour
 * 0xFFFFFFFF.
 */
#include "src/Screens/CResourceCreditsPen.h"

#include "Tamberin/Core/Log/CGameLog.h"
#include "engine/Drawing/velaFont.h"
#include "engine/Drawing/velaSprite.h"
#include "engine/Resources/velaResourceCatalog.h"

namespace Tamberin {

namespace {

// The alignment code handed to the font's DrawText.
constexpr int kCentred = 2;

}  // namespace

CResourceCreditsPen::CResourceCreditsPen(const std::string& fontName, velaResourceCatalog* catalog)
    : font_(CResourceManager::GetInstance().GetFont(fontName, false)), catalog_(catalog) {
  // Without its font the credits stay blank: the log says why, as for a missing texture.
  if (!font_.Get())
    CGameLog::Instance().Error("CreditsEntity: Specified wrong font file name \"" + fontName + "\" \n" +
                               "fileExists: false\n");
}

velaFont* CResourceCreditsPen::Font() const { return font_.Get(); }

bool CResourceCreditsPen::HasFont() const { return Font() != nullptr; }

float CResourceCreditsPen::GetScale() const { return Font() ? Font()->GetScale() : 1.0f; }

void CResourceCreditsPen::SetScale(float scale) {
  if (velaFont* font = Font()) font->SetScale(scale);
}

uint32_t CResourceCreditsPen::GetColor() const { return Font() ? Font()->GetTextColor() : 0xFFFFFFFF; }

void CResourceCreditsPen::SetColor(uint32_t color) {
  if (velaFont* font = Font()) font->SetTextColor(color);
}

void CResourceCreditsPen::DrawText(float x, float y, const std::string& text) {
  if (velaFont* font = Font()) font->DrawText(x, y, kCentred, text.c_str());
}

void CResourceCreditsPen::DrawSprite(const std::string& name, float x, float y, float scale, uint32_t color) {
  // The sprite is looked up by name on each draw; a null catalog or an unknown name draws nothing.
  velaSprite* sprite = catalog_ ? catalog_->FetchSprite(name.c_str()) : nullptr;
  if (!sprite) return;
  // The colour is written onto the sprite before the draw and left there.
  sprite->SetVertexColor(color);
  sprite->DrawTransformed(x, y, 0.0f, scale);
}

}  // namespace Tamberin
