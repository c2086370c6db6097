// The high-score table's store and the hand-over of a finished game's result.
#include "frontend/high_score_table.h"

#include <filesystem>

#include "app/screen_state.h"
#include "core/app_log.h"
#include "frontend/player_roster.h"
#include "frontend/stored_record.h"
#include "platform/folder_search.h"
#include "world/game_world.h"

namespace trevox {

// Keeps the high scores in memory, loads and saves them as a checked record, and enters a finished
// game's score. One set of members serves both the main table and an own mission's table:
// showOwnTable sets the main one aside and showMainTable brings it back. Loading and saving follow
// storeFile_, so the right table must be in place before either is called.
HighScoreTable::HighScoreTable() : closeItem(MakeMenuItem(0.5f, 0.897f, 0.23f, 0.06f)) {}

bool HighScoreTable::loadHighScores() {
  uint8_t bytes[kScoresDataSize] = {};
  StoredRecord found = ReadStoredRecord(storeFile_.c_str(), kScoresSection, kScoresKey, bytes, sizeof bytes);
  storedDamaged_ = found == StoredRecord::Damaged;
  if (found != StoredRecord::Read) {
    entries = HighScoreEntries{};
    if (storedDamaged_)
      LogString(storeFile_ + ": the high scores are damaged (wrong length or check sum); the tables start empty, "
                "and the file is kept as it is until the next result");
    return false;
  }
  entries = DecodeHighScores(bytes);
  return true;
}

void HighScoreTable::saveHighScores() {
  uint8_t bytes[kScoresDataSize];
  EncodeHighScores(entries, bytes);
  // An own mission's record file may lie in a folder that does not exist yet.
  if (!ownTitle_.empty()) MakeFolders(std::filesystem::path(storeFile_).parent_path().string());
  if (WriteStoredRecord(storeFile_.c_str(), kScoresSection, kScoresKey, bytes, sizeof bytes, storedDamaged_))
    storedDamaged_ = false;
  else
    LogString(storeFile_ + ": the high scores could not be written");
}

void HighScoreTable::loadAtStart() {
  // A missing record is written out as empty tables, but a damaged one is left untouched here.
  if (!loadHighScores() && !storedDamaged_) saveHighScores();
}

void HighScoreTable::recordResult() {
  GameWorld* world = GetWorld();
  if (!world) {
    SetScreen(MainMenu);
    return;
  }
  OwnMissionPlay* own = world->ownMission;
  // Must come before the ranking, so that the score is compared with and saved to the mission's
  // table.
  if (own) showOwnTable(own->recordFile(), own->title());
  const PlayerProfile& player = world->player;
  // A negative score would wrap to a huge unsigned value and take first place, so it counts as 0.
  uint32_t score = world->score > 0 ? static_cast<uint32_t>(world->score) : 0;
  int rank = kRanks;
  // Only the three difficulties have tables; a profile holds no other once the roster has read it.
  if (player.difficulty >= 0 && player.difficulty < kDifficulties) {
    HighScoreEntry* table = &entries[player.difficulty * kRanks];
    rank = ScoreRank(table, score);
    if (rank < kRanks) InsertScore(table, rank, player.name.c_str(), score);
  }
  lastRank = rank;
  SetScreen(rank < kRanks ? HighScores : MainMenu);
  if (roster) roster->storeProgress(player);
  saveHighScores();
  if (own) {
    LogFormat(0, "Mission %s: the score %u takes rank %d of its table", own->title().c_str(), score, rank + 1);
    world->endOwnMission();
    // A ranked result leaves the mission's table in place for the HighScores screen.
    if (rank >= kRanks) showMainTable();
  }
}

void HighScoreTable::showOwnTable(const std::string& recordFile, const std::string& title) {
  // Only the main table is set aside; a second own table in a row must not overwrite that copy.
  if (ownTitle_.empty()) {
    mainEntries_ = entries;
    mainDamaged_ = storedDamaged_;
    mainLastRank_ = lastRank;
  }
  storeFile_ = recordFile;
  ownTitle_ = title.empty() ? "?" : title;
  loadHighScores();
}

void HighScoreTable::showMainTable() {
  if (ownTitle_.empty()) return;
  entries = mainEntries_;
  storedDamaged_ = mainDamaged_;
  lastRank = mainLastRank_;
  storeFile_ = kScoresFile;
  ownTitle_.clear();
}

}  // namespace trevox
