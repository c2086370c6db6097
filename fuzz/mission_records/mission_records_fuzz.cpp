// Arbitrary mission record files and mission files, read as the welcome screen and an own mission's game read them.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/ini_document.h"
#include "core/settings.h"
#include "levels/mission_text.h"
#include "missions/mission_progress.h"
#include "missions/own_mission.h"

using namespace trevox;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Takes one record through decode, lookup, raise, encode and a second decode, aborting at the
// first broken rule.
void CheckProgress(const uint8_t bytes[kProgressDataSize], const std::string& player, int reached) {
  ProgressEntries entries = DecodeProgress(bytes);
  // Every name must end with a NUL inside its own field, since the strcmp at the end relies on it.
  for (const ProgressEntry& e : entries) Check(strnlen(e.name, sizeof e.name) < sizeof e.name);
  int before = ReachedLevels(entries, player);
  Check(before >= 1 && before <= 1000000);
  RaiseReached(entries, player, reached);
  int after = ReachedLevels(entries, player);
  Check(after >= before || player.empty());
  // A raise outside 1 to 1000000, or for an empty name, carries no promise that the value is
  // reached.
  if (!player.empty() && reached >= 1 && reached <= 1000000) Check(after >= reached);
  uint8_t again[kProgressDataSize];
  EncodeProgress(entries, again);
  ProgressEntries back = DecodeProgress(again);
  // Entries are matched by index, so the round trip must keep their order as well as their
  // contents.
  for (size_t i = 0; i < entries.size(); ++i)
    Check(std::strcmp(back[i].name, entries[i].name) == 0 && back[i].reached == entries[i].reached);
}

}  // namespace

// One input plays several parts: its last four bytes are the level to raise to, its start is the
// player's name, and the whole is both INI text and raw record.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  int32_t reached = 0;
  std::memcpy(&reached, data + (size >= 4 ? size - 4 : 0), std::min<size_t>(size, 4));
  std::string player(text.substr(0, std::min<size_t>(size, 40)));
  // Without a NUL, find gives npos and the whole name stays.
  player = player.substr(0, player.find('\0'));

  IniDocument doc = IniDocument::Parse(text);
  uint8_t bytes[kProgressDataSize];
  if (const std::string* value = doc.find(kProgressSection, kProgressKey)) {
    if (DecodeRecord(*value, bytes, sizeof bytes)) CheckProgress(bytes, player, reached);
  }
  // Clears the previous record, so a short input is followed by zeros.
  std::memset(bytes, 0, sizeof bytes);
  std::memcpy(bytes, data, std::min(size, sizeof bytes));
  CheckProgress(bytes, player, reached);

  // The same bytes as a mission file's name and text: a record name that stays in its folder, and each level once.
  std::string safe = SafeRecordName(std::string(text.substr(0, 300)));
  Check(!safe.empty() && safe[0] != '.' && safe.find('/') == std::string::npos && safe.find('\0') == std::string::npos);
  levels::MissionText mission = levels::ReadMissionText(std::string(text));
  (void)mission;
  return 0;
}
