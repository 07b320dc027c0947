/*
 * Runs the loading screen's step counter and text. The constructor makes and registers the message
 * text, and OnShow attaches it. Each Update after the fade adds kStep to the counter and mirrors
 * it on the bar until it reaches kFull. It then swaps the message for the pulsing prompt once and
 * waits for a key, which finishes and destroys the screen.
 */
#include "src/Screens/CLoadScreen.h"

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Text/CStringTable.h"
#include "gui/CProgressBar.h"
#include "gui/CTextEntity.h"
#include "scene/CAnimationEffector.h"
#include "scene/EntityManager.h"

namespace Tamberin {

namespace {

constexpr const char* kFont = "data/Font/default.fnt";
constexpr float kTextScale = 0.6f;

// Without a manager the entity is not added anywhere.
void Register(OrrinFramework::CEntity& owner, OrrinFramework::CEntity* entity) {
  if (OrrinFramework::EntityManager* manager = owner.GetManager()) manager->Add(entity);
}

// True when the engine saw a key (mouse buttons included) in this frame.
bool KeyThisFrame(const OrrinFramework::CEntity& entity) {
  OrrinFramework::CEngine* engine = entity.GetEngine();
  return engine && engine->GetVela()->Input_LastKey() != 0;
}

}  // namespace

CLoadScreen::CLoadScreen(const std::string& name) : CScreenEx(name) {
  SetOpacity(1.0f);
  ScreenShow();
  // The constructor's text is replaced by the localised loading message at once.
  auto* text = new OrrinFramework::CTextEntity("Press any key");
  text->SetText(CStringTable::Instance().GetString("LOADING"));
  text->SetFontByName(kFont);
  text->SetScale(kTextScale);
  text->SetXY(512.0f, 698.0f);
  text->SetZ(100.0f);
  Register(*this, text);
  text_.Reset(text);
}

// Passing null destroys any bar the screen still holds.
CLoadScreen::~CLoadScreen() { SetProgressBar(nullptr); }

void CLoadScreen::Update(float dt) {
  // The fade only: unlike the other screens, the load screen does not run its timer.
  CScreenEntity::Update(dt);
  if (IsDestroy()) return;
  if (counter_ < kFull) {
    counter_ += kStep;
    // 870 is a multiple of 5, so the counter lands exactly on kFull after 174 frames; after 87
    // frames the bar shows 435/870, half.
    if (CProgressBar* bar = bar_.Get()) bar->SetProgress(float(counter_) / float(kFull));
    return;
  }
  if (!promptShown_) ShowPrompt();
  if (KeyThisFrame(*this)) {
    Finish();
    Destroy();
  }
}

void CLoadScreen::ShowPrompt() {
  promptShown_ = true;
  OrrinFramework::CTextEntity* text = text_.Get();
  if (!text) return;
  text->SetText(CStringTable::Instance().GetString("PRESS_ANY_KEY"));
  text->SetFontByName(kFont);
  text->SetScale(kTextScale);
  // Swells briefly once a second.
  auto* pulse = new OrrinFramework::CAnimationEffector();
  pulse->AttachTo(text);
  pulse->SetMode(OrrinFramework::CAnimationEffector::kLoop);
  // Pairs of time and scale: steady at 0.95, up to 1.0 at the half, back to 0.95 by 0.75.
  const float keys[][2] = {{0.0f, 0.95f}, {0.25f, 0.95f}, {0.5f, 1.0f}, {0.75f, 0.95f}, {1.0f, 0.95f}};
  for (const auto& key : keys) pulse->SetKey(OrrinFramework::CAnimationEffector::kScale, key[0], key[1]);
  pulse->Play();
  Register(*this, pulse);
}

void CLoadScreen::OnShow() {
  if (OrrinFramework::CTextEntity* text = text_.Get()) text->AttachTo(this);
}

void CLoadScreen::OnFinish() {
  SetProgressBar(nullptr);
  if (OrrinFramework::CTextEntity* text = text_.Get()) text->Destroy();
}

void CLoadScreen::SetProgressBar(CProgressBar* bar) {
  CProgressBar* current = bar_.Get();
  // Setting the bar already held is a no-op, so that bar is not destroyed.
  if (bar == current) return;
  if (current) {
    current->Detach();
    current->Destroy();
  }
  bar_.Reset(bar);
  if (bar) {
    Register(*this, bar);
    bar->AttachTo(this);
  }
}

CLoadScreen* CreateLoadScreen(const std::string& name) { return new CLoadScreen(name); }

}  // namespace Tamberin
