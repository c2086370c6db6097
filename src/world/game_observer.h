// What the game reports as it goes (a trace of play, for tests and bug reports); every call is optional.
#pragma once

#include <string>

namespace trevox {

class GameObserver {
 public:
  virtual ~GameObserver() = default;
  virtual void onMode(int mode) {}
  virtual void onScore(int points, int total) {}
  virtual void onLives(int lives) {}
  virtual void onBallLost() {}
  virtual void onLevelComplete() {}
  virtual void onBrickDestroyed(const char* brickClass, float x, float y) {}
  virtual void onMessage(const std::string& text) {}
  virtual void onBonusReleased(const char* kind, float x, float y) {}
  virtual void onBonusCaught(const char* kind) {}
  // A shot has entered play at (x, y): its class ("Missile") and whether a robot fired it (else the paddle).
  virtual void onShot(const char* shotClass, bool byRobot, float x, float y) {}
  virtual void onRobotDestroyed(const char* robotClass, int points) {}
  // An enemy shot reached the paddle; a shielded hit costs nothing.
  virtual void onPaddleHit(bool shielded) {}
  // A level has been loaded from a mission file, with this many bricks and robots.
  virtual void onLevelLoaded(const std::string& file, int level, int bricks, int robots) {}
  // The player served the waiting ball from the paddle at x.
  virtual void onServe(float paddleX) {}
};

// The mode's name as the trace prints it ("ModePlay").
const char* GameModeName(int mode);

}  // namespace trevox
