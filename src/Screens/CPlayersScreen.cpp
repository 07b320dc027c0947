/*
 * Pages the player profiles through a list box. selectedIndex_ counts from the start of the
 * manager's list, while the list box counts from firstRow_. TakeSelection converts list box rows
 * to list indices before each frame and each scroll. Fill rebuilds the rows from firstRow_ and
 * puts the selection back. ReloadData moves the selection to the current player and clamps the
 * page.
 */
#include "src/Screens/CPlayersScreen.h"

#include <algorithm>
#include <vector>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "gui/CListboxEntity.h"
#include "scene/EntityManager.h"
#include "src/Base/GameManager/CGameManager.h"

namespace Tamberin {

namespace {

constexpr uint32_t kSelectionColor = 0x96B4AD92;

}  // namespace

CPlayersScreen::CPlayersScreen(const std::string& name) : CScreenEx(name) {
  // The screen itself is the list box's listener.
  auto* listbox = new OrrinFramework::CListboxEntity("PL", static_cast<CListboxListener*>(this));
  listbox->SetXY(512.0f, 380.0f);
  listbox->AttachTo(this);
  listbox->SetZ(1.0f);
  listbox->SetSize(400.0f, 250.0f);
  listbox->SetFont("Main");
  listbox->SetSelectionColor(kSelectionColor);
  if (OrrinFramework::EntityManager* manager = GetManager()) manager->Add(listbox);
  listbox_.Reset(listbox);
  ReloadData();
}

CPlayersScreen::~CPlayersScreen() = default;

void CPlayersScreen::Update(float dt) {
  TakeSelection();
  CScreenEx::Update(dt);
}

void CPlayersScreen::TakeSelection() {
  OrrinFramework::CListboxEntity* listbox = listbox_.Get();
  if (!listbox || listbox->GetSelectedIndex() < 0) return;
  // With firstRow_ 5 and row 2 selected, selectedIndex_ becomes 7.
  selectedIndex_ = firstRow_ + listbox->GetSelectedIndex();
  if (const OrrinFramework::ListboxItem* item = listbox->GetSelectedItem()) selectedPlayer_ = item->text;
}

void CPlayersScreen::Fill() {
  OrrinFramework::CListboxEntity* listbox = listbox_.Get();
  if (!listbox) return;
  listbox->Clear();
  // A copy: nothing here changes the list, but the manager's own may change under a script.
  const std::vector<SPlayer*> players = CGameManager::GetInstance()->GetPlayers();
  // Rows run from firstRow_ through firstRow_ + kPageRows, cut at the end of the list; a negative
  // firstRow_ starts at 0.
  for (int k = std::max(firstRow_, 0); k < int(players.size()) && k <= firstRow_ + kPageRows; ++k)
    listbox->AddItem(players[k]->name, 0);
  listbox->SetSelectedIndex(selectedIndex_ - firstRow_);
}

void CPlayersScreen::ReloadData() {
  CGameManager* manager = CGameManager::GetInstance();
  const std::vector<SPlayer*>& players = manager->GetPlayers();
  const auto found = std::find(players.begin(), players.end(), manager->GetCurrPlayer());
  // A current player missing from the list leaves the last selection in place.
  if (manager->GetCurrPlayer() && found != players.end()) {
    selectedIndex_ = int(found - players.begin());
    selectedPlayer_ = (*found)->name;
  }
  if (selectedIndex_ < firstRow_) firstRow_ = selectedIndex_;
  if (selectedIndex_ > firstRow_ + kPageRows - 1) firstRow_ = selectedIndex_ - (kPageRows - 1);
  const int count = int(players.size());
  // With 25 players, index 17 selected and the page at the top, firstRow_ becomes 8; with 6
  // players it stays 0.
  if (firstRow_ + kPageRows > count) firstRow_ = std::max(count - kPageRows, 0);
  Fill();
}

void CPlayersScreen::ScrollUp() {
  TakeSelection();
  --firstRow_;
  Fill();
}

void CPlayersScreen::ScrollDown() {
  TakeSelection();
  ++firstRow_;
  Fill();
}

bool CPlayersScreen::ScrollUpEnabled() const {
  // Counts profiles from the manager, not the rows in the list box.
  return CGameManager::GetInstance()->GetProfilesCount() > kPageRows && firstRow_ > 0;
}

bool CPlayersScreen::ScrollDownEnabled() const {
  return firstRow_ + kPageRows < CGameManager::GetInstance()->GetProfilesCount();
}

void CPlayersScreen::PerformOK() { CGameManager::GetInstance()->SetCurrentPlayerByName(selectedPlayer_, false); }

CPlayersScreen* CreatePlayersScreen() {
  CScriptManager::RefuseWhileClosing("CreatePlayersScreen");
  return new CPlayersScreen("");
}

}  // namespace Tamberin
