// PlayerRoster: the players of players.ini, the roster screen with its list and its new-player dialog.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/screen.h"
#include "frontend/menu_item.h"
#include "world/player_profile.h"

namespace trevox {

class WelcomeScreen;

class PlayerRoster : public Screen {
 public:
  // Reads players.ini (rebuildItems) unless told to wait for a later rebuildItems.
  explicit PlayerRoster(bool readNow = true);

  // The store.
  void loadPlayers();
  // Writes the players, a typed name first, to players.ini; 0 when the file was not written (a 31st player).
  int savePlayers();
  void rebuildItems();
  // Removes the current player (listSelection) from players.ini and reads the list back.
  void deleteSelected();
  // The current player's entry takes the finished game's profile and players.ini is written.
  void storeProgress(const PlayerProfile& profile);

  // The screen.
  void Render(RenderDevice& device) override { drawPlayerSelect(&device); }
  void HandleInput(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    playerSelectInput(message, wParam, lParam);
  }
  void drawPlayerSelect(RenderDevice* device);
  void playerSelectInput(uint32_t message, uintptr_t wParam, intptr_t lParam);
  virtual void onKey(int key);
  void hoverItem(int index, bool inDialog);
  void choosePlayer();

  // The entry that opens the dialog, after the players.
  bool isNewPlayerEntry(int index) const;
  int backItem() const { return static_cast<int>(listItems.size()) - 1; }
  // A long roster would run past the title: its entries then scroll, by listOffset, so that the selected
  // one stays between the title bar and "Back"; entries scrolled out are neither drawn nor hit.
  void followSelection();
  MenuItem shownItem(int index) const;  // the entry where it is drawn and hit
  bool itemShown(int index) const;

  int textsTranslated = 0;
  std::vector<MenuItem> listItems;  // one per entry of players, then "Back"
  int listSelection = 0;            // also names the current player for the rest of the front end
  float listOffset = 0;             // how far the entries are scrolled down (up when negative)
  int dialogOpen = 0;
  int dialogSelection = 2;          // 1 "OK", 2 "Cancel"
  std::vector<MenuItem> dialogItems;  // name field, "OK", "Cancel"
  std::string typedName;
  std::vector<PlayerProfile> players;  // the stored players, then the "New Player" entry
  WelcomeScreen* welcome = nullptr;    // takes the chosen player's difficulty

 private:
  // Writes players (without the "New Player" entry), with newName in front when given.
  int writePlayers(const std::string* newName);
  void dialogInput(uint32_t message, int key, int x, int y);

  bool storedDamaged_ = false;
  // The players as last changed when players.ini could not take them: shown and written again at the next change.
  std::optional<std::vector<PlayerProfile>> unsaved_;  // players.ini held a record we could not read: it is kept when replaced
};

}  // namespace trevox
