// Encoding, decoding and the insertion rule of the high-score entries.
#include "frontend/score_store.h"

#include <cstring>

namespace trevox {

// Converts the high-score table to and from its fixed byte layout and finds a new score's place
// among one difficulty's ten entries. Both directions put the name at offset 0 of an entry and the
// score at 32-35, lowest byte first, so the stored form does not depend on the machine's byte
// order. InsertScore takes the rank that ScoreRank returns and ignores 10, the result for a score
// that beats none.
HighScoreEntries DecodeHighScores(const uint8_t bytes[kScoresDataSize]) {
  HighScoreEntries entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    const uint8_t* at = bytes + i * kScoreEntrySize;
    std::memcpy(entries[i].name, at, 31);
    entries[i].name[31] = '\0';
    entries[i].score = static_cast<uint32_t>(at[32]) | static_cast<uint32_t>(at[33]) << 8 |
                       static_cast<uint32_t>(at[34]) << 16 | static_cast<uint32_t>(at[35]) << 24;
  }
  return entries;
}

void EncodeHighScores(const HighScoreEntries& entries, uint8_t bytes[kScoresDataSize]) {
  std::memset(bytes, 0, kScoresDataSize);
  for (size_t i = 0; i < entries.size(); ++i) {
    uint8_t* at = bytes + i * kScoreEntrySize;
    std::memcpy(at, entries[i].name, strnlen(entries[i].name, 31));
    for (int b = 0; b < 4; ++b) at[32 + b] = static_cast<uint8_t>(entries[i].score >> (8 * b));
  }
}

int ScoreRank(const HighScoreEntry* ranks, uint32_t score) {
  int rank = kRanks;
  // Going from the worst rank to the best leaves the best one beaten; an equal score stays ahead
  // of the new one.
  for (int i = kRanks - 1; i >= 0; --i)
    if (score > ranks[i].score) rank = i;
  return rank;
}

void InsertScore(HighScoreEntry* ranks, int rank, const char* name, uint32_t score) {
  if (rank < 0 || rank >= kRanks) return;
  // Runs from the bottom up so that each entry is copied before it is overwritten.
  for (int j = kRanks - 2; j >= rank; --j) ranks[j + 1] = ranks[j];
  HighScoreEntry entry;
  std::strncpy(entry.name, name ? name : "", 31);
  entry.score = score;
  ranks[rank] = entry;
}

}  // namespace trevox
