// HighScoreTable: the ten best scores of each difficulty in scores.ini, a finished game's entry, and their screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/screen.h"
#include "frontend/menu_item.h"
#include "frontend/score_store.h"

namespace trevox {

class PlayerRoster;
class WelcomeScreen;

class HighScoreTable : public Screen {
 public:
  HighScoreTable();

  // Reads scores.ini; on failure the table is empty and false is returned.
  bool loadHighScores();
  void saveHighScores();
  // At start-up: a missing table is written at once so scores.ini exists; a damaged one is kept on disk
  // until the next result replaces it.
  void loadAtStart();
  // The finished game's result: the player's progress goes to the roster, a score that beats one of the
  // ten of its difficulty enters there and shows the tables, any other returns to the main menu.
  void recordResult();

  void Render(RenderDevice& device) override { drawHighScores(&device); }
  void HandleInput(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    highScoresInput(message, wParam, lParam);
  }
  void drawHighScores(RenderDevice* device);
  void highScoresInput(uint32_t message, uintptr_t wParam, intptr_t lParam);
  // Row r (0-9) of difficulty d as drawn: rank, name, a dot leader and the score in 40 characters.
  std::string rowText(int d, int r) const;
  // Whether row r of difficulty d is the newest entry, drawn in the highlighted font.
  bool rowMarked(int d, int r) const;
  // The row Return plays: the newest entry's when it has a game, else the best row that has one; -1 for none.
  int rowToWatch(int d) const;

  const HighScoreEntry* ranks(int difficulty) const { return &entries[difficulty * kRanks]; }

  // An own mission keeps a table of its own in its record file: a result of one is entered there, and the
  // screen shows that table until it is left; then scores.ini's table is back.
  void showOwnTable(const std::string& recordFile, const std::string& title);
  void showMainTable();
  const std::string& ownTitle() const { return ownTitle_; }

  HighScoreEntries entries;
  int lastRank = -1;  // rank of the newest entry; 10 when the last result entered none
  int closeHovered = 0;
  MenuItem closeItem;
  // The recorded games behind the entries, when the run keeps them: whether row r of difficulty d has one,
  // and playing it (back to this screen). Rows with a game are marked; a click or Return on one plays it.
  std::function<bool(int d, int r)> rowHasGame;
  std::function<void(int d, int r)> watchRow;
  // The text of tab i (0 easy, 1 normal, 2 hard) in the current language.
  static std::string tabText(int i);
  PlayerRoster* roster = nullptr;    // stores the player's progress
  WelcomeScreen* welcome = nullptr;  // its difficulty buttons are the tables' tabs, its choice the one shown

 private:
  bool storedDamaged_ = false;
  std::string storeFile_ = kScoresFile;
  std::string ownTitle_;  // empty while the table is scores.ini's
  HighScoreEntries mainEntries_;
  bool mainDamaged_ = false;
  int mainLastRank_ = -1;
};


}  // namespace trevox
