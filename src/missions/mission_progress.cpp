// Each player's reached level of an own mission: the stored record, its entries and the file it lives in.
#include "missions/mission_progress.h"

#include <cstring>

#include "core/app_log.h"
#include "core/ini_store.h"
#include "core/settings.h"
#include "platform/folder_search.h"
#include "platform/user_folders.h"

namespace trevox {

static_assert(kProgressEntrySize == kNamedEntrySize, "the entries are the records' named entries");
namespace {

std::string RecordFolder() {
  const std::string& state = GetUserFolders().state;
  if (state.empty()) return "missionrecords";
  return state + (state.back() == '/' ? "" : "/") + "missionrecords";
}

}  // namespace

ProgressEntries DecodeProgress(const uint8_t bytes[kProgressDataSize]) {
  ProgressEntries entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i].reached = ReadNamedEntry(bytes + i * kProgressEntrySize, entries[i].name);
    // A nameless entry belongs to nobody, whatever count it holds.
    if (entries[i].name[0] == '\0') entries[i].reached = 0;
  }
  return entries;
}

void EncodeProgress(const ProgressEntries& entries, uint8_t bytes[kProgressDataSize]) {
  std::memset(bytes, 0, kProgressDataSize);
  for (size_t i = 0; i < entries.size(); ++i) {
    WriteNamedEntry(bytes + i * kProgressEntrySize, entries[i].name, entries[i].reached);
  }
}

int ReachedLevels(const ProgressEntries& entries, const std::string& player) {
  std::string name = player.substr(0, 31);
  for (const ProgressEntry& entry : entries) {
    if (entry.name[0] != '\0' && name == entry.name) {
      // More than any file holds means every level; kept below INT_MAX for the callers' arithmetic.
      return entry.reached < 1 ? 1 : static_cast<int>(entry.reached > 1000000 ? 1000000 : entry.reached);
    }
  }
  return 1;
}

void RaiseReached(ProgressEntries& entries, const std::string& player, int reached) {
  // A nameless entry is a free one: a player without a name keeps no progress.
  if (reached < 1 || player.empty() || player[0] == '\0') return;
  std::string name = player.substr(0, 31);
  for (ProgressEntry& entry : entries) {
    if (entry.name[0] != '\0' && name == entry.name) {
      if (static_cast<uint32_t>(reached) > entry.reached) entry.reached = static_cast<uint32_t>(reached);
      return;
    }
  }
  size_t slot = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].name[0] == '\0') {
      slot = i;
      break;
    }
  }
  if (entries[slot].name[0] != '\0') {
    // Full: the oldest entry makes room, the others move up so the newest is always last.
    for (size_t i = 0; i + 1 < entries.size(); ++i) entries[i] = entries[i + 1];
    slot = entries.size() - 1;
  }
  entries[slot] = ProgressEntry{};
  std::memcpy(entries[slot].name, name.c_str(), name.size());
  entries[slot].reached = static_cast<uint32_t>(reached);
}

std::string MissionRecordFile(const std::string& key) { return RecordFolder() + "/" + key + ".ini"; }

ProgressEntries LoadProgress(const std::string& recordFile) {
  uint8_t bytes[kProgressDataSize] = {};
  if (ReadRecord(kProgressSection, kProgressKey, bytes, sizeof bytes, recordFile.c_str())) return DecodeProgress(bytes);
  if (ReadIniRaw(recordFile, kProgressSection, kProgressKey, nullptr))
    LogString(recordFile + ": the mission progress is damaged (wrong length or check sum); it starts afresh");
  return ProgressEntries{};
}

bool SaveProgress(const std::string& recordFile, const ProgressEntries& entries) {
  MakeFolders(RecordFolder());
  uint8_t bytes[kProgressDataSize];
  EncodeProgress(entries, bytes);
  uint8_t check[kProgressDataSize];
  std::string damaged;
  // A damaged value is kept beside the new one, so a hand-edited file can still be mended.
  if (!ReadRecord(kProgressSection, kProgressKey, check, sizeof check, recordFile.c_str()) &&
      ReadIniRaw(recordFile, kProgressSection, kProgressKey, &damaged))
    WriteIniRaw(recordFile, kProgressSection, "DataDamaged", damaged.c_str());
  if (WriteRecord(kProgressSection, kProgressKey, bytes, sizeof bytes, recordFile.c_str())) return true;
  LogString(recordFile + ": the mission progress could not be written");
  return false;
}

}  // namespace trevox
