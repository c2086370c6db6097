// GameWorld construction, clock, object lists and their sweep.
#include "world/game_world.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/app_log.h"
#include "core/language.h"
#include "core/settings.h"
#include "media/model_registry.h"
#include "media/music_player.h"
#include "objects/brick_kinds.h"
#include "objects/game_object.h"
#include "world/camera.h"
#include "frame/frame_timer.h"
#include "objects/ball.h"
#include "objects/bonus.h"
#include "objects/device.h"
#include "objects/projectile.h"
#include "objects/robot.h"
#include "world/level_reader.h"
#include "world/particle_system.h"

namespace trevox {
namespace {

// Keeps the state of the game in progress: its clock, settings and player, and the lists through
// which the rest of the program reaches its objects. allObjects owns the game objects, and a typed
// add puts an object into its own list as well, so removal has to clear it from both.
// destroyObject deletes at once outside a forEach pass; inside one it only marks the object, and
// flushRemovals deletes it when the outermost pass ends. Bricks, robots and projectiles marked
// dead wait for sweepDead, while clearLevel empties everything between levels and at destruction.
GameWorld* theWorld = nullptr;

// The order must match the HudLabel enum in hud.cpp, which indexes hudLabels by position.
constexpr const char* kHudKeys[6] = {"stats_LEVEL", "stats_MISSION", "stats_SPEED",
                                     "stats_SCORE", "stats_TIME",    "stats_LIVES"};

template <typename T>
bool removeFirst(std::vector<T*>& list, const GameObject* object) {
  // Only addresses are compared, so the object itself is not read here.
  auto it = std::find(list.begin(), list.end(), object);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

bool logFull(size_t size) {
  // The 600th entry still fits (size 599); the next one is refused.
  if (size < kListLimit) return false;
  LogFolded("Level error: too many objects", "Level error: too many objects.");
  return true;
}

}  // namespace

GameWorld* GetWorld() { return theWorld; }
// Takes no ownership and deletes nothing, so a temporary world can be set and the previous pointer
// put back, as DumpLevel does.
void SetWorld(GameWorld* world) { theWorld = world; }

GameWorld::GameWorld() {
  resetClock();
  walls = {kWallLeft, kWallTop, kWallRight};
  camera = std::make_unique<Camera>(Vec3{55, 45, 44}, Vec3{55, 45, 55});
  models = std::make_unique<ModelRegistry>();
  music = std::make_unique<MusicPlayer>();
  setPlayerName("Guest");
  resetPhase();
  readSettings();
  for (int i = 0; i < 6; ++i) hudLabels[i] = LookupText(kHudKeys[i]);
}

GameWorld::~GameWorld() {
  music.reset();  // the music player shuts down before anything else goes
  clearLevel();
  // The models go after the objects that were bound to them.
  if (models) models->ClearModels();
}

void GameWorld::readSettings() {
  char value[kSettingSize];
  // Stays 0 for a missing setting or any text other than the two below.
  videoQuality = 0;
  if (ReadSetting("VIDEO", "Multisampling", value)) {
    if (std::strcmp(value, "Normal Quality") == 0) videoQuality = 2;
    if (std::strcmp(value, "High Quality") == 0) videoQuality = 4;
  }
  mouseSensitivity = 0.5f;
  if (ReadSetting("MOUSE", "MouseSensitivity", value)) {
    // The options slider stores 0 ... 1; beyond it the mouse moves the paddle backwards or by astronomic steps.
    double read = std::strtod(value, nullptr);
    // A NaN fails both comparisons and so falls to the default as well.
    if (read >= 0.0 && read <= 1.0) {
      mouseSensitivity = static_cast<float>(read);
    } else {
      LogFormat(0, "MOUSE MouseSensitivity=%s is out of range; %g is used.", value, 0.5);
    }
  }
  params = ReadGameplayParams();
}

void GameWorld::resetClock() {
  currentTime = 0;
  // A negative value means no tick has happened yet; tickClock tests for it.
  previousTime = -1;
  levelTime = 0;
  phaseStartTime = 0;
}

// Restarts the clock like resetClock but leaves levelTime and phaseStartTime alone.
void GameWorld::resetPhase() {
  currentTime = 0;
  previousTime = -1;
  frameDelta = 0;
  appearTimer = 0;
  prepareTime = 0;
  bricksShown = 0;
  robotsShown = 0;
}

void GameWorld::tickClock() {
  double t = FrameTimer(TimerGetAppTime);
  currentTime = t;
  // The first tick after a reset gives a delta of 0: at 12.5 s it would otherwise be 12.5 - (-1) =
  // 13.5 s.
  if (previousTime < 0) previousTime = t;
  frameDelta = t - previousTime;
  previousTime = t;
}

bool GameWorld::addObject(GameObject* object) {
  if (logFull(allObjects.size())) return false;
  allObjects.push_back(object);
  return true;
}

bool GameWorld::addBrick(Target* brick) {
  // With 100 places kept free, the 500th brick passes (499 + 100 = 599) and the next is refused.
  // Both lists are checked before either changes, so on false the world has not taken the object.
  if (logFull(bricks.size() + kRoomForPlay) || logFull(allObjects.size() + kRoomForPlay)) return false;
  bricks.push_back(brick);
  allObjects.push_back(brick);
  return true;
}

bool GameWorld::addProjectile(Projectile* projectile) {
  if (logFull(projectiles.size()) || logFull(allObjects.size())) return false;
  projectiles.push_back(projectile);
  allObjects.push_back(projectile);
  if (observer) observer->onShot(projectile->className(), projectile->hostile(), projectile->x, projectile->y);
  return true;
}

bool GameWorld::addEffect(GameObject* effect) {
  if (logFull(effects.size()) || logFull(allObjects.size())) return false;
  effects.push_back(effect);
  allObjects.push_back(effect);
  return true;
}

bool GameWorld::addBonus(Bonus* bonus) {
  // Each bonus added here also enters allObjects, so this one check bounds both lists.
  if (logFull(allObjects.size())) return false;
  bonuses.push_back(bonus);
  allObjects.push_back(bonus);
  if (observer) observer->onBonusReleased(bonus->kind().name, bonus->x, bonus->y);
  return true;
}

// Defined here because forEach in the header sees GameObject only as a forward declaration.
bool GameWorld::isPendingRemoval(const GameObject* object) const { return object->removalPending; }

void GameWorld::destroyObject(GameObject* object) {
  // Membership first: the pointer may name an object that is already gone (a paddle part after clearLevel).
  if (!object || std::find(allObjects.begin(), allObjects.end(), object) == allObjects.end()) return;
  // A second request in the same pass would put the object into doomed_ twice and delete it twice.
  if (object->removalPending) return;
  if (passDepth_ > 0) {
    // Inside a pass the object may be the caller, and the pass may be walking one of its lists: it stays
    // everywhere (skipped by every pass) until the outermost pass ends.
    object->removalPending = true;
    doomed_.push_back(object);
    return;
  }
  forget(object);
  delete object;
}

// Takes the object out of every list, so no list keeps a pointer to a deleted object.
void GameWorld::forget(GameObject* object) {
  removeFirst(allObjects, object);
  removeFirst(balls, object);
  removeFirst(bonuses, object);
  removeFirst(projectiles, object);
  removeFirst(effects, object);
  removeFirst(bricks, object);
  // A robot in play stands in bricks as well as in robots, so both are searched.
  removeFirst(robots, object);
  removeFirst(removedObjects, object);
}

void GameWorld::flushRemovals() {
  std::vector<GameObject*> doomed;
  // Swapped out first because passDepth_ is already 0: a pass begun by a destructor flushes again
  // at its end and must not meet these same objects.
  doomed.swap(doomed_);
  for (GameObject* object : doomed) {
    forget(object);
    delete object;
  }
}

void GameWorld::removeBall(Ball* ball) { destroyObject(ball); }

void GameWorld::removeBonus(Bonus* bonus) { destroyObject(bonus); }

void GameWorld::removeEffect(GameObject* effect) { destroyObject(effect); }

void GameWorld::killProjectile(Projectile* projectile) {
  // Only marks the projectile; sweepDead deletes it. The search comes first so that a pointer to
  // one already gone is never written through.
  if (std::find(projectiles.begin(), projectiles.end(), projectile) != projectiles.end())
    projectile->dead = 1;
}

void GameWorld::sweepDead() {
  auto retire = [this](auto& list) {
    for (size_t i = 0; i < list.size();) {
      Target* target = list[i];
      if (!target->dead) {
        ++i;
        continue;
      }
      // Told before onRemoved and the move to x = 200, while the brick still has its place.
      // Targets that are not a Brick are not reported.
      if (observer)
        if (auto* brick = dynamic_cast<Brick*>(target)) observer->onBrickDestroyed(BrickClassName(brick), brick->x, brick->y);
      target->onRemoved();
      target->x = 200.0f;
      // The target stays in allObjects, which still owns it; this list is only a second reference.
      removedObjects.push_back(target);
      list.erase(list.begin() + static_cast<long>(i));
    }
  };
  retire(bricks);
  retire(robots);
  for (size_t i = 0; i < projectiles.size();) {
    if (!projectiles[i]->dead) {
      ++i;
      continue;
    }
    Projectile* projectile = projectiles[i];
    // Erased here before destroyObject, which inside a pass would leave it in the list: the loop
    // would then meet the same dead projectile forever.
    projectiles.erase(projectiles.begin() + static_cast<long>(i));
    destroyObject(projectile);
  }
  for (size_t i = 0; i < particleSystems.size();) {
    if (!particleSystems[i]->dead) {
      ++i;
      continue;
    }
    // allObjects does not hold particle systems, so they are deleted directly, without waiting for
    // a pass to end.
    delete particleSystems[i];
    particleSystems.erase(particleSystems.begin() + static_cast<long>(i));
  }
}

void GameWorld::bindModels() {
  if (!models) return;
  // A plain loop: bindModel must not add or remove objects.
  for (GameObject* object : allObjects) object->bindModel(models.get());
  // Waiting robots are outside allObjects, yet they must not keep models of a theme that is gone.
  for (CRobot* robot : pendingRobots) robot->bindModel(models.get());
  for (ParticleSystem* system : particleSystems) system->lookUpTexture();
}

void GameWorld::clearLevel() {
  while (!allObjects.empty()) {
    GameObject* first = allObjects.front();
    // Taken out before the delete, so a destructor that calls back into the world no longer finds
    // the object in allObjects.
    allObjects.erase(allObjects.begin());
    delete first;
  }
  // These pointers, like those in the lists below, named objects just deleted with allObjects; a
  // later flush would delete them again.
  doomed_.clear();
  removedObjects.clear();
  bricks.clear();
  bonuses.clear();
  effects.clear();
  projectiles.clear();
  balls.clear();
  messages.clear();
  robots.clear();
  // Waiting robots are not in allObjects and need their own delete.
  for (CRobot* robot : pendingRobots) delete robot;
  pendingRobots.clear();
  for (ParticleSystem* system : particleSystems) delete system;
  particleSystems.clear();
  // At zero isLevelComplete() is true, until a level's bricks are counted.
  bricksToDestroy = 0;
  unswitchedBrothers = 0;
  if (device) {
    device->shutDown();
    delete device;
    // Lets clearLevel run twice, as when the destructor follows an explicit call.
    device = nullptr;
  }
}

bool GameWorld::anyBallHeld() const {
  return std::any_of(balls.begin(), balls.end(), [](const Ball* b) { return b->held != 0; });
}

void GameWorld::releaseBalls() {
  for (Ball* ball : balls) ball->setHeld(0);
}

// Looks for a brick in the same column (x within 0.5) whose facing edge is less than 1 unit away.
// With extents of 2 each, centres 4.9 apart count and 5.0 apart do not. Smaller y is lower.
bool GameWorld::brickNeighbour(const Target* brick, bool below) const {
  for (const Target* other : bricks) {
    if (other == brick || !(std::fabs(other->x - brick->x) < 0.5f)) continue;
    float dy = std::fabs(other->y - brick->y);
    if (below && other->y < brick->y && dy < other->extentUp + brick->extentDown + 1.0f) return true;
    if (!below && other->y > brick->y && dy < other->extentDown + brick->extentUp + 1.0f) return true;
  }
  return false;
}

void GameWorld::setPlayer(const PlayerProfile& profile) {
  player = profile;
  if (player.reachedStage > 3) player.reachedStage = 3;
}

void GameWorld::setPlayerName(const std::string& name) {
  // Changing the name also resets difficulty and progress, so a profile set earlier loses them.
  player.name = name;
  player.difficulty = 1;
  player.reachedMission = 1;
  player.reachedStage = 1;
}

}  // namespace trevox
