// PlayerRoster: the players of players.ini, the roster screen with its list and its new-player dialog.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/screen.h"
#include "frontend/letter_grid.h"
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
  // The language changed: "New Player" and "Back" are looked up again at the next draw.
  void retranslate();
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
  int newPlayerItem() const { return backItem() - 1; }
  // A long roster would run past the title: its stored players then scroll, by listOffset, so that the
  // selected one stays between the title bar and "New Player", which stays put above "Back" as "Back" does;
  // entries scrolled out are neither drawn nor hit. The mouse scrolls with the wheel and the two arrows.
  void followSelection();
  bool listScrolls() const;
  // Scrolls by whole entries (down when positive); a selected player scrolled out of view gives the selection
  // to the nearest one still shown.
  void scrollList(int entries);
  MenuItem shownItem(int index) const;  // the entry where it is drawn and hit
  bool itemShown(int index) const;
  // The arrows that scroll a long roster, and whether each has anything to scroll to.
  static MenuItem scrollArrow(bool down);
  bool canScroll(bool down) const;
  // The line shown under the name field after a character was refused; empty when none is shown.
  const std::string& dialogNote() const { return noteKey_; }

  int textsTranslated = 0;
  std::vector<MenuItem> listItems;  // one per entry of players, then "Back"
  int listSelection = 0;            // also names the current player for the rest of the front end
  float listOffset = 0;             // how far the entries are scrolled down (up when negative)
  int dialogOpen = 0;
  int dialogSelection = 2;          // 1 "OK", 2 "Cancel"
  std::vector<MenuItem> dialogItems;  // name field, "OK", "Cancel"
  std::string typedName;
  // Over the dialog while a name is typed without a keyboard: opened by Enter or a click on the name field.
  LetterGrid letterGrid;
  int gridOpen = 0;
  std::vector<PlayerProfile> players;  // the stored players, then the "New Player" entry
  WelcomeScreen* welcome = nullptr;    // takes the chosen player's difficulty

 private:
  // Writes players (without the "New Player" entry), with newName in front when given.
  int writePlayers(const std::string* newName);
  void dialogInput(uint32_t message, int key, int x, int y);
  void typeCharacter(char32_t c);
  void gridInput(uint32_t message, int key, int x, int y);
  void openDialog();
  void closeDialog();
  void clampOffset();
  float scrollBottom() const;  // the lowest place of a scrolled player

  std::string noteKey_;  // language key of the note shown in the dialog
  double noteUntil_ = 0;

  bool storedDamaged_ = false;
  // The players as last changed when players.ini could not take them: shown and written again at the next change.
  std::optional<std::vector<PlayerProfile>> unsaved_;  // players.ini held a record we could not read: it is kept when replaced
};

}  // namespace trevox
