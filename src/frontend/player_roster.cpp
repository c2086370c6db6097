// The roster's store: players.ini read into the list, written back on every change, the list items rebuilt.
#include "frontend/player_roster.h"

#include <cstring>

#include "core/app_log.h"
#include "frontend/player_store.h"
#include "frontend/stored_record.h"

namespace trevox {
namespace {

// Keeps the player list in step with players.ini and builds the menu items from it. The list holds
// the stored profiles and then one "New Player" entry, which loadPlayers appends and writePlayers
// leaves out. Adding, deleting and storing progress all rewrite the whole record. When a write
// fails, the encoded list stays in unsaved_, and loadPlayers takes that instead of the file until
// a write succeeds.
constexpr const char* kNewPlayer = "New Player";
// Must equal the constant of the same name in player_select_screen.cpp, or scrollList no longer
// moves by whole rows.
constexpr float kListStep = 0.0533333f;

PlayerProfile NewPlayerEntry(const std::string& name) {
  PlayerProfile p;
  p.name = name;
  p.difficulty = 1;
  p.reachedMission = 1;
  p.reachedStage = 1;
  return p;
}

}  // namespace

PlayerRoster::PlayerRoster(bool readNow) {
  if (readNow) rebuildItems();
}

// "Back" has the index players.size(), so the upper bound rejects it.
bool PlayerRoster::isNewPlayerEntry(int index) const {
  return index >= 0 && index < static_cast<int>(players.size()) && players[index].name == kNewPlayer;
}

void PlayerRoster::loadPlayers() {
  players.clear();
  // What could not be saved stays what the roster shows; the file behind it is older.
  if (unsaved_) {
    players = *unsaved_;
    players.push_back(NewPlayerEntry(kNewPlayer));
    return;
  }
  uint8_t bytes[kPlayersDataSize] = {};
  StoredRecord found = ReadStoredRecord(kPlayersFile, kPlayersSection, kPlayersKey, bytes, sizeof bytes);
  storedDamaged_ = found == StoredRecord::Damaged;
  if (storedDamaged_) {
    Log("players.ini: the player records are damaged (wrong length or check sum); no players are listed, "
        "and the file is kept as it is until a player is added");
  } else if (found == StoredRecord::Read) {
    int corrected = 0;
    players = DecodePlayers(bytes, &corrected);
    if (corrected > 0)
      LogFormat(0, "players.ini: %d stored values were out of range and are read as their nearest valid value",
                corrected);
  }
  // Added whatever the read gave, so writePlayers can always drop the last entry after a load.
  players.push_back(NewPlayerEntry(kNewPlayer));
}

int PlayerRoster::writePlayers(const std::string* newName) {
  std::vector<PlayerProfile> stored;
  if (newName) stored.push_back(NewPlayerEntry(newName->substr(0, kStoredNameLength)));
  // With A, B, "New Player" in the list and C typed, C, A, B are stored. An empty list has no last
  // entry to step back over.
  stored.insert(stored.end(), players.begin(), players.end() - (players.empty() ? 0 : 1));
  uint8_t bytes[kPlayersDataSize];
  if (!EncodePlayers(stored, bytes)) {
    LogFormat(0, "players.ini: the roster holds %d players already; \"%s\" was not added", kMaxPlayers,
              newName ? newName->c_str() : "");
    return 0;
  }
  if (!WriteStoredRecord(kPlayersFile, kPlayersSection, kPlayersKey, bytes, sizeof bytes, storedDamaged_)) {
    Log("players.ini: the players could not be written; they are kept for the next save");
    // Decoded from the bytes just encoded, so the list shows what a reading of the file would have
    // given.
    unsaved_ = DecodePlayers(bytes);
    return 0;
  }
  unsaved_.reset();
  storedDamaged_ = false;
  return 1;
}

int PlayerRoster::savePlayers() {
  if (typedName.empty()) return writePlayers(nullptr);
  std::string name = std::move(typedName);
  // A moved-from string has no certain content; clearing it makes the next dialog start blank.
  typedName.clear();
  return writePlayers(&name);
}

void PlayerRoster::rebuildItems() {
  listItems.clear();
  dialogItems.clear();
  dialogItems.push_back(MakeMenuItem(0.45f, 0.53f, 0.15f, 0.07f, ""));
  dialogItems.push_back(MakeMenuItem(0.4f, 0.69f, 0.15f, 0.07f, "OK"));
  dialogItems.push_back(MakeMenuItem(0.6f, 0.69f, 0.15f, 0.07f, "Cancel"));
  loadPlayers();
  int n = static_cast<int>(players.size());
  for (int i = 0; i < n; ++i) {
    // The integer half centres the rows: five entries run from about 0.393 to 0.607. With 31 the
    // first lies at -0.3, and followSelection scrolls it into view.
    float y = 0.5f - static_cast<float>(n / 2) * kListStep + static_cast<float>(i) * kListStep;
    listItems.push_back(MakeMenuItem(0.5f, y, 0.15f, 0.0583333f, players[i].name.c_str()));
  }
  listItems.push_back(MakeMenuItem(0.5f, 0.897f, 0.15f, 0.07f, "Back"));
  listSelection = 0;
  listOffset = 0;
  followSelection();
  textsTranslated = 0;
}

// Drawing replaces the item texts with their translations, so the lookup keys must be put back
// before the next draw can translate them again.
void PlayerRoster::retranslate() {
  for (size_t i = 0; i < players.size() && i < listItems.size(); ++i) copyItemText(&listItems[i], players[i].name.c_str());
  if (!listItems.empty()) copyItemText(&listItems.back(), "Back");
  textsTranslated = 0;
}

void PlayerRoster::deleteSelected() {
  // Only a stored player can be deleted: neither the "New Player" entry nor "Back".
  if (listSelection < 0 || listSelection + 1 >= static_cast<int>(players.size())) {
    LogFormat(0, "players.ini: no stored player is selected (entry %d); nothing was deleted", listSelection);
    return;
  }
  players.erase(players.begin() + listSelection);
  listSelection = 0;
  // Must come before rebuildItems, which reloads the list and would otherwise bring the erased
  // player back.
  writePlayers(nullptr);
  rebuildItems();
}

void PlayerRoster::storeProgress(const PlayerProfile& profile) {
  // A game started without choosing a player (the guest, or --play) has no entry of its own; writing its
  // profile over whichever entry is selected would lose that player's progress.
  if (listSelection < 0 || listSelection + 1 >= static_cast<int>(players.size()) ||
      players[listSelection].name != profile.name) {
    LogFormat(0, "players.ini: \"%s\" is not the selected stored player; the progress is not stored",
              profile.name.c_str());
    return;
  }
  players[listSelection] = profile;
  // The name is unchanged, so the list items still fit and need no rebuild.
  writePlayers(nullptr);
}

}  // namespace trevox
