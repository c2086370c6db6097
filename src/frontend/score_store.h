// scores.ini's stored form: ten entries of a name and a score for each of the three difficulties.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace trevox {

constexpr int kDifficulties = 3;
constexpr int kRanks = 10;
constexpr size_t kScoreEntrySize = 36;
constexpr size_t kScoresDataSize = kDifficulties * kRanks * kScoreEntrySize;  // 1080
constexpr const char* kScoresFile = "scores.ini";
constexpr const char* kScoresSection = "HIGH SCORES";
constexpr const char* kScoresKey = "Data";

struct HighScoreEntry {
  char name[32] = {};  // zero-terminated, at most 31 characters
  uint32_t score = 0;
};

// Entry index = difficulty x 10 + rank; rank 0 is the best.
using HighScoreEntries = std::array<HighScoreEntry, kDifficulties * kRanks>;

// A stored name of 32 characters without its terminator keeps its first 31.
HighScoreEntries DecodeHighScores(const uint8_t bytes[kScoresDataSize]);
void EncodeHighScores(const HighScoreEntries& entries, uint8_t bytes[kScoresDataSize]);

// The best rank of one difficulty's ten entries that score beats strictly; 10 when it beats none.
int ScoreRank(const HighScoreEntry* ranks, uint32_t score);
// Puts name and score at rank (0-9), moving the entries from there one down and dropping the tenth.
void InsertScore(HighScoreEntry* ranks, int rank, const char* name, uint32_t score);

}  // namespace trevox
