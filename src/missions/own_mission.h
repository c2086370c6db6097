// A mission file of the player's own: where it was found, its levels in file order, and why it cannot be played.
#pragma once

#include <string>
#include <vector>

namespace trevox {

struct OwnMission {
  std::string name;    // the file's name, as listed ("castle.txt")
  std::string path;    // native path of the file
  std::string key;     // names its records: unique per folder and file, safe as a file name
  std::vector<int> levels;           // level numbers in file order, each once (the first block of a number plays)
  std::vector<std::string> skipped;  // "line 12: why", for each line the loader skips
  std::string problem;               // language key of why it cannot be played; empty when it can
  bool playable() const { return problem.empty(); }
  // Position of a level number in `levels`; -1 when the file holds no such level.
  int position(int level) const;
};

// Reads the file at `path` (no bigger than a mission file need be). `origin` tells apart files of the same name
// in different folders in the key ("user", "game", "file").
OwnMission ReadOwnMission(const std::string& path, const std::string& name, const std::string& origin);

// The "*.txt" files of each folder in turn (the first folder is the player's own, the second the game folder's),
// sorted by name within a folder. Names that would reach outside their folder are never listed.
std::vector<OwnMission> FindOwnMissions(const std::vector<std::string>& folders);

// A mission file named on the command line: when it lies in one of the folders it is the mission listed there
// (with the same records), else one of its own.
OwnMission ReadMissionFile(const std::string& path, const std::vector<std::string>& folders);

// A file name made only of letters, digits, '.', '-' and '_'; anything else (and a leading dot) is replaced,
// and a hash of the exact name keeps two different names apart.
std::string SafeRecordName(const std::string& text);

}  // namespace trevox
