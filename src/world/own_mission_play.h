// A mission of the player's own as the level cycle sees it: its file, the order of its levels, what a win opens.
#pragma once

#include <string>

namespace trevox {

class OwnMissionPlay {
 public:
  virtual ~OwnMissionPlay() = default;
  virtual const std::string& levelFile() const = 0;  // the mission file's native path
  virtual const std::string& title() const = 0;      // what the player calls it: the file's name
  // The level played after `level`; false after the last one, which completes the game.
  virtual bool nextLevel(int level, int* next) const = 0;
  // The player has won `level`: the next one opens for them.
  virtual void levelWon(int level, const std::string& player) = 0;
  // Where the mission's own high-score table is kept.
  virtual const std::string& recordFile() const = 0;
};

// The theme stage of a level of an own mission: by its number as for the three missions, counting on from
// stage 1 again past level 30, and stage 1 for numbers below 1.
inline int OwnMissionStage(int level) { return level < 1 ? 1 : ((level - 1) % 30) / 10 + 1; }

}  // namespace trevox
