// Encoding and decoding players.ini's records.
#include "frontend/player_store.h"

#include <algorithm>
#include <cstring>


namespace trevox {
namespace {

// Converts between player profiles and fixed-size records: the name in the first 32 bytes, then
// difficulty, mission and stage as little-endian 32-bit numbers at offsets 32, 36 and 40. Encoding
// fills the records from the front and zeroes the rest, and decoding takes the first empty name as
// the end of the list. A change to the layout has to be made in both directions.
int32_t ReadInt32(const uint8_t* at) {
  uint32_t v = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
               static_cast<uint32_t>(at[3]) << 24;
  return static_cast<int32_t>(v);
}

// Lowest byte first: 258 is written as 2, 1, 0, 0.
void WriteInt32(uint8_t* at, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The caller picks the fallback; corrected may be null when no count is wanted.
int InRange(int value, int low, int high, int fallback, int* corrected) {
  if (value >= low && value <= high) return value;
  if (corrected) ++*corrected;
  return fallback;
}

}  // namespace

std::vector<PlayerProfile> DecodePlayers(const uint8_t bytes[kPlayersDataSize], int* corrected) {
  std::vector<PlayerProfile> players;
  for (int i = 0; i < kMaxPlayers; ++i) {
    const uint8_t* record = bytes + i * kPlayerRecordSize;
    const char* name = reinterpret_cast<const char*>(record);
    if (name[0] == '\0') break;
    PlayerProfile p;
    // A name that fills all 32 bytes has no terminating zero, so its length is bounded here.
    p.name.assign(name, strnlen(name, 32));
    // A bad difficulty becomes 1, whichever side it lies on.
    p.difficulty = InRange(ReadInt32(record + 32), 0, 2, 1, corrected);
    int mission = ReadInt32(record + 36);
    // Goes to the nearer end: 0 becomes 1, and 7 becomes 3.
    p.reachedMission = InRange(mission, 1, 3, mission < 1 ? 1 : 3, corrected);
    // Stage 4 is what finishing the last level of a mission leaves behind.
    int stage = ReadInt32(record + 40);
    p.reachedStage = InRange(stage, 1, 4, stage < 1 ? 1 : 4, corrected);
    players.push_back(std::move(p));
  }
  return players;
}

bool EncodePlayers(const std::vector<PlayerProfile>& players, uint8_t bytes[kPlayersDataSize]) {
  if (players.size() > static_cast<size_t>(kMaxPlayers)) return false;
  std::memset(bytes, 0, kPlayersDataSize);
  for (size_t i = 0; i < players.size(); ++i) {
    uint8_t* record = bytes + i * kPlayerRecordSize;
    const PlayerProfile& p = players[i];
    // Longer names are cut; shorter ones are ended by the zeros set above.
    std::memcpy(record, p.name.data(), std::min(p.name.size(), kStoredNameLength));
    WriteInt32(record + 32, p.difficulty);
    WriteInt32(record + 36, p.reachedMission);
    WriteInt32(record + 40, p.reachedStage);
  }
  return true;
}

}  // namespace trevox
