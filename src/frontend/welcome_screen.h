// WelcomeScreen: the chosen player's greeting, the difficulty, the nine mission episodes and the player's deletion.
#pragma once

#include <cstdint>
#include <vector>

#include "app/screen.h"
#include "frontend/menu_item.h"
#include "frontend/own_missions_row.h"

namespace trevox {

class PlayerRoster;

class WelcomeScreen : public Screen {
 public:
  enum Button { kEasy = 0, kNormal = 1, kHard = 2, kDeletePlayer = 3, kBack = 4 };

  WelcomeScreen();

  void Render(RenderDevice& device) override { drawWelcome(&device); }
  void HandleInput(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    welcomeInput(message, wParam, lParam);
  }
  void drawWelcome(RenderDevice* device);
  void welcomeInput(uint32_t message, uintptr_t wParam, intptr_t lParam);
  virtual void onKey(int key);
  void hoverWelcome(int index, bool inGrid);
  // The language changed: the button texts are looked up again at the next draw.
  void retranslate();
  // The language key of button i ("Easy", "Normal", "Hard", "Delete player", "Back").
  static const char* buttonKey(int index);
  // Whether the current player may start episode e (0-2) of mission m (0-2).
  bool isUnlocked(int m, int e) const;

  int textsTranslated = 0;
  std::vector<MenuItem> buttons;  // "Easy", "Normal", "Hard", "Delete player", "Back"
  int buttonCursor = 1;           // 0-2 is also the chosen difficulty
  int focus = 0;                  // 0 the buttons, 1 the episode grid
  int selectedLocked = 0;
  int confirmOpen = 0;
  int missionSelection = 0;  // 3 x mission + episode, from 0
  int buttonHover = -1;
  std::vector<MenuItem> missionItems;
  int confirmSelection = 1;  // 0 "OK", 1 "Cancel"
  std::vector<MenuItem> confirmItems;
  PlayerRoster* roster = nullptr;  // deletes the current player
  // The player's own missions follow the nine episodes: selection 9 is the first of them.
  static constexpr int kFirstOwnMission = 9;
  OwnMissionsRow ownMissions;

 private:
  void drawButtons(RenderDevice* device);
  void drawEpisodes(RenderDevice* device);
  void drawConfirmation(RenderDevice* device);
  void activate();
  bool ownMissionsRead_ = false;  // read again at each entry to the screen
};

}  // namespace trevox
