// How far each player has come in an own mission, kept in the mission's record file beside the saves.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace trevox {

constexpr int kProgressEntries = 64;
constexpr size_t kProgressEntrySize = 36;  // a zero-terminated name of at most 31 characters, then a count
constexpr size_t kProgressDataSize = kProgressEntries * kProgressEntrySize;
constexpr const char* kProgressSection = "PROGRESS";
constexpr const char* kProgressKey = "Data";

struct ProgressEntry {
  char name[32] = {};
  uint32_t reached = 0;  // how many levels, in file order, the player may start; 0 for an empty entry
};
using ProgressEntries = std::array<ProgressEntry, kProgressEntries>;

ProgressEntries DecodeProgress(const uint8_t bytes[kProgressDataSize]);
void EncodeProgress(const ProgressEntries& entries, uint8_t bytes[kProgressDataSize]);

// The levels a player may start: at least the first.
int ReachedLevels(const ProgressEntries& entries, const std::string& player);
// Raises the player's count to `reached` (never lowers it). A new player takes a free entry or, with none
// left, the first one, whose player has gone longest without being added.
void RaiseReached(ProgressEntries& entries, const std::string& player, int reached);

// The file holding a mission's progress and high scores: "<state folder>/missionrecords/<key>.ini".
std::string MissionRecordFile(const std::string& key);

// Read from and written to the record file; a missing or damaged record reads as no progress (and is logged
// when damaged). Saving creates the folder, keeps a damaged value beside the new one and writes atomically.
ProgressEntries LoadProgress(const std::string& recordFile);
bool SaveProgress(const std::string& recordFile, const ProgressEntries& entries);

}  // namespace trevox
