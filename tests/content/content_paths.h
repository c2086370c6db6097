// Where the checks find the game folder, the hand-written data and the list of required names.
#pragma once

#include <string>

namespace contentcheck {

inline std::string GameDir() { return TREVOX_GAME_DIR; }
inline std::string RequiredListPath() { return std::string(TREVOX_SOURCE_DIR) + "/tests/content/required_files.txt"; }
inline std::string MissionPath(int mission) { return GameDir() + "/Levels/mission" + std::to_string(mission) + ".txt"; }
constexpr int kMissionCount = 3;
constexpr int kLevelsPerMission = 30;

// The whole file as bytes; "" with ok false when it cannot be read.
std::string ReadBytes(const std::string& path, bool& ok);

}  // namespace contentcheck
