// The play trace written as JSON lines.
#include "app/game_trace.h"

#include <iterator>

#include "app/screen_state.h"
#include "core/json_text.h"
#include "frame/frame_timer.h"
#include "objects/ball.h"
#include "objects/device.h"
#include "platform/process_memory.h"
#include "world/game_world.h"

namespace trevox {
namespace {

// Turns the game's events into JSON lines. BeforeFrame keeps the current frame number, each event
// handler builds only its own fields, and write() puts type, frame and time in front and sends the
// line to the file. Once the file has failed, later events are dropped silently until Close
// reports it. Screen names come from a table in the order of the screen numbers, whose length is
// checked at compile time; a number outside it gives "Unknown".
const char* screenName(int screen) {
  static const char* const kNames[] = {"MainMenu", "PlayerSelect", "Welcome", "Game",
                                       "PauseMenu", "HighScores", "Options", "Logo", "Help", "Editor"};
  static_assert(std::size(kNames) == kScreenCount);
  return screen >= 0 && screen < kScreenCount ? kNames[screen] : "Unknown";
}

}  // namespace

// A failed open is not reported here; the caller has to ask Ok().
GameTrace::GameTrace(const std::string& path) { file_.Open(path, false); }

// The result is lost here, so a caller who must know whether the trace is whole calls Close itself
// first.
GameTrace::~GameTrace() { Close(); }

bool GameTrace::Close() { return file_.Close(true); }

void GameTrace::write(const char* type, const std::string& fields) {
  if (!file_.IsOpen() || file_.Failed()) return;
  // The fields bring their own leading comma, so an empty string still gives a valid object.
  // onLives(3) in frame 12 gives type "lives", frame 12, the time, then "lives":3.
  std::string line = "{\"type\":\"" + std::string(type) + "\",\"frame\":" + std::to_string(frame_) +
                     ",\"time\":" + FloatText(FrameTimer(TimerGetAppTime)) + fields + "}\n";
  // Each line goes out whole or not at all; after a failed one the trace stops, and Close says so.
  file_.Write(line);
}

void GameTrace::onMode(int mode) {
  std::string fields = ",\"mode\":\"" + std::string(GameModeName(mode)) + "\"";
  // Each level's start also says how much memory the game holds, so soak runs can see it grow or not.
  if (mode == ModeStartLevel) fields += ",\"memoryKb\":" + std::to_string(ResidentMemoryKb());
  write("mode", fields);
}

void GameTrace::onScore(int points, int total) {
  write("score", ",\"points\":" + std::to_string(points) + ",\"total\":" + std::to_string(total));
}

void GameTrace::onLives(int lives) { write("lives", ",\"lives\":" + std::to_string(lives)); }

void GameTrace::onBallLost() { write("ballLost", ""); }

void GameTrace::onLevelComplete() { write("levelComplete", ""); }

void GameTrace::onBrickDestroyed(const char* brickClass, float x, float y) {
  write("brickDestroyed",
        ",\"class\":\"" + std::string(brickClass) + "\",\"x\":" + FloatText(x) + ",\"y\":" + FloatText(y));
}

// JsonString supplies the quotes as well, so none are added around it. Names written between
// literal quotes elsewhere are not escaped and must hold no quote or backslash.
void GameTrace::onMessage(const std::string& text) { write("message", ",\"text\":" + JsonString(text)); }

void GameTrace::onSaveNotice(const std::string& text) { write("saveNotice", ",\"text\":" + JsonString(text)); }

void GameTrace::onBonusReleased(const char* kind, float x, float y) {
  write("bonusReleased", ",\"kind\":" + JsonString(kind) + ",\"x\":" + FloatText(x) + ",\"y\":" + FloatText(y));
}

void GameTrace::onBonusCaught(const char* kind) {
  // What the catch left behind, so a trace shows each effect without replaying the game.
  std::string fields = ",\"kind\":" + JsonString(kind);
  // Without a world the line carries the kind alone.
  if (const GameWorld* world = GetWorld()) {
    int balls = 0;
    // Balls waiting to be removed are not counted: three balls with one pending give 2.
    for (const Ball* ball : world->balls) balls += ball->removalPending ? 0 : 1;
    fields += ",\"lives\":" + std::to_string(world->lives) + ",\"balls\":" + std::to_string(balls) +
              ",\"ballKind\":" + std::to_string(world->ballKind) +
              ",\"pendingSplit\":" + std::to_string(world->pendingBallSplit) +
              ",\"bottomWall\":" + (world->walls.size() == 4 ? "true" : "false");
    // The paddle's fields are absent when there is no paddle, so a reader of the trace must not
    // rely on them.
    if (const Device* paddle = world->device)
      fields += ",\"paddleWidth\":" + FloatText(paddle->width) + ",\"weapon\":" + std::to_string(paddle->weapon) +
                ",\"magnet\":" + std::to_string(paddle->magnet) + ",\"shield\":" + std::to_string(paddle->shield);
  }
  write("bonusCaught", fields);
}

void GameTrace::onShot(const char* shotClass, bool byRobot, float x, float y) {
  // The shooter is written as "robot" or "paddle", not as a boolean.
  write("shot", ",\"class\":\"" + std::string(shotClass) + "\",\"by\":\"" + (byRobot ? "robot" : "paddle") +
                    "\",\"x\":" + FloatText(x) + ",\"y\":" + FloatText(y));
}

void GameTrace::onRobotDestroyed(const char* robotClass, int points) {
  write("robotDestroyed", ",\"class\":\"" + std::string(robotClass) + "\",\"points\":" + std::to_string(points));
}

void GameTrace::onPaddleHit(bool shielded) {
  // The std::string is needed because two character pointers cannot be added.
  write("paddleHit", std::string(",\"shielded\":") + (shielded ? "true" : "false"));
}

void GameTrace::onLevelLoaded(const std::string& file, int level, int bricks, int robots) {
  write("levelLoaded", ",\"file\":" + JsonString(file) + ",\"level\":" + std::to_string(level) +
                           ",\"bricks\":" + std::to_string(bricks) + ",\"robots\":" + std::to_string(robots));
}

void GameTrace::onServe(float paddleX) { write("serve", ",\"x\":" + FloatText(paddleX)); }

void GameTrace::onScreen(int screen) {
  // A name set by SetScreenName wins over the number, even one out of range; an empty name brings
  // the table back.
  const std::string name = screenName_.empty() ? screenName(screen) : screenName_;
  write("screen", ",\"screen\":\"" + name + "\"");
}

void GameTrace::onSound(const std::string& name) { write("sound", ",\"file\":" + JsonString(name)); }

}  // namespace trevox
