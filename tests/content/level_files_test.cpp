// The shipped mission files: every line reads, every level can be won, and everything stays inside the walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "content_paths.h"
#include "level_words.h"

namespace contentcheck {
namespace {

// Playfield walls and the parts of the field (playfield units).
constexpr float kLeftWall = 3.0f, kRightWall = 84.5f, kTopWall = 87.0f, kBottomWall = 5.0f;
constexpr float kLowestBrickEdge = kBottomWall + (kTopWall - kBottomWall) / 3;  // bricks keep to the upper two thirds
constexpr float kBrickHalfWidth = 2.5f, kBrickHalfHeight = 1.5f;
constexpr size_t kMostObjectsOfALevel = 400;  // the world holds 600, balls, bonuses and effects need the rest

// Playfield units with y growing upwards, so top is the larger number. Boxes are filled by
// position, so the order of the members must stay left, right, bottom, top.
struct Box {
  float left, right, bottom, top;
};

// The level point is the brick's centre. Columns are 5.61 units apart for a width of 5 and rows
// 3.42 for a height of 3, so bricks one whole step apart leave a small gap.
Box BrickBox(float levelX, float levelY) {
  float x = PlayfieldX(levelX), y = PlayfieldY(levelY);
  return {x - kBrickHalfWidth, x + kBrickHalfWidth, y - kBrickHalfHeight, y + kBrickHalfHeight};
}

// The comparisons are strict, so two boxes that merely share an edge do not overlap.
bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// The bottom edge is left out on purpose of the callers: bricks and robots have different lower
// limits and are tested against them separately.
bool InsideWalls(const Box& b) { return b.left >= kLeftWall && b.right <= kRightWall && b.top <= kTopWall; }

std::string Where(int mission, const LevelBlock& level, int line) {
  return "mission" + std::to_string(mission) + ".txt level " + std::to_string(level.number) + " line " +
         std::to_string(line);
}

// The box a moving brick sweeps between its two end points, or a still brick's own box.
Box SweptBox(const LevelBrick& b) {
  Box from = BrickBox(b.x, b.y);
  if (!b.moving) return from;
  Box to = BrickBox(b.toX, b.toY);
  // For a diagonal move this is the rectangle around both end boxes, which covers more than the
  // brick really crosses.
  return {std::min(from.left, to.left), std::max(from.right, to.right), std::min(from.bottom, to.bottom),
          std::max(from.top, to.top)};
}

// Everywhere a robot's collision box can be while it follows its path (bomb robots sweep the whole row).
Box RobotReach(const LevelRobot& r) {
  float width = 0, height = 0;
  RobotBox(r.kind, width, height);
  // The extremes begin at the start point, so an empty path still gives a box of the robot's own
  // size. The leg from the last point back to the start needs no extra step, as both its ends are
  // already included.
  float left = PlayfieldX(r.x), right = left, bottom = PlayfieldY(r.y), top = bottom;
  if (RobotFollowsPath(r.kind)) {
    for (const auto& [px, py] : r.path) {
      left = std::min(left, PlayfieldX(px));
      right = std::max(right, PlayfieldX(px));
      bottom = std::min(bottom, PlayfieldY(py));
      top = std::max(top, PlayfieldY(py));
    }
  } else {
    left = kLeftWall;
    right = kRightWall;
  }
  // The half sizes are added to the full-row case too: a bomb robot 7 wide reaches from -0.5 to
  // 88, beyond both side walls.
  return {left - width / 2, right + width / 2, bottom - height / 2, top + height / 2};
}

class MissionFileTest : public ::testing::TestWithParam<int> {
 protected:
  // A fatal failure here keeps the test body from running. Without the second assertion a file
  // with no level would pass most checks, because their loops would have nothing to visit.
  void SetUp() override {
    bytes = ReadBytes(MissionPath(GetParam()), fileRead);
    ASSERT_TRUE(fileRead) << "cannot read " << MissionPath(GetParam());
    text = ReadMission(bytes);
    ASSERT_FALSE(text.levels.empty()) << "no LEVEL header in " << MissionPath(GetParam());
  }
  int mission() const { return GetParam(); }

  bool fileRead = false;
  std::string bytes;
  MissionText text;
};

TEST_P(MissionFileTest, UsesPlainLinesTheReaderTakes) {
  EXPECT_FALSE(text.carriageReturns) << "mission files keep plain line feeds (see data/.gitattributes)";
  EXPECT_FALSE(text.overlongLines) << "a line longer than 254 characters";
}

TEST_P(MissionFileTest, NumbersItsLevelsOnceEachFromOne) {
  std::set<int> numbers;
  for (const LevelBlock& level : text.levels) {
    EXPECT_TRUE(numbers.insert(level.number).second) << "LEVEL (" << level.number << ") twice; only the first counts";
    EXPECT_TRUE(level.closed) << "LEVEL (" << level.number << ") has no closing } line";
    EXPECT_GE(level.number, 1);
    EXPECT_LE(level.number, kLevelsPerMission);
  }
  // Distinct numbers without a gap must be exactly 1 to the size of the set. With levels 1, 2 and
  // 4 the size is 3, and the search for 3 fails.
  for (int n = 1; n <= static_cast<int>(numbers.size()); ++n)
    EXPECT_EQ(numbers.count(n), 1u) << "level " << n << " is missing before level " << *numbers.rbegin();
  if (mission() == 1) {
    EXPECT_GE(numbers.size(), 10u) << "the first stage needs all ten levels";
  }
}

// Each stored text already begins with its line number, so the message adds just the mission and
// the level.
TEST_P(MissionFileTest, EveryBodyLineIsRead) {
  for (const LevelBlock& level : text.levels)
    for (const std::string& line : level.unreadLines)
      ADD_FAILURE() << "mission" << mission() << ".txt level " << level.number << ", unread " << line;
}

TEST_P(MissionFileTest, EveryLevelCanBeWon) {
  for (const LevelBlock& level : text.levels) {
    size_t counted = std::count_if(level.bricks.begin(), level.bricks.end(),
                                   [](const LevelBrick& b) { return IsCountedKind(b.kind); });
    EXPECT_GT(counted, 0u) << "level " << level.number << " has no brick that counts: it is won before it starts";
    for (const LevelBrick& b : level.bricks) {
      // A partial brick breaks from one face only; an always-brick against that face would keep it for ever.
      if (b.kind != "Partial" && b.kind != "UPartial") continue;
      // The sign picks the face to look at: lower y for "Partial", higher y for "UPartial". A
      // "Partial" at (4, 12) is sealed by an always-brick at (4.5, 11), but not by one at (5, 11),
      // since the x distance must stay below 1.
      float side = b.kind == "Partial" ? -1.0f : 1.0f;
      for (const LevelBrick& other : level.bricks)
        if (other.kind == "Always" && !other.moving && std::fabs(other.x - b.x) < 1.0f &&
            (other.y - b.y) * side > 0 && std::fabs(other.y - b.y) <= 1.0f)
          ADD_FAILURE() << Where(mission(), level, b.line) << ": " << b.kind << " brick sealed by the always-brick of line "
                        << other.line;
    }
  }
}

TEST_P(MissionFileTest, BricksStayInsideTheWallsInTheUpperPart) {
  for (const LevelBlock& level : text.levels)
    for (const LevelBrick& b : level.bricks) {
      Box box = SweptBox(b);
      EXPECT_TRUE(InsideWalls(box)) << Where(mission(), level, b.line) << ": brick at (" << b.x << ", " << b.y
                                    << ") reaches beyond a wall";
      EXPECT_GE(box.bottom, kLowestBrickEdge) << Where(mission(), level, b.line) << ": brick too low at y " << b.y;
    }
}

TEST_P(MissionFileTest, BricksDoNotOverlap) {
  for (const LevelBlock& level : text.levels)
    for (size_t i = 0; i < level.bricks.size(); ++i)
      for (size_t j = i + 1; j < level.bricks.size(); ++j) {
        const LevelBrick& a = level.bricks[i];
        const LevelBrick& b = level.bricks[j];
        // Sweeps are compared without regard to time, so two moving bricks with crossing boxes are
        // reported even if they would pass there at different moments.
        if (!Overlap(SweptBox(a), SweptBox(b))) continue;
        ADD_FAILURE() << Where(mission(), level, a.line) << " and line " << b.line << ": bricks at (" << a.x << ", "
                      << a.y << ") and (" << b.x << ", " << b.y << ") overlap";
        i = level.bricks.size();  // one report per level is enough to find the lines
        break;
      }
}

TEST_P(MissionFileTest, MovingBricksTravelBetweenTwoPoints) {
  for (const LevelBlock& level : text.levels)
    for (const LevelBrick& b : level.bricks) {
      if (!b.moving) continue;
      // This also catches a motion word whose number does not read, such as "D:x", because the
      // reader stores speed 0 for it.
      EXPECT_GT(b.speed, 0.0f) << Where(mission(), level, b.line) << ": a moving brick needs a speed";
      EXPECT_LE(b.speed, 0.5f) << Where(mission(), level, b.line) << ": faster than a ball can follow";
      EXPECT_FALSE(b.x == b.toX && b.y == b.toY) << Where(mission(), level, b.line) << ": both end points alike";
    }
}

TEST_P(MissionFileTest, RobotsMoveInsideTheWallsClearOfBricks) {
  for (const LevelBlock& level : text.levels)
    for (const LevelRobot& r : level.robots) {
      std::string where = Where(mission(), level, r.line);
      EXPECT_GE(r.hits, 1) << where;
      EXPECT_GT(r.speed, 0.0f) << where;
      Box reach = RobotReach(r);
      if (RobotFollowsPath(r.kind)) {
        EXPECT_TRUE(InsideWalls(reach)) << where << ": the robot leaves the walls";
      } else {
        // Bomb robots sweep out past the side walls and back by design; they start inside and stay below the top.
        float width = 0, height = 0;
        // InsideWalls would refuse every bomb robot, as its reach is built from the walls
        // outwards. The start box is therefore worked out here from the robot's own position and
        // size.
        RobotBox(r.kind, width, height);
        EXPECT_TRUE(PlayfieldX(r.x) - width / 2 >= kLeftWall && PlayfieldX(r.x) + width / 2 <= kRightWall)
            << where << ": the robot starts beyond a wall";
        EXPECT_LE(reach.top, kTopWall) << where << ": the robot reaches above the top wall";
      }
      // Robots may come 10 units lower than bricks, down to 22.33.
      EXPECT_GE(reach.bottom, kLowestBrickEdge - 10) << where << ": the robot comes down onto the paddle";
      if (RobotFollowsPath(r.kind)) {
        // ASSERT leaves the whole test, so later robots of this mission are not looked at until
        // the empty path is filled.
        ASSERT_FALSE(r.path.empty()) << where << ": a robot without path points has nowhere to go";
        float px = r.x, py = r.y;
        // The extra round, i equal to the path size, is the closing leg back to the start. A start
        // at (4, 15) with points (10, 15) and (10, 20) gives three segments, and a path that
        // repeats its start as the last point fails on the third.
        for (size_t i = 0; i <= r.path.size(); ++i) {
          auto [nx, ny] = i < r.path.size() ? r.path[i] : std::pair<float, float>(r.x, r.y);
          EXPECT_FALSE(nx == px && ny == py) << where << ": path segment " << i << " has no length";
          px = nx;
          py = ny;
        }
      }
      std::set<int> struck;  // brick lines, one report each
      // The reach is one rectangle around the whole path, so a brick in a corner that the robot
      // does not visit still counts as in its way.
      for (const LevelBrick& b : level.bricks)
        if (Overlap(reach, SweptBox(b))) struck.insert(b.line);
      for (int line : struck) ADD_FAILURE() << where << ": the robot's round runs into the bricks of line " << line;
    }
}

TEST_P(MissionFileTest, LevelsLeaveTheWorldRoom) {
  // A range line counts with every brick it makes: "Brick (1, 9) - (13, 9) Usual" adds 13 objects,
  // not one.
  for (const LevelBlock& level : text.levels)
    EXPECT_LE(level.bricks.size() + level.robots.size(), kMostObjectsOfALevel) << "level " << level.number;
}

TEST_P(MissionFileTest, ModelNamesAreLowerCase) {
  for (const LevelBlock& level : text.levels) {
    // Shared by bricks and robots; a capital in the variant or robot name is enough to fail, since
    // both become part of the file name.
    auto check = [&](const std::string& model, int line) {
      EXPECT_EQ(model.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos)
          << Where(mission(), level, line) << ": " << model << " can never match a registry name";
    };
    for (const LevelBrick& b : level.bricks)
      for (const std::string& m : BrickModels(b.kind, b.variant)) check(m, b.line);
    for (const LevelRobot& r : level.robots)
      for (const std::string& m : RobotModels(r.kind, r.name)) check(m, r.line);
  }
}

// The end of Range is exclusive, hence the + 1 to include the last mission.
INSTANTIATE_TEST_SUITE_P(Missions, MissionFileTest, ::testing::Range(1, kMissionCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "mission" + std::to_string(info.param); });

}  // namespace
}  // namespace contentcheck
