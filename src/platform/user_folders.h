// Where the files the game writes go: settings, records and the log, and the screenshots.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trevox {

// Empty folders mean the current directory, which is the game folder once the game has started.
struct UserFolders {
  std::string config;       // config.ini
  std::string state;        // players.ini, scores.ini, app.log
  std::string screenshots;  // F12 pictures
  std::vector<std::string> missions = {};  // the player's own mission files, the player's folder first
};

void SetUserFolders(const UserFolders& folders);
const UserFolders& GetUserFolders();

// The file names the game writes, in the folder each belongs to.
inline constexpr const char* kConfigFileName = "config.ini";
inline constexpr const char* kSaveFileNames[] = {"config.ini", "players.ini", "scores.ini"};

// config.ini, players.ini, scores.ini and app.log (by bare name, any letter case) in their folder; every
// other path as given, so data files are still read from the game folder.
std::string UserFilePath(std::string_view name);

}  // namespace trevox
