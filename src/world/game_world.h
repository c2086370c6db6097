// GameWorld: the one game in progress, with its clock, object lists, tunables, player and the shared counters.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render_device.h"
#include "platform/input.h"
#include "world/game_observer.h"
#include "world/gameplay_params.h"
#include "world/level_reader.h"
#include "world/own_mission_play.h"
#include "world/picture_cache.h"
#include "world/player_profile.h"

namespace trevox {

class GameObject;
class Target;
class Brick;
class Ball;
class Bonus;
class Projectile;
class CRobot;
class Device;
class ParticleSystem;
class Camera;
class ModelRegistry;
class MusicPlayer;

constexpr size_t kListLimit = 600;
// What bricks leave free of the list for play: the paddle, balls, bonuses, shots and effects. A level of more
// bricks than that would start without its paddle, never to be won.
constexpr size_t kRoomForPlay = 100;

enum GameMode {
  ModeGameOver = 0,
  ModeGameComplete = 1,
  ModePrepare = 2,
  ModePlay = 3,
  ModeIntermission = 4,
  ModeStartLevel = 5,
  ModeNextLevel = 6,
  ModeNewBall = 7,
};

class GameWorld {
 public:
  GameWorld();
  ~GameWorld();
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  // Clock and mode.
  void resetClock();
  void resetPhase();
  void tickClock();
  void setGameMode(int mode);
  void addScore(int points);

  // Object lists. The typed adds check their own list first and allObjects second.
  bool addObject(GameObject* object);
  bool addBrick(Target* brick);  // bricks, and robots entering play
  bool addProjectile(Projectile* projectile);
  bool addEffect(GameObject* effect);
  bool addBonus(Bonus* bonus);
  void destroyObject(GameObject* object);
  void removeBall(Ball* ball);
  void removeBonus(Bonus* bonus);
  void removeEffect(GameObject* effect);
  void killProjectile(Projectile* projectile);
  void sweepDead();
  void bindModels();
  void clearLevel();

  // Runs fn over a list; objects removed meanwhile are skipped and deleted once the outermost pass ends,
  // so nothing is skipped, revisited or touched after deletion.
  template <typename T, typename Fn>
  void forEach(std::vector<T*>& list, Fn fn) {
    ++passDepth_;
    for (size_t i = 0; i < list.size(); ++i) {
      T* object = list[i];
      if (object && !isPendingRemoval(object)) fn(object);
    }
    if (--passDepth_ == 0) flushRemovals();
  }

  // Lights (or, outright, blasts) every brick of the 3 x 3 grid block around (x, y); plays and shows the blast.
  void explodeAt(float x, float y, bool destroyOutright);

  // Queries.
  bool isLevelComplete() const { return bricksToDestroy == 0; }
  bool anyBallHeld() const;
  void releaseBalls();
  // The player's serve: releases the held balls, and counts it when a ball was waiting.
  void serveHeldBalls();
  bool brickNeighbour(const Target* brick, bool below) const;

  // Player and settings.
  void setPlayer(const PlayerProfile& profile);
  void setPlayerName(const std::string& name);
  void setMouseSensitivity(float value) { mouseSensitivity = value; }

  // Levels and themes.
  void setTheme(bool force);
  int loadLevel();
  void ensureLevelLoaded();
  const std::string& currentTheme() const { return currentTheme_; }

  // The level cycle: one tick per frame of the game screen, dispatched on gameMode.
  void tick(RenderDevice* device);
  void startGame(int difficulty, int mission, int stage);
  // A game of an own mission from `level` on; the mission object must outlive the game (endOwnMission).
  void startOwnMission(int difficulty, OwnMissionPlay* own, int level);
  // After its result is recorded: the world forgets the own mission and shows the first mission behind menus.
  void endOwnMission();
  void startLevel();
  void pause(bool on);
  void handleKeys();
  void showMessage(const std::string& text);
  void enterIntermission();
  void ballLost(Ball* ball);
  void paddleDestroyed();
  void moveHeldBalls(float dx);
  void pausedTick(RenderDevice* device);
  void drawHud(RenderDevice* device);
  // Texts over the playfield: the banner of a level won, the hint while a ball waits to be served.
  void drawLevelBanner(RenderDevice* device);
  void drawServeHint(RenderDevice* device);
  bool serveHintWanted();  // a ball waits in play and the player has not served often enough to know how
  // Serves this player has made, counted up to the few after which the hint stays away.
  int servesSeen();
  // Hands the finished game's result to the high-score table; until the table's screen is bound, the game
  // returns to the main menu as a result that does not enter the table would.
  void recordResult();
  std::function<void()> resultRecorder;
  // The pause menu renews its texts and selection before it shows; a world without menus only switches screen.
  std::function<void()> pauseMenuOpener;
  // The virtual key bound to a steering slot (0 turn left, 1 turn right); without it the arrows steer.
  std::function<int(int slot)> boundKey;
  // Told as a game starts, before anything of it has changed (a replay takes its starting point here).
  std::function<void(int difficulty, int mission, int stage)> gameStarting;
  GameObserver* observer = nullptr;
  OwnMissionPlay* ownMission = nullptr;  // the own mission being played (mission is then 0); null otherwise

  // What caught bonuses do to the game.
  void addLife();
  void slowBalls();
  void speedBalls();
  void splitBall(int n);
  void shrinkPaddle();
  void growPaddle();
  void changeBallKind(int kind);
  void armPaddle(int weapon);
  void giveMagnet();
  void giveShield();
  void addBottomWall();
  void removeBottomWall();

  // Scene.
  void applyCamera(RenderDevice* device);
  void drawBackground(RenderDevice* device);
  void drawWalls(RenderDevice* device);
  void drawScene(RenderDevice* device);
  // The pictures of what stays still (backdrop, walls, panel, still bricks; the menu backdrop), drawn once and
  // shown by a copy until what they show changes. Released with the device's resources.
  PictureCache pictures;
  // The full-screen picture behind a menu (a level is loaded first if none is); "menuback.bmp", the main
  // menu's, also runs the shower of falling balls with their trails.
  void drawMenuBackdrop(RenderDevice* device, const char* textureName);

  double currentTime = 0;
  double previousTime = -1;
  float levelTime = 0;
  float phaseStartTime = 0;
  std::vector<GameObject*> allObjects;
  std::vector<GameObject*> removedObjects;
  std::vector<Ball*> balls;
  std::vector<Bonus*> bonuses;
  std::vector<Projectile*> projectiles;
  std::vector<GameObject*> effects;
  std::deque<std::string> messages;
  int ballKind = 0;
  std::string levelFile;
  int pendingBallSplit = 0;
  float appearTimer = 0;
  float prepareTime = 0;
  int bricksShown = 0;
  int robotsShown = 0;
  std::string hudLabels[6];
  float startBallSpeed = 0.4f;
  PlayerProfile player;
  Device* device = nullptr;
  std::vector<Target*> bricks;  // bricks, and robots that have entered play
  std::vector<ParticleSystem*> particleSystems;
  std::vector<CRobot*> robots;
  std::vector<CRobot*> pendingRobots;
  std::unique_ptr<Camera> camera;
  GameplayParams params;
  int videoQuality = 0;
  int gameMode = 3;
  double frameDelta = 0;
  int mission = 1;
  int level = 1;
  int lives = 0;
  int score = 0;
  int levelStartScore = 0;  // the score when the level began, for what the level scored
  RenderDevice* renderDevice = nullptr;
  std::unique_ptr<ModelRegistry> models;
  // The session's music: started when the logo hands over to the main menu, stopped first at shutdown.
  std::unique_ptr<MusicPlayer> music;
  int mouseX = 0, mouseY = 0;
  float mouseDeltaX = 0;
  float mouseSensitivity = 0.5f;

  // The shared values every object reads: wall positions and the bricks still to destroy.
  std::vector<float> walls;
  int bricksToDestroy = 0;
  int unswitchedBrothers = 0;

 private:
  bool isPendingRemoval(const GameObject* object) const;
  void flushRemovals();
  void forget(GameObject* object);
  void readSettings();
  void setLives(int value);
  void modeGameOver(RenderDevice* device);
  void modeGameComplete(RenderDevice* device);
  void modePrepare(RenderDevice* device);
  void modePlay(RenderDevice* device);
  void modeIntermission(RenderDevice* device);
  void modeNextLevel(RenderDevice* device);
  void modeNewBall(RenderDevice* device);
  void playingStep(RenderDevice* device);
  void drawPreparation(RenderDevice* device);
  void finishWonLevel();
  // The serve key or a click, pressed after the level was won, ends the wait: the rest of the intermission
  // and, once (takeIntroCut), the next level's preparation.
  void noteLevelWon();
  bool cutBetweenLevels();
  bool takeIntroCut();
  void stepParticlesAndEffects();
  void serveBall();
  void drawBallShower(RenderDevice* device);
  void drawBottomWall(RenderDevice* device);
  void drawSideWalls(RenderDevice* device);
  // The still bricks as parts of the scene's picture, kept between frames for their storage.
  std::vector<PicturePart> pictureParts_;
  bool drawnInPicture(const Target* brick) const;
  Texture* stillPicture(RenderDevice* device);

  float appearInterval_ = 0.01f;
  float showerTrailTime_ = 0.0f;  // shared by every ball of the shower: one trail each 0.007 s
  float intermissionTimer_ = 0.0f;
  bool intermissionTimerSet_ = false;
  float gameOverTimer_ = 0.0f;
  uint32_t continueState_ = 0x33333333u;
  double levelWonAt_ = 0.0;
  bool cutShort_ = false;
  std::string servesPlayer_;
  bool servesLoaded_ = false;
  int serves_ = 0;

  int passDepth_ = 0;
  std::vector<GameObject*> doomed_;
  std::string currentTheme_;
};

// The world of the running game; null before scene initialisation and after shutdown.
GameWorld* GetWorld();
void SetWorld(GameWorld* world);

}  // namespace trevox
