// Encoding, decoding and the insertion rule of the high-score entries.
#include "frontend/score_store.h"

#include <cstring>

#include "core/settings.h"

namespace trevox {

// Converts the high-score table to and from its stored bytes, and ranks and inserts new scores.
// Ranking and insertion work on one difficulty's ten entries; ScoreRank's 10 for no place is
// ignored by InsertScore.
static_assert(kScoreEntrySize == kNamedEntrySize, "the entries are the records' named entries");

HighScoreEntries DecodeHighScores(const uint8_t bytes[kScoresDataSize]) {
  HighScoreEntries entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i].score = ReadNamedEntry(bytes + i * kScoreEntrySize, entries[i].name);
  }
  return entries;
}

void EncodeHighScores(const HighScoreEntries& entries, uint8_t bytes[kScoresDataSize]) {
  std::memset(bytes, 0, kScoresDataSize);
  for (size_t i = 0; i < entries.size(); ++i) {
    WriteNamedEntry(bytes + i * kScoreEntrySize, entries[i].name, entries[i].score);
  }
}

int ScoreRank(const HighScoreEntry* ranks, uint32_t score) {
  int rank = kRanks;
  // Going upwards leaves the best rank beaten: against 90, 70, 50 a score of 70 gets rank 2, below
  // its equal.
  for (int i = kRanks - 1; i >= 0; --i)
    if (score > ranks[i].score) rank = i;
  return rank;
}

void InsertScore(HighScoreEntry* ranks, int rank, const char* name, uint32_t score) {
  if (rank < 0 || rank >= kRanks) return;
  // Starts at the bottom so that no entry is overwritten before it is copied.
  for (int j = kRanks - 2; j >= rank; --j) ranks[j + 1] = ranks[j];
  HighScoreEntry entry;
  std::strncpy(entry.name, name ? name : "", 31);
  entry.score = score;
  ranks[rank] = entry;
}

}  // namespace trevox
