// The missions as a whole: each offers every bonus and every robot kind, the robot looks all appear, no level
// repeats another, and each mission grows harder from stage to stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "content_paths.h"
#include "level_words.h"

namespace contentcheck {
namespace {

const char* const kBonusNames[] = {"Life", "Slow",     "Fast",   "3",      "7",      "Small",
                                   "Big",  "UsualBall", "Plasma", "FireBall", "Bullet", "Missile",
                                   "SuperMissile", "Magnet", "Shield", "Wall"};
// The robot classes by the stem of their keywords ("RobotFires" and "RobotFireb" are both fire robots).
const char* const kRobotClasses[] = {"Robot", "RobotFire", "RobotOkr", "RobotBomb"};
// The robot looks the content generator makes: s and a for the small box, b and c for the large one.
const char* const kSmallLooks[] = {"s", "a"};
const char* const kLargeLooks[] = {"b", "c"};

std::string RobotClass(const std::string& kind) { return kind.substr(0, kind.size() - 1); }

MissionText LoadMission(int mission) {
  bool ok = false;
  std::string bytes = ReadBytes(MissionPath(mission), ok);
  EXPECT_TRUE(ok) << MissionPath(mission);
  return ReadMission(bytes);
}

// The grid cells a level's bricks stand on, and the same with each cell's kind: two levels on the same cells, or
// sharing three quarters of their typed cells, are one level twice, whatever their robots and comments.
using Cells = std::set<std::string>;

Cells BrickCells(const LevelBlock& level, bool typed) {
  Cells cells;
  for (const LevelBrick& b : level.bricks) {
    std::ostringstream s;
    s << b.x << "," << b.y;
    if (b.moving) s << "-" << b.toX << "," << b.toY;
    if (typed) s << " " << b.kind << b.variant;
    cells.insert(s.str());
  }
  return cells;
}

float Overlap(const Cells& a, const Cells& b) {
  size_t shared = 0;
  for (const std::string& c : a) shared += b.count(c);
  size_t all = a.size() + b.size() - shared;
  return all == 0 ? 1.0f : static_cast<float>(shared) / static_cast<float>(all);
}

// Strikes a ball needs for the brick.
float Strikes(const std::string& kind) {
  if (kind == "Always") return 0;
  if (kind == "Usual" || kind == "Bomb" || kind == "Animated") return 1;
  if (kind == "3Switch" || kind == "Partial" || kind == "UPartial" || kind == "Brother") return 3;
  return 2;  // hard, switch, transparent and the surprise bricks
}

bool HelpsThePlayer(const std::string& bonus) { return bonus != "Small" && bonus != "Fast" && bonus != "UsualBall"; }

// A rough measure of how hard a level plays: the strikes it needs (half as many again for a moving brick),
// one for each always-brick in the way, three for each hit a robot takes and ten for a shooting robot at the
// usual odds of 1 in 200 (more when it shoots more often); a bonus that helps lowers it by three, one that
// hinders raises it by three.
float Difficulty(const LevelBlock& level) {
  float d = 0;
  for (const LevelBrick& b : level.bricks) {
    if (b.kind == "Always") d += 1;
    d += Strikes(b.kind) * (b.moving ? 1.5f : 1.0f);
    if (IsSurpriseKind(b.kind)) d += HelpsThePlayer(BonusNameOf(b.kind)) ? -3.0f : 3.0f;
  }
  for (const LevelRobot& r : level.robots) {
    d += 3.0f * static_cast<float>(r.hits);
    std::string cls = RobotClass(r.kind);
    if ((cls == "RobotFire" || cls == "RobotBomb") && r.attackOdds > 0) d += 10.0f * 200.0f / static_cast<float>(r.attackOdds);
  }
  return d;
}

class MissionDesignTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { text = LoadMission(GetParam()); }
  std::string mission() const { return "mission" + std::to_string(GetParam()) + ".txt"; }
  MissionText text;
};

TEST_P(MissionDesignTest, OffersEveryBonusKind) {
  std::map<std::string, int> uses;
  for (const LevelBlock& level : text.levels)
    for (const LevelBrick& b : level.bricks)
      if (IsSurpriseKind(b.kind)) ++uses[BonusNameOf(b.kind)];
  for (const char* name : kBonusNames) EXPECT_GT(uses[name], 0) << mission() << " never releases " << name;
}

TEST_P(MissionDesignTest, MeetsEveryRobotKind) {
  std::set<std::string> classes;
  for (const LevelBlock& level : text.levels)
    for (const LevelRobot& r : level.robots) classes.insert(RobotClass(r.kind));
  for (const char* cls : kRobotClasses) EXPECT_EQ(classes.count(cls), 1u) << mission() << " has no " << cls;
}

TEST_P(MissionDesignTest, ShowsEveryRobotLookAtItsOwnSize) {
  std::set<std::string> looks;
  for (const LevelBlock& level : text.levels)
    for (const LevelRobot& r : level.robots) {
      looks.insert(r.name);
      const auto& fitting = IsSmallRobot(r.kind) ? kSmallLooks : kLargeLooks;
      EXPECT_TRUE(r.name == fitting[0] || r.name == fitting[1])
          << mission() << " level " << level.number << " line " << r.line << ": look " << r.name
          << " is modelled for the other box size";
    }
  for (const char* look : {"s", "a", "b", "c"}) EXPECT_EQ(looks.count(look), 1u) << mission() << " never shows robot " << look;
}

TEST_P(MissionDesignTest, EachStageIsHarderThanTheOneBefore) {
  std::map<int, float> byLevel;
  for (const LevelBlock& level : text.levels) byLevel[level.number] = Difficulty(level);
  ASSERT_EQ(byLevel.size(), static_cast<size_t>(kLevelsPerMission));
  float previousMean = 0;
  for (int stage = 0; stage < 3; ++stage) {
    float sum = 0;
    for (int n = stage * 10 + 1; n <= stage * 10 + 10; ++n) sum += byLevel[n];
    float mean = sum / 10.0f;
    EXPECT_GT(mean, previousMean) << mission() << " stage " << stage + 1 << " is no harder than the one before";
    previousMean = mean;
    // Within a stage the theme's last level is its test.
    EXPECT_GT(byLevel[stage * 10 + 10], byLevel[stage * 10 + 1]) << mission() << " stage " << stage + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionDesignTest, ::testing::Range(1, kMissionCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "mission" + std::to_string(info.param); });

TEST(LevelDesignTest, NoTwoLevelsOfTheGameAreAlike) {
  struct Seen {
    std::string where;
    Cells cells, typed;
  };
  std::vector<Seen> seen;
  for (int m = 1; m <= kMissionCount; ++m) {
    MissionText text = LoadMission(m);
    for (const LevelBlock& level : text.levels) {
      Seen now{"mission" + std::to_string(m) + " level " + std::to_string(level.number), BrickCells(level, false),
               BrickCells(level, true)};
      for (const Seen& before : seen) {
        EXPECT_NE(now.cells, before.cells) << now.where << " puts its bricks on the cells of " << before.where;
        EXPECT_LT(Overlap(now.typed, before.typed), 0.75f) << now.where << " repeats most of " << before.where;
      }
      seen.push_back(std::move(now));
    }
  }
}

}  // namespace
}  // namespace contentcheck
