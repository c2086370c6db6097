// Arbitrary players.ini contents, and arbitrary record bytes, read as the roster reads them; no file is written.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/ini_document.h"
#include "core/settings.h"
#include "frontend/player_store.h"

using namespace trevox;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// What the roster may list: at most 30 players with names of 1 to 32 characters and every value in range.
void CheckPlayers(const uint8_t bytes[kPlayersDataSize]) {
  int corrected = 0;
  std::vector<PlayerProfile> players = DecodePlayers(bytes, &corrected);
  Check(players.size() <= static_cast<size_t>(kMaxPlayers));
  for (const PlayerProfile& p : players) {
    Check(!p.name.empty() && p.name.size() <= 32 && p.name.find('\0') == std::string::npos);
    Check(p.difficulty >= 0 && p.difficulty <= 2);
    Check(p.reachedMission >= 1 && p.reachedMission <= 3);
    Check(p.reachedStage >= 1 && p.reachedStage <= 4);
  }
  // Written back, the same players read again, with names cut to what the store keeps.
  uint8_t again[kPlayersDataSize];
  Check(EncodePlayers(players, again));
  int correctedAgain = 0;
  std::vector<PlayerProfile> back = DecodePlayers(again, &correctedAgain);
  Check(correctedAgain == 0 && back.size() == players.size());
  for (size_t i = 0; i < back.size(); ++i) {
    Check(back[i].name == players[i].name.substr(0, kStoredNameLength));
    Check(back[i].difficulty == players[i].difficulty && back[i].reachedMission == players[i].reachedMission &&
          back[i].reachedStage == players[i].reachedStage);
  }
  // One more player than the store holds is refused without touching the record.
  if (players.size() == static_cast<size_t>(kMaxPlayers)) {
    players.push_back(players.front());
    uint8_t copy[kPlayersDataSize];
    std::memcpy(copy, again, sizeof copy);
    Check(!EncodePlayers(players, again) && std::memcmp(copy, again, sizeof copy) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  IniDocument doc = IniDocument::Parse(text);
  uint8_t bytes[kPlayersDataSize];
  if (const std::string* value = doc.find(kPlayersSection, kPlayersKey)) {
    if (DecodeRecord(*value, bytes, sizeof bytes)) CheckPlayers(bytes);
  }
  // The record bytes themselves, whatever a valid check sum would have let through.
  std::memset(bytes, 0, sizeof bytes);
  std::memcpy(bytes, data, std::min(size, sizeof bytes));
  CheckPlayers(bytes);
  return 0;
}
