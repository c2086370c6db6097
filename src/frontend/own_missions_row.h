// The player's own missions on the welcome screen: a row under the episode grid and a panel to pick a level.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/menu_item.h"
#include "missions/own_mission.h"
#include "missions/own_mission_game.h"
#include "platform/render_device.h"

namespace trevox {

class OwnMissionsRow {
 public:
  static constexpr int kVisible = 3;  // tiles in the row; more missions scroll it
  static constexpr int kColumns = 8, kRows = 4;  // level buttons in the panel; more levels scroll it

  // Reads the mission files of the folders again (the welcome screen does so each time it is entered).
  void refresh(const std::vector<std::string>& folders, const std::string& player);
  int count() const { return static_cast<int>(missions_.size()); }
  const OwnMission& mission(int i) const { return missions_[i]; }
  int unlocked(int i) const { return i >= 0 && i < count() ? unlocked_[i] : 0; }

  // The row with mission `selected` framed (-1: none).
  void drawRow(RenderDevice* device, int selected);
  // The mission whose tile holds the client point; -1 for none.
  int tileAt(int x, int y) const;

  // Opens the level panel of a playable mission with its newest open level selected; false for another.
  bool open(int i);
  bool isOpen() const { return open_ >= 0; }
  void close() { open_ = -1; }
  void drawPanel(RenderDevice* device);
  // Keys, mouse moves and clicks while the panel is open; Return on an open level starts it at `difficulty`.
  void panelInput(uint32_t message, uintptr_t wParam, intptr_t lParam, int difficulty);
  int panelSelection() const { return pick_; }

 private:
  MenuItem tile(int slot) const;
  MenuItem levelButton(int position) const;
  void select(int position);
  void start(int difficulty);

  std::vector<OwnMission> missions_;
  std::vector<int> unlocked_;
  int first_ = 0;  // first mission shown in the row
  int open_ = -1;  // the mission whose panel is open
  int pick_ = 0;   // selected level position in the panel
  int firstRow_ = 0;
  std::unique_ptr<OwnMissionGame> game_;  // the game started last: the world plays it until its result
};

}  // namespace trevox
