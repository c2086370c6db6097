// players.ini's stored form: 30 records of 44 bytes, each a name, a difficulty and the reached mission and stage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/player_profile.h"

namespace trevox {

constexpr int kMaxPlayers = 30;
constexpr size_t kPlayerRecordSize = 44;
constexpr size_t kPlayersDataSize = kMaxPlayers * kPlayerRecordSize;  // 1320
constexpr size_t kStoredNameLength = 31;                              // and its terminator, in a 32-byte field
constexpr const char* kPlayersFile = "players.ini";
constexpr const char* kPlayersSection = "PLAYERS";
constexpr const char* kPlayersKey = "Data";

// The profiles from the first record to the first empty name. Values no game writes (a difficulty other
// than 0-2, a mission outside 1-3, a stage outside 1-4) are put in range, and each one counted in *corrected.
std::vector<PlayerProfile> DecodePlayers(const uint8_t bytes[kPlayersDataSize], int* corrected = nullptr);
// The profiles in order, names cut to 31 characters, the rest of the record zero; false (bytes untouched)
// when there are more than 30.
bool EncodePlayers(const std::vector<PlayerProfile>& players, uint8_t bytes[kPlayersDataSize]);

}  // namespace trevox
