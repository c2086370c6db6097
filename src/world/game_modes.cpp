// The level cycle: the eight game modes, the playing step, keys, pause, lives and the hand-over at the end.
#include <cmath>

#include "app/screen_state.h"
#include "core/app_log.h"
#include "core/language.h"
#include "media/bitmap_text.h"
#include "media/sprites.h"
#include "media/texture_registry.h"
#include "objects/ball.h"
#include "objects/bonus.h"
#include "objects/brick.h"
#include "objects/device.h"
#include "objects/effects.h"
#include "objects/projectile.h"
#include "objects/robot.h"
#include "world/game_world.h"
#include "world/particle_system.h"

namespace trevox {
namespace {

// Runs the game as a state machine: each tick calls the handler of the current gameMode, and
// handlers move on through setGameMode. A level goes from start through preparation and new ball
// to play, then through the intermission to the next level; a lost last ball leads back to a new
// ball or to game over. The handlers share the clock, frameDelta and phaseStartTime, which also
// holds keys back after a menu. Objects that die stay listed until sweepDead, so steps and
// collisions come before the sweep, and drawing after it.
constexpr float kServeY = 45.0f - 34.7f;

void setAlphaBlend(RenderDevice* device, bool on) {
  device->SetRenderState(RenderState::AlphaBlendEnable, on ? 1 : 0);
  // Switching off leaves the blend factors as they are; they are set again at each switch-on.
  if (!on) return;
  device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
  device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
}

void drawPanel(RenderDevice* device, float width) {
  setAlphaBlend(device, true);
  DrawSprite(device, FindTexture("menuback1.tga"), 0.5f, 0.5f, width, 0.5f, 0, 0, 1, 1, 0xFFFFFFFFu);
  setAlphaBlend(device, false);
}

}  // namespace

const char* GameModeName(int mode) {
  // Indexed by the mode's value, so the order here has to follow the mode constants.
  static const char* const kNames[] = {"ModeGameOver",     "ModeGameComplete", "ModePrepare",   "ModePlay",
                                       "ModeIntermission", "ModeStartLevel",   "ModeNextLevel", "ModeNewBall"};
  return mode >= 0 && mode <= 7 ? kNames[mode] : "ModeUndefined";
}

void GameWorld::setGameMode(int mode) {
  gameMode = mode;
  if (observer) observer->onMode(mode);
}

void GameWorld::addScore(int points) {
  score += points;
  if (observer) observer->onScore(points, score);
}

void GameWorld::setLives(int value) {
  lives = value;
  if (observer) observer->onLives(lives);
}

// One handler runs per call. A mode set inside a handler gets its own handler on the next tick,
// while the rest of the current one still runs.
void GameWorld::tick(RenderDevice* device) {
  switch (gameMode) {
    case ModeGameOver: return modeGameOver(device);
    case ModeGameComplete: return modeGameComplete(device);
    case ModePrepare: return modePrepare(device);
    case ModePlay: return modePlay(device);
    case ModeIntermission: return modeIntermission(device);
    case ModeStartLevel: return startLevel();
    case ModeNextLevel: return modeNextLevel(device);
    case ModeNewBall: return modeNewBall(device);
    default: Log("GameMode not defined");
  }
}

void GameWorld::startGame(int difficulty, int newMission, int stage) {
  // Cleared for every new game; startOwnMission sets it again after this call.
  ownMission = nullptr;
  if (gameStarting) gameStarting(difficulty, newMission, stage);
  // Nothing of a game before carries into this one: every game starts as the session's first did.
  appearInterval_ = 0.01f;
  intermissionTimer_ = 0.0f;
  intermissionTimerSet_ = false;
  gameOverTimer_ = 0.0f;
  pendingBallSplit = 0;
  mission = newMission;
  score = 0;
  player.difficulty = difficulty;
  // Stages are ten levels long: stage 1 starts at level 1, stage 2 at 11, stage 3 at 21.
  level = stage * 10 - 9;
  switch (difficulty) {
    case 0:
      setLives(7);
      startBallSpeed = params.EasyStartBallSpeed;
      break;
    case 1:
      setLives(5);
      startBallSpeed = params.NormalStartBallSpeed;
      break;
    case 2:
      setLives(3);
      startBallSpeed = params.HardStartBallSpeed;
      break;
    default: setLives(3);
  }
  SetScreen(Game);
  cutShort_ = false;
  setGameMode(ModeStartLevel);
  resetPhase();
}

void GameWorld::startOwnMission(int difficulty, OwnMissionPlay* own, int firstLevel) {
  // Has to come first, as it clears ownMission and sets the level from the stage. Nothing is
  // loaded until the ModeStartLevel tick, so the file and level set below are in place by then.
  startGame(difficulty, 0, 1);
  ownMission = own;
  levelFile = own->levelFile();
  level = firstLevel;
}

void GameWorld::endOwnMission() {
  if (!ownMission) return;
  ownMission = nullptr;
  mission = 1;
  level = 1;
}

void GameWorld::startLevel() {
  currentTime = 0;
  previousTime = -1;
  levelTime = 0;
  phaseStartTime = 0;
  if (renderDevice) applyCamera(renderDevice);
  SetScreen(Game);
  clearLevel();
  if (renderDevice) drawScene(renderDevice);
  loadLevel();
  // The banner shows the points of this level alone: a start at 1200 and an end at 1850 gives 650.
  levelStartScore = score;
  setGameMode(ModePrepare);
}

void GameWorld::showMessage(const std::string& text) {
  // The same line again (a new ball's "Begin!") would only push the others out.
  if (messages.empty() || messages.back() != text) {
    // Trimming before the push keeps four lines at most: a fifth pushes the oldest out.
    if (messages.size() > 3) messages.pop_front();
    messages.push_back(text);
  }
  // The observer hears of repeated lines too, even when the list did not take them.
  if (observer) observer->onMessage(text);
}

void GameWorld::handleKeys() {
  const InputSource& in = Input();
  // A tap between two frames counts as a press; only the paddle's movement asks for keys held.
  if (in.KeyDownOrTapped(vk::kEscape) || in.KeyDownOrTapped(vk::kPause) || in.KeyDownOrTapped('P') ||
      in.KeyDownOrTapped(vk::kRButton)) {
    pause(true);
  }
  if (in.KeyDownOrTapped(vk::kSpace) || in.KeyDownOrTapped(vk::kLButton)) {
    if (gameMode == ModePlay) {
      serveHeldBalls();
      if (device) device->fire();
    } else if (gameMode == ModePrepare) {
      setGameMode(ModeNewBall);
    }
  }
  // During the build-up and the intermission the paddle flies by itself, so steering stops here;
  // pausing above still works.
  if (gameMode == ModePrepare || gameMode == ModeIntermission || !device) return;
  const float dt = static_cast<float>(frameDelta);
  // Without a key binding hook the arrow keys steer. Left wins when both are held, and the pad
  // counts only when neither is.
  if (in.KeyHeld(boundKey ? boundKey(0) : vk::kLeft))
    device->moveKeyboard(1, dt);
  else if (in.KeyHeld(boundKey ? boundKey(1) : vk::kRight))
    device->moveKeyboard(2, dt);
  else if (float steer = in.PadSteer(); steer != 0.0f)
    device->move(steer * Device::kKeyStep / Device::kKeyStepTime * dt);  // a full push: as fast as a held key
}

// Only the screen changes; gameMode stays, so the game resumes in the mode it was paused in.
void GameWorld::pause(bool on) {
  if (on) {
    if (pauseMenuOpener) pauseMenuOpener();
    SetScreen(PauseMenu);
    Log("Pause mode: ON");
    PlaySound("pause.wav");
  } else {
    SetScreen(Game);
    Log("Pause mode: OFF");
  }
}

void GameWorld::enterIntermission() {
  setGameMode(ModeIntermission);
  for (Ball* ball : balls) ball->setFrozen(1);
}

void GameWorld::ballLost(Ball* ball) {
  removeBall(ball);
  if (observer) observer->onBallLost();
  // Balls waiting for removal may still be listed and do not count. A life goes only with the last
  // live ball: with one life left that makes 0 and the game is over.
  for (Ball* b : balls)
    if (!b->removalPending) return;
  if (lives > 0) setLives(lives - 1);
  setGameMode(lives > 0 ? ModeNewBall : ModeGameOver);
}

void GameWorld::paddleDestroyed() {
  // Walks a copy, so that removeBall is free to change the list. However many balls were in play,
  // the loss costs a single life.
  for (Ball* ball : std::vector<Ball*>(balls)) {
    AddExplosionEffect(ball->x, ball->y, ball->z);
    removeBall(ball);
  }
  if (lives > 0) setLives(lives - 1);
  // Unlike a lost ball, this does not choose the next mode here: modeIntermission does so from the
  // lives once its time has run out.
  enterIntermission();
}

void GameWorld::moveHeldBalls(float dx) {
  for (Ball* ball : balls) ball->followDevice(dx);
}

void GameWorld::stepParticlesAndEffects() {
  float dt = static_cast<float>(frameDelta);
  forEach(particleSystems, [dt](ParticleSystem* p) { p->step(dt); });
  forEach(effects, [dt](GameObject* e) { e->step(dt); });
}

void GameWorld::drawPreparation(RenderDevice* device) {
  bindModels();
  drawBackground(device);
  // bricksShown grows in modePrepare, so the wall appears one brick at a time in list order.
  for (int i = 0; i < bricksShown && i < static_cast<int>(bricks.size()); ++i) bricks[static_cast<size_t>(i)]->render(device);
  if (this->device) this->device->render(device);
  drawWalls(device);
  float dt = static_cast<float>(frameDelta);
  forEach(particleSystems, [dt](ParticleSystem* p) { p->step(dt); });
  for (size_t i = 0; i < particleSystems.size(); ++i) particleSystems[i]->render(device);
  forEach(effects, [dt](GameObject* e) { e->step(dt); });
  for (size_t i = 0; i < effects.size(); ++i) effects[i]->render(device);
}

void GameWorld::modePrepare(RenderDevice* device) {
  tickClock();
  appearTimer += static_cast<float>(frameDelta);
  prepareTime += static_cast<float>(frameDelta);
  if (this->device) {
    this->device->lastMove = 0.0f;
    this->device->update(static_cast<float>(frameDelta));
  }
  // Mouse movement during the build-up is dropped, or the paddle would jump by the sum of it when
  // play begins.
  mouseDeltaX = 0;
  removeBottomWall();
  if (appearTimer > appearInterval_) {
    // At most one step per frame, with the rest carried over: a timer of 0.016 against an interval
    // of 0.01 leaves 0.006 for the next frame.
    appearTimer -= appearInterval_;
    if (!this->device) this->device = new Device(44.0f, 0.3f, deviceDepth);
    // Bricks wait until the paddle has arrived. Until then the short interval below keeps its
    // flight going; afterwards the level's own pace applies.
    if (this->device->flyIn()) {
      appearInterval_ = params.PrepareLevel;
      if (bricksShown < static_cast<int>(bricks.size())) {
        ++bricksShown;
        PlaySound("brickappear.wav");
      } else if (robotsShown == 0) {
        // A flag rather than a count: all robots get their appear effect in the same step, once
        // the last brick is shown.
        robotsShown = 1;
        auto appearAt = [this](const CRobot* robot) {
          auto* appear = new RobotAppearEffect(robot->x, robot->y, robot->z);
          // An effect that is not accepted still belongs to this function and has to be freed
          // here.
          if (!addEffect(appear)) delete appear;
        };
        for (const CRobot* robot : pendingRobots) appearAt(robot);
        for (const CRobot* robot : robots) appearAt(robot);
        if (!pendingRobots.empty() || !robots.empty()) PlaySound("robotappear.wav");
      }
    } else {
      appearInterval_ = 0.01f;
    }
  }
  // As in play, keys wait 0.5 s after the level was last shown behind a menu: the Escape that resumed from the
  // pause menu is still held in the next frame and would pause again at once.
  if (prepareTime > 0.5f && currentTime - phaseStartTime > 0.5) handleKeys();
  // The press that cut the last level's banner short skips this build-up too. The mode is tested
  // first because handleKeys may just have left the preparation.
  if (gameMode == ModePrepare && takeIntroCut()) setGameMode(ModeNewBall);
  drawPreparation(device);
  if (gameMode == ModePrepare && robotsShown == 1 && effects.size() == 1) {
    setGameMode(ModeNewBall);
    resetPhase();
  }
  drawHud(device);
}

void GameWorld::serveBall() {
  Device* paddle = this->device;
  // Resting on the paddle's face (1.5 above its centre) by the ball's radius, where a magnet holds a ball too:
  // higher, it floated in the air above the paddle it is served from.
  float bx = paddle->x() + 2.0f, by = paddle->y() + 2.7f;
  float slope = paddle->bounceSlope(bx);
  // The ball's path is the line y = slope * x + c. With the paddle at x 55 and y 10.3 the ball
  // starts at (57, 13); a slope of 2 gives c = 13 - 114 = -101.
  auto* ball = new Ball(bx, by, slope, by - slope * bx, startBallSpeed, 1, 0);
  if (!addObject(ball)) {
    delete ball;
    return;
  }
  balls.push_back(ball);
  PlaySound("ballappear.wav");
}

void GameWorld::modeNewBall(RenderDevice* device) {
  // The paddle may be gone by now, in which case a new one starts at x 55; an existing one keeps
  // its x and returns to serving height.
  if (!this->device)
    this->device = new Device(55.0f, kServeY, deviceDepth);
  else
    this->device->setPosition(this->device->x(), kServeY, this->device->z());
  this->device->resetDevice();
  if (balls.empty()) serveBall();
  // Robots are held back during the build-up and enter play here. Those refused are deleted, and
  // clearing the list afterwards ensures that none is added twice.
  for (CRobot* robot : pendingRobots)
    if (!addBrick(robot)) delete robot;
  pendingRobots.clear();
  ballKind = 0;
  removeBottomWall();
  mouseDeltaX = 0;
  drawScene(device);
  setGameMode(ModePlay);
  showMessage(LookupTextCopy("Begin"));
  resetPhase();
}

void GameWorld::modePlay(RenderDevice* device) {
  if (isLevelComplete()) {
    showMessage(LookupTextCopy("Level Complete1"));
    showMessage(LookupTextCopy("Level Complete2"));
    addScore(100);
    PlaySound("levelcomplete.wav");
    if (observer) observer->onLevelComplete();
    noteLevelWon();
    // Leaving ModePlay here is what makes the 100 points a single award; the step below still runs
    // for this frame.
    enterIntermission();
  }
  playingStep(device);
}

void GameWorld::playingStep(RenderDevice* device) {
  tickClock();
  float dt = static_cast<float>(frameDelta);
  levelTime += dt;
  if (levelTime > 0.5f && currentTime - phaseStartTime > 0.5) handleKeys();
  if (this->device) {
    this->device->lastMove = 0.0f;
    this->device->update(dt);
    // A higher sensitivity makes the divisor smaller: a delta of 20 moves the paddle by 2 at 0.5
    // and by 4 at 0.75. The setting has to stay below 1, where the divisor becomes zero.
    this->device->move(mouseDeltaX / ((1.0f - mouseSensitivity) * 20.0f));
  }
  mouseDeltaX = 0;
  forEach(allObjects, [dt](GameObject* o) { o->step(dt); });
  // Walked from the end, so a system that leaves the list in its own step does not shift those
  // still to come.
  for (size_t i = particleSystems.size(); i-- > 0;) particleSystems[i]->step(dt);
  if (pendingBallSplit != 0) {
    int n = pendingBallSplit;
    // Splitting waits until the walk over the objects is done. The request is cleared before it is
    // carried out, so one made during the split is kept for the next frame.
    pendingBallSplit = 0;
    splitBall(n);
  }
  if (Device* paddle = this->device) {
    forEach(allObjects, [paddle](GameObject* o) {
      if (ModelObject* m = o->asModelObject()) m->collideDevice(paddle);
    });
  }
  if (this->device && this->device->lastMove != 0.0f) {
    forEach(balls, [](Ball* ball) {
      if (!ball->frozen && ball->clearDevice()) ball->respondToDevice();
    });
  }
  sweepDead();
  drawScene(device);
}

void GameWorld::finishWonLevel() {
  for (Projectile* projectile : std::vector<Projectile*>(projectiles)) destroyObject(projectile);
  projectiles.clear();
  for (Bonus* bonus : std::vector<Bonus*>(bonuses)) removeBonus(bonus);
  forEach(bricks, [](Target* brick) { brick->onLevelEnd(); });
  forEach(robots, [](CRobot* robot) { robot->onLevelEnd(); });
  removeBottomWall();
  sweepDead();
  tickClock();
  if (device) device->resetDevice();
  // In this mode the keys can only pause; the serve press is read by cutBetweenLevels below.
  handleKeys();
  // This runs each frame until the paddle has flown off, or at once when the banner is cut short.
  if (device && (cutBetweenLevels() || device->flyAway(static_cast<float>(frameDelta)))) {
    setGameMode(ModeNextLevel);
    intermissionTimer_ = params.Intermission;
  }
  stepParticlesAndEffects();
}

void GameWorld::modeIntermission(RenderDevice* device) {
  // Loads the timer for the first intermission of a game only; later ones find it refilled on the
  // way out of the one before.
  if (!intermissionTimerSet_) {
    intermissionTimer_ = params.Intermission;
    intermissionTimerSet_ = true;
  }
  // Play goes on with the balls frozen until the time is up. Only a won level can be cut short, as
  // cutBetweenLevels is false for any other.
  if (intermissionTimer_ > 0.0f && !cutBetweenLevels()) {
    playingStep(device);
    intermissionTimer_ -= static_cast<float>(frameDelta);
    return;
  }
  for (Ball* ball : std::vector<Ball*>(balls)) removeBall(ball);
  if (isLevelComplete()) {
    finishWonLevel();
  } else {
    setGameMode(lives != 0 ? ModeNewBall : ModeGameOver);
    intermissionTimer_ = params.Intermission;
  }
  drawScene(device);
}

void GameWorld::modeNextLevel(RenderDevice* device) {
  pausedTick(device);
  if (ownMission) {
    // An own mission runs through its levels in file order and leaves the profile's missions alone.
    ownMission->levelWon(level, player.name);
    int next = 0;
    if (!ownMission->nextLevel(level, &next)) {
      PlaySound("gamecomplete.wav");
      setGameMode(ModeGameComplete);
      return;
    }
    level = next;
    showMessage(LookupTextCopy("Level") + " " + std::to_string(level));
    setGameMode(ModeStartLevel);
    return;
  }
  // Winning level 10 gives 10 / 10 + 1 = 2 and opens stage 2, which starts at level 11. Replaying
  // an earlier mission changes nothing.
  if (player.reachedMission == mission && level / 10 + 1 > player.reachedStage) player.reachedStage = level / 10 + 1;
  // Level 30 would give stage 4 above, so for missions before the third this overrides it with
  // stage 1 of the next.
  if (level == 30 && player.reachedMission == mission && mission < 3) {
    player.reachedMission = mission + 1;
    player.reachedStage = 1;
  }
  if (level < 30) {
    ++level;
  } else if (mission == 3) {
    PlaySound("gamecomplete.wav");
    setGameMode(ModeGameComplete);
    return;
  } else {
    ++mission;
    level = 1;
  }
  showMessage(LookupTextCopy("Level") + " " + std::to_string(level));
  setGameMode(ModeStartLevel);
}

void GameWorld::modeGameOver(RenderDevice* device) {
  pausedTick(device);
  // A zero timer marks the screen's first frame, so the message and sound are not repeated as it
  // counts up to 3 seconds.
  if (gameOverTimer_ == 0.0f) {
    showMessage(LookupTextCopy("Game Over"));
    PlaySound("gameover.wav");
  }
  drawPanel(device, 0.5f);
  DrawBitmapText(device, 0.5f, 0.5f, 0.08f, 0xFFFFFFFFu, kAlignCentre, LookupText("Game Over"));
  if (gameOverTimer_ >= 3.0f) {
    // Back to zero, or the next game over would skip its announcement and close at once.
    gameOverTimer_ = 0.0f;
    clearLevel();
    recordResult();
  } else {
    gameOverTimer_ += static_cast<float>(frameDelta);
  }
}

void GameWorld::recordResult() {
  if (resultRecorder)
    resultRecorder();
  else
    SetScreen(MainMenu);
}

void GameWorld::pausedTick(RenderDevice* device) {
  // With no objects there is no level to show behind the menu, so one is loaded.
  if (allObjects.empty()) loadLevel();
  tickClock();
  // Moved along on each paused frame, so the half-second wait for keys counts from the last one:
  // resuming at 12.0 lets keys through after 12.5.
  phaseStartTime = static_cast<float>(currentTime);
  if (ScreenState == PauseMenu || (ScreenState == Options && PreviousScreen() == PauseMenu))
    SetSceneLights(device, 1.0f);
  bindModels();
  drawBackground(device);
  if (this->device) {
    this->device->update(static_cast<float>(frameDelta));
    this->device->lastMove = 0.0f;
  }
  // Balls, bricks and shots are not stepped here, which is what holds the game still while
  // particles and effects run on.
  stepParticlesAndEffects();
  sweepDead();
  drawScene(device);
}

}  // namespace trevox
