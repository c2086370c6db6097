// Themes and level loading: the registries reloaded per stage, and a level's bricks and robots made from its file.
#include <cstdio>

#include "core/app_log.h"
#include "media/model_registry.h"
#include "media/sound_registry.h"
#include "media/bitmap_text.h"
#include "media/sprites.h"
#include "media/texture_registry.h"
#include "objects/brick_kinds.h"
#include "objects/effects.h"
#include "objects/robot.h"
#include "platform/process_memory.h"
#include "platform/files.h"
#include "world/camera.h"
#include "world/game_world.h"
#include "world/level_loader.h"

#include "platform/process_memory.h"

namespace trevox {
namespace {

// Fills a world with the bricks and robots of its current level and swaps the graphics, models and
// sounds when the level falls in another stage. loadLevel first has setTheme settle the file name
// and theme, then passes a WorldLevelSink to ReadLevel, which calls back for the brick and robot
// lines it accepts. The sink builds the object, offers it to the world and deletes it if the world
// declines. Models are bound last, when the new objects exist.
constexpr const char* kMissionFiles[3] = {"mission1.txt", "mission2.txt", "mission3.txt"};
constexpr const char* kThemes[3] = {"Mission1\\", "Mission2\\", "Mission3\\"};

// Pairs a level file's kind word with the bonus name given to SurpriseBrick, so "3Surprise" makes
// a brick carrying "3".
struct SurpriseKind {
  const char* kind;
  const char* bonus;
};
constexpr SurpriseKind kSurprises[] = {
    {"LifeSurprise", "Life"},       {"SlowSurprise", "Slow"},
    {"FastSurprise", "Fast"},       {"3Surprise", "3"},
    {"7Surprise", "7"},             {"SmallSurprise", "Small"},
    {"BigSurprise", "Big"},         {"UsualBallSurprise", "UsualBall"},
    {"PlasmaSurprise", "Plasma"},   {"FireBallSurprise", "FireBall"},
    {"BulletSurprise", "Bullet"},   {"MissileSurprise", "Missile"},
    {"SuperMissileSurprise", "SuperMissile"}, {"MagnetSurprise", "Magnet"},
    {"ShieldSurprise", "Shield"},   {"WallSurprise", "Wall"},
};

}  // namespace

// The caller owns the result. The words here must agree with the reader's kBrickKinds: a word
// missing there never arrives, and one missing here yields nullptr, which ends its row without a
// log line.
Brick* MakeBrick(const std::string& kind, float x, float y, float z, const std::string& v) {
  // Usual and Hard share one class and differ only in the last argument, 1 or 2.
  if (kind == "Usual") return new HardBrick(x, y, z, v, 1);
  if (kind == "Hard") return new HardBrick(x, y, z, v, 2);
  if (kind == "Bomb") return new BombBrick(x, y, z, v);
  if (kind == "Always") return new AlwaysBrick(x, y, z, v);
  if (kind == "Switch") return new SwitchBrick(x, y, z, v);
  if (kind == "3Switch") return new TripleSwitchBrick(x, y, z, v);
  if (kind == "Transparent") return new TransparentBrick(x, y, z, v);
  if (kind == "Brother") return new BrotherBrick(x, y, z, v);
  if (kind == "Partial") return new PartialBrick(x, y, z, v);
  if (kind == "UPartial") return new InvertedPartialBrick(x, y, z, v);
  if (kind == "Animated") return new AnimatedBrick(x, y, z, v);
  for (const SurpriseKind& s : kSurprises)
    if (kind == s.kind) return new SurpriseBrick(x, y, z, v, s.bonus);
  return nullptr;
}

WorldLevelSink::WorldLevelSink(GameWorld* world) : world_(world) {}

// Returning false makes the reader abandon the rest of the row: if the brick at level x 5 of a row
// from 3 to 7 is refused, those at 3 and 4 stay.
bool WorldLevelSink::onBrick(const BrickPlacement& placement) {
  Brick* brick = MakeBrick(placement.kind, placement.x, placement.y, deviceDepth, placement.variant);
  if (!brick) return false;
  // The motion is set before addBrick, so the world is offered the brick in its final state.
  if (placement.moving) brick->makeMoving(placement.speed, Vec3{placement.endX, placement.endY, deviceDepth});
  if (!world_->addBrick(brick)) {
    brick->onRefused();
    delete brick;
    return false;
  }
  return true;
}

// The two words of a pair make the same class; their size comes from the spec, for example 7 by 4
// for Robots and 9 by 6 for Robotb. Odds are passed on only for fire and bomb robots.
CRobot* MakeRobot(const RobotSpec& r) {
  const float z = deviceDepth;
  if (r.kind == "Robots" || r.kind == "Robotb")
    return new CRobot(r.x, r.y, z, r.pathX, r.pathY, r.speed, r.name, r.width, r.height, r.hits);
  if (r.kind == "RobotFires" || r.kind == "RobotFireb")
    return new CRobotFire(r.x, r.y, z, r.pathX, r.pathY, r.speed, r.name, r.width, r.height, r.hits, r.odds);
  if (r.kind == "RobotOkrs" || r.kind == "RobotOkrb")
    return new CRobotOkr(r.x, r.y, z, r.pathX, r.pathY, r.speed, r.name, r.width, r.height, r.hits);
  if (r.kind == "RobotBombs" || r.kind == "RobotBombb")
    return new CRobotBomb(r.x, r.y, z, r.pathX, r.pathY, r.speed, r.name, r.width, r.height, r.hits, r.odds);
  return nullptr;
}

// The reason is also passed by itself as the folding key, since the full message differs with its
// line number.
void WorldLevelSink::onRefused(int lineNumber, const std::string& why, const std::string& line) {
  LogFolded(why, "Level " + std::to_string(world_->level) + " of " + world_->levelFile + ", line " +
                     std::to_string(lineNumber) + ": " + why + "; the line is refused: " + line);
}

void WorldLevelSink::onRobot(const RobotSpec& spec) {
  CRobot* robot = MakeRobot(spec);
  if (!robot) return;
  // A pending robot is only parked here, without addObject; the others enter the robots list only
  // once the world has accepted them.
  if (spec.pending) {
    world_->pendingRobots.push_back(robot);
  } else if (world_->addObject(robot)) {
    world_->robots.push_back(robot);
  } else {
    delete robot;
  }
}

void GameWorld::setTheme(bool force) {
  if (mission >= 1 && mission <= 3) levelFile = std::string("Levels\\") + kMissionFiles[mission - 1];
  // Ten levels make a stage: level 10 gives 1 and level 11 gives 2. Level 31 gives 4 in a built-in
  // mission, which keeps the current theme, but 1 in an own mission, which wraps after 30.
  int stage = ownMission ? OwnMissionStage(level) : (level - 1) / 10 + 1;
  if (stage < 1 || stage > 3) return;
  const char* theme = kThemes[stage - 1];
  if (!force && currentTheme_ == theme) return;
  LogString(std::string("Set new theme...") + theme);
  currentTheme_ = theme;
  ReleaseTextures();
  models->ClearModels();
  ReleaseSounds();
  std::string graphics = std::string("Graphics\\") + theme, sound = std::string("Sound\\") + theme;
  // The shared folders are loaded before the theme's own, and the font is selected again because
  // its texture was released with the rest.
  LoadTextureFolder(renderDevice, "Graphics\\");
  models->LoadModelFolder(renderDevice, "Graphics\\");
  LoadSoundFolder("Sound\\");
  LoadTextureFolder(renderDevice, graphics.c_str());
  SelectFont("font_p.tga");
  models->LoadModelFolder(renderDevice, graphics.c_str());
  LoadSoundFolder(sound.c_str());
  // The old models and textures are gone: no object may keep pointing at them until the next drawing, since a
  // device restore reloads the theme between two ticks of play that test the paddle's meshes.
  bindModels();
  if (renderDevice) applyCamera(renderDevice);
  // What the previous theme held is free now but still the heap's: a stage change would otherwise keep both.
  ReturnFreedMemory();
  resetClock();
}

int GameWorld::loadLevel() {
  setTheme(false);
  // Read before the old level is cleared, so the new banner starts at the height of the first
  // effect, or at 0 if there was none.
  float bannerY = effects.empty() ? 0.0f : effects.front()->y;
  if (!allObjects.empty()) clearLevel();
  LogFoldScope folded;  // a level of a million bad lines logs a few and a count
  WorldLevelSink sink(this);
  FileProblem problem;
  std::FILE* file = OpenTextForReading(levelFile, &problem);
  if (file) {
    LevelRead read = ReadLevel(file, level, sink);
    std::fclose(file);
    // A failed read does not stop the load. With NotText, objects made before the NUL byte remain
    // in the level.
    if (read == LevelRead::NotFound)
      LogFormat(0, "Level file %s holds no level %d; the level is empty.", levelFile.c_str(), level);
    if (read == LevelRead::NotText)
      LogFormat(0, "Level file %s is not a text file; level %d is read no further.", levelFile.c_str(), level);
    if (read == LevelRead::Found && bricks.empty() && robots.empty() && pendingRobots.empty())
      LogFormat(0, "Level %d of %s holds no bricks or robots.", level, levelFile.c_str());
  } else {
    LogString("Level file " + levelFile + " cannot be opened (" + problem.text + "); the level is empty.");
  }
  if (observer)
    observer->onLevelLoaded(levelFile, level, static_cast<int>(bricks.size()),
                            static_cast<int>(robots.size() + pendingRobots.size()));
  resetClock();
  auto* banner = new BannerEffect(bannerY);
  if (!addEffect(banner)) delete banner;
  // Needed even after setTheme, which returns early for an unchanged theme and otherwise binds
  // before these objects exist.
  bindModels();
  return 1;
}

// The menu backdrop calls this whenever it draws; while any object exists it does nothing.
void GameWorld::ensureLevelLoaded() {
  if (allObjects.empty()) loadLevel();
}

}  // namespace trevox
