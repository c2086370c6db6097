// An own mission's level order and the progress its won levels make.
#include "missions/own_mission_game.h"

#include <algorithm>

#include "core/app_log.h"
#include "missions/mission_progress.h"

namespace trevox {

// The record file's name comes from mission_, not from the moved-from parameter, so mission_ must
// stay declared before recordFile_.
OwnMissionGame::OwnMissionGame(OwnMission mission)
    : mission_(std::move(mission)), recordFile_(MissionRecordFile(mission_.key)) {
  for (const std::string& skipped : mission_.skipped)
    LogString("Mission " + mission_.name + ", " + skipped);
}

bool OwnMissionGame::nextLevel(int level, int* next) const {
  int at = mission_.position(level);
  if (at < 0 || at + 1 >= static_cast<int>(mission_.levels.size())) return false;
  *next = mission_.levels[at + 1];
  return true;
}

void OwnMissionGame::levelWon(int level, const std::string& player) {
  int at = mission_.position(level);
  if (at < 0) return;
  // The position counts from zero: at + 1 levels up to this one, plus the next. Of 5 levels,
  // winning the third (at = 2) opens 4, and winning the last stays at 5.
  int reached = std::min(at + 2, static_cast<int>(mission_.levels.size()));
  ProgressEntries progress = LoadProgress(recordFile_);
  // Winning an earlier level again opens nothing new, so the file is not written.
  if (reached <= ReachedLevels(progress, player)) return;
  RaiseReached(progress, player, reached);
  SaveProgress(recordFile_, progress);
  LogFormat(0, "Mission %s: level %d won, %d of %zu levels open", mission_.name.c_str(), level, reached,
            mission_.levels.size());
}

int UnlockedLevels(const OwnMission& mission, const std::string& player) {
  int count = static_cast<int>(mission.levels.size());
  // std::clamp needs a lower bound no greater than the upper one, so a mission without levels must
  // return first.
  if (count == 0) return 0;
  return std::clamp(ReachedLevels(LoadProgress(MissionRecordFile(mission.key)), player), 1, count);
}

}  // namespace trevox
