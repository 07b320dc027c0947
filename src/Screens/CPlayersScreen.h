// The profile chooser: a list box with the names of the player profiles, a page of ten rows at a
// time, scrolled by the script's own buttons; confirming makes the chosen profile current. The
// selection is read from the list box at the start of each frame.
#pragma once

#include <string>

#include "gui/CScreenEx.h"
#include "src/Screens/WatchedEntity.h"

namespace OrrinFramework {
class CListboxEntity;
}

namespace Tamberin {

class CPlayersScreen : public CScreenEx {
 public:
  static constexpr int kPageRows = 10;

  explicit CPlayersScreen(const std::string& name);
  ~CPlayersScreen() override;

  // Takes the list box's selection, then runs the screen.
  void Update(float dt) override;

  // Rebuilds the list around the current player.
  void ReloadData();
  // One row either way; the range is the script's to check first.
  void ScrollUp();
  void ScrollDown();
  bool ScrollUpEnabled() const;
  bool ScrollDownEnabled() const;
  const std::string& GetSelectedPlayer() const { return selectedPlayer_; }
  // Makes the selected profile current, without a warning.
  void PerformOK();

  OrrinFramework::CListboxEntity* GetListbox() const { return listbox_.Get(); }
  int GetFirstRow() const { return firstRow_; }

 private:
  void TakeSelection();
  void Fill();

  WatchedEntity<OrrinFramework::CListboxEntity> listbox_;
  std::string selectedPlayer_;
  int firstRow_ = 0;
  int selectedIndex_ = 0;
};

// With the empty name. Refused while Lua closes (the screen would outlive its scripts).
CPlayersScreen* CreatePlayersScreen();

}  // namespace Tamberin
