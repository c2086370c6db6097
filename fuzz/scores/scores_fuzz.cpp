// Arbitrary scores.ini contents, and arbitrary record bytes, read and entered into as the high-score table does.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/ini_document.h"
#include "core/settings.h"
#include "frontend/score_store.h"

using namespace trevox;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Decodes the bytes, requires the rows to survive an encode and decode, then enters the score into
// each difficulty's block of kRanks rows. The rows may come in any order, so the checks ask only
// for what holds without sorting.
void CheckTable(const uint8_t bytes[kScoresDataSize], uint32_t score, const char* name) {
  HighScoreEntries entries = DecodeHighScores(bytes);
  // Each name must end inside its own array, because the strcmp below reads up to the NUL.
  for (const HighScoreEntry& e : entries) Check(strnlen(e.name, sizeof e.name) < sizeof e.name);
  uint8_t again[kScoresDataSize];
  EncodeHighScores(entries, again);
  HighScoreEntries back = DecodeHighScores(again);
  for (size_t i = 0; i < entries.size(); ++i)
    Check(std::strcmp(back[i].name, entries[i].name) == 0 && back[i].score == entries[i].score);

  // A result entered into each table, as recordResult does, even into a hand-made table out of order.
  for (int d = 0; d < kDifficulties; ++d) {
    HighScoreEntry* ranks = &entries[d * kRanks];
    HighScoreEntry before[kRanks];
    std::memcpy(before, ranks, sizeof before);
    int rank = ScoreRank(ranks, score);
    Check(rank >= 0 && rank <= kRanks);
    // A tie goes below the rows already there: 300 entered into 500, 300, 100 must get rank 2. A
    // rank of kRanks means no place, and nothing is inserted.
    for (int r = 0; r < rank; ++r) Check(score <= ranks[r].score);
    if (rank < kRanks) {
      Check(score > ranks[rank].score);
      InsertScore(ranks, rank, name, score);
      // The name can have up to 40 characters, so only the first 31 are compared.
      Check(ranks[rank].score == score && std::strncmp(ranks[rank].name, name, 31) == 0);
      for (int r = 0; r < rank; ++r) Check(std::memcmp(&ranks[r], &before[r], sizeof before[r]) == 0);
      // Lower rows move down by one and the old last row drops out.
      for (int r = rank + 1; r < kRanks; ++r) Check(std::memcmp(&ranks[r], &before[r - 1], sizeof before[r]) == 0);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // The last bytes name the score and the player to enter.
  uint32_t score = 0;
  // An input shorter than four bytes fills only part of score; the rest stays zero.
  std::memcpy(&score, data + (size >= 4 ? size - 4 : 0), std::min<size_t>(size, 4));
  std::string name(text.substr(0, std::min<size_t>(size, 40)));
  name = name.substr(0, name.find('\0'));

  IniDocument doc = IniDocument::Parse(text);
  uint8_t bytes[kScoresDataSize];
  if (const std::string* value = doc.find(kScoresSection, kScoresKey)) {
    if (DecodeRecord(*value, bytes, sizeof bytes)) CheckTable(bytes, score, name.c_str());
  }
  // Cleared first, since a short input overwrites only the front of the buffer.
  std::memset(bytes, 0, sizeof bytes);
  std::memcpy(bytes, data, std::min(size, sizeof bytes));
  CheckTable(bytes, score, name.c_str());
  return 0;
}
