// One game of an own mission: what the level cycle asks of it, answered from the file's levels and its records.
#pragma once

#include "missions/own_mission.h"
#include "world/own_mission_play.h"

namespace trevox {

class OwnMissionGame : public OwnMissionPlay {
 public:
  // Logs the lines of the file that the loader skips, once, as the game starts.
  explicit OwnMissionGame(OwnMission mission);

  const std::string& levelFile() const override { return mission_.path; }
  const std::string& title() const override { return mission_.name; }
  bool nextLevel(int level, int* next) const override;
  void levelWon(int level, const std::string& player) override;
  const std::string& recordFile() const override { return recordFile_; }

  const OwnMission& mission() const { return mission_; }

 private:
  OwnMission mission_;
  std::string recordFile_;
};

// How many of the mission's levels (in file order) the player may start: at least one, at most all.
int UnlockedLevels(const OwnMission& mission, const std::string& player);

}  // namespace trevox
