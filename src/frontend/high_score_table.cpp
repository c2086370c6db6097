// The high-score table's store and the hand-over of a finished game's result.
#include "frontend/high_score_table.h"

#include "app/screen_state.h"
#include "core/app_log.h"
#include "frontend/player_roster.h"
#include "frontend/stored_record.h"
#include "world/game_world.h"

namespace trevox {

// Keeps the score tables in memory and in their stored record, and files a finished game's result.
// The tables lie in one flat array, kRanks entries per difficulty. A load notes a damaged record
// in storedDamaged_, which steers the start-up write and is handed to the next save.
HighScoreTable::HighScoreTable() : closeItem(MakeMenuItem(0.5f, 0.897f, 0.23f, 0.06f)) {}

bool HighScoreTable::loadHighScores() {
  uint8_t bytes[kScoresDataSize] = {};
  StoredRecord found = ReadStoredRecord(kScoresFile, kScoresSection, kScoresKey, bytes, sizeof bytes);
  storedDamaged_ = found == StoredRecord::Damaged;
  if (found != StoredRecord::Read) {
    entries = HighScoreEntries{};
    if (storedDamaged_)
      Log("scores.ini: the high scores are damaged (wrong length or check sum); the tables start empty, and "
          "the file is kept as it is until the next result");
    return false;
  }
  entries = DecodeHighScores(bytes);
  return true;
}

void HighScoreTable::saveHighScores() {
  uint8_t bytes[kScoresDataSize];
  EncodeHighScores(entries, bytes);
  // The flag is cleared only by a successful write, so after a failed one the next save still
  // passes it on.
  if (WriteStoredRecord(kScoresFile, kScoresSection, kScoresKey, bytes, sizeof bytes, storedDamaged_))
    storedDamaged_ = false;
  else
    Log("scores.ini: the high scores could not be written");
}

void HighScoreTable::loadAtStart() {
  // The load must come first in this test: it sets the flag read next.
  if (!loadHighScores() && !storedDamaged_) saveHighScores();
}

void HighScoreTable::recordResult() {
  GameWorld* world = GetWorld();
  if (!world) {
    SetScreen(MainMenu);
    return;
  }
  const PlayerProfile& player = world->player;
  // A negative score counts as 0; cast directly it would wrap to a huge one.
  uint32_t score = world->score > 0 ? static_cast<uint32_t>(world->score) : 0;
  int rank = kRanks;
  // Only the three difficulties have tables; a profile holds no other once the roster has read it.
  if (player.difficulty >= 0 && player.difficulty < kDifficulties) {
    // With ten ranks, difficulty 2 starts at entry 20.
    HighScoreEntry* table = &entries[player.difficulty * kRanks];
    rank = ScoreRank(table, score);
    if (rank < kRanks) InsertScore(table, rank, player.name.c_str(), score);
  }
  lastRank = rank;
  SetScreen(rank < kRanks ? HighScores : MainMenu);
  if (roster) roster->storeProgress(player);
  saveHighScores();
}

}  // namespace trevox
