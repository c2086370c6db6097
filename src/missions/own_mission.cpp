// Finding and reading the player's own mission files.
#include "missions/own_mission.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>

#include "levels/mission_text.h"
#include "platform/files.h"

namespace trevox {
namespace {

// Far beyond any mission a person writes (the shipped ones are some 30 kB); a bigger file is not read at all.
constexpr uint64_t kMaxMissionBytes = 4u << 20;

// An empty folder leaves the bare name, and a folder that already ends in '/' gets no second one.
std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder + (folder.back() == '/' ? "" : "/") + name;
}

bool SafeName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

int OwnMission::position(int level) const {
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i] == level) return static_cast<int>(i);
  return -1;
}

// Each disallowed character becomes '_', so "my map.txt" turns into "my_map.txt" plus '-' and
// eight hex digits. A non-empty name that needs no replacing and has at most 64 characters comes
// back as it is, without a hash.
std::string SafeRecordName(const std::string& text) {
  std::string safe;
  bool changed = false;
  for (char c : text) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              (c == '.' && !safe.empty());
    safe += ok ? c : '_';
    changed = changed || !ok;
  }
  // Cutting counts as a change too: two long names alike in their first 64 characters still get
  // tails hashed from their full text.
  if (safe.size() > 64) {
    safe.resize(64);
    changed = true;
  }
  if (changed || safe.empty()) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    char tail[16];
    std::snprintf(tail, sizeof tail, "-%08x", hash);
    safe += tail;
  }
  return safe;
}

OwnMission ReadOwnMission(const std::string& path, const std::string& name, const std::string& origin) {
  OwnMission mission;
  mission.name = name;
  mission.path = path;
  // Set before the first return, so an unreadable mission has its key too.
  mission.key = SafeRecordName(origin + "-" + name);
  FileIdentity identity;
  std::string text;
  if (!GetFileIdentity(path, &identity) || identity.size > kMaxMissionBytes || !ReadWholeFile(path, &text)) {
    mission.problem = "Mission unreadable";
    return mission;
  }
  levels::MissionText read = levels::ReadMissionText(text);
  if (read.notText) {
    mission.problem = "Mission unreadable";
    return mission;
  }
  // insert() reports false for a number seen before, so blocks numbered 3, 1, 3 give the levels 3,
  // 1.
  std::set<int> seen;
  for (const levels::LevelBlock& block : read.levels)
    if (seen.insert(block.number).second) mission.levels.push_back(block.number);
  for (const levels::ReadNote& note : read.notes)
    mission.skipped.push_back("line " + std::to_string(note.line) + ": " + note.message);
  if (mission.levels.empty()) mission.problem = "Mission empty";
  return mission;
}

OwnMission ReadMissionFile(const std::string& path, const std::vector<std::string>& folders) {
  namespace fs = std::filesystem;
  std::error_code error;
  // This path and each folder are brought to the same absolute, canonical form, so a relative path
  // or one with ".." in it still matches its folder.
  fs::path file = fs::weakly_canonical(fs::absolute(path, error), error);
  std::string name = fs::path(path).filename().string();
  for (size_t f = 0; f < folders.size(); ++f) {
    if (folders[f].empty()) continue;
    std::error_code folderError;
    fs::path folder = fs::weakly_canonical(fs::absolute(folders[f], folderError), folderError);
    // Only a file directly in the folder matches, not one in a subfolder. The origin must be
    // chosen by index just as in FindOwnMissions, or the file would get another key and with it
    // other records.
    if (!error && !folderError && file.parent_path() == folder) return ReadOwnMission(path, name, f == 0 ? "user" : "game");
  }
  // Outside the folders the same name may stand anywhere: the whole path tells the records apart.
  OwnMission mission = ReadOwnMission(path, name, "file");
  mission.key = SafeRecordName("file-" + (error ? path : file.string()));
  return mission;
}

std::vector<OwnMission> FindOwnMissions(const std::vector<std::string>& folders) {
  std::vector<OwnMission> found;
  for (size_t f = 0; f < folders.size(); ++f) {
    if (folders[f].empty()) continue;
    // The origin goes by index, so the second folder stays "game" even when the first is empty and
    // passed over.
    const char* origin = f == 0 ? "user" : "game";
    for (const std::string& name : ListFolder(folders[f], "*.txt")) {
      if (!SafeName(name)) continue;
      found.push_back(ReadOwnMission(Join(folders[f], name), name, origin));
    }
  }
  return found;
}

}  // namespace trevox
