// The autopilot's play: meet the falling ball where it will cross the paddle line, a little off centre so the
// ball leaves towards the bricks still standing; while the balls are far, fetch the falling bonuses worth having;
// and step out from under the robots' shots.
#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/screen_state.h"
#include "objects/ball.h"
#include "objects/bonus.h"
#include "objects/device.h"
#include "objects/projectile.h"
#include "objects/robot.h"
#include "platform/recording/scripted_input.h"
#include "platform/window.h"
#include "world/game_world.h"

namespace trevox {
namespace {

constexpr float kPaddleLine = 11.8f;  // where a resting paddle meets balls
constexpr float kMaxStep = 3.0f;      // playfield units per frame: a brisk hand, not a teleport
// Seconds to spare when fetching a bonus before a ball comes down.
constexpr float kSafety = 0.2f;

// Follows the ball's line down to the paddle line, folding it back at the side walls as the ball bounces.
float landingX(const Ball& ball, float left, float right) {
  if (std::fabs(ball.slope) < 1e-4f) return ball.x;
  float x = (kPaddleLine - ball.intercept) / ball.slope;
  float width = right - left;
  float t = std::fmod(x - left, 2.0f * width);
  if (t < 0) t += 2.0f * width;
  return left + (t <= width ? t : 2.0f * width - t);
}

bool falling(const Ball& ball) {
  // y = slope * x + intercept with x moving along direction: y falls when slope and direction differ in sign.
  return ball.slope * static_cast<float>(ball.direction) < 0.0f;
}

// The standing brick the next bounce should go for: the lowest one that counts, the most exposed.
const Target* chooseBrick(const GameWorld& world) {
  const Target* best = nullptr;
  for (const Target* t : world.bricks) {
    // Robots among the bricks never count towards the level and do not stay put: not worth aiming at.
    if (t->dead || t->x > world.walls[2] || dynamic_cast<const CRobot*>(t)) continue;
    if (!best || t->y < best->y) best = t;
  }
  return best;
}

// Where the paddle's centre must be for a ball landing at x to leave towards the brick: a ball striking d units
// from the centre leaves at slope 7.5 / d, so d follows from the slope of the line to the brick.
float aimFor(const Target* brick, float landing) {
  if (!brick) return landing;
  float dx = brick->x - landing;
  if (std::fabs(dx) < 0.5f) return landing;  // straight up: strike the centre
  float slope = (brick->y - kPaddleLine) / dx;
  float d = std::clamp(7.5f / slope, -6.0f, 6.0f);
  return landing - d;
}

// Whether catching the kind would change anything for the better: never the smaller paddle or the faster balls,
// and nothing the paddle or the balls already have.
bool wantsBonus(const GameWorld& world, const std::string& name) {
  const Device* paddle = world.device;
  if (name == "Small" || name == "Fast") return false;
  if (name == "Big") return paddle->width < 20.0f;
  if (name == "Magnet") return !paddle->magnet;
  if (name == "Shield") return !paddle->shield;
  if (name == "Wall") return world.walls.size() < 4;
  if (name == "Bullet") return paddle->weapon != kGuns;
  if (name == "Missile") return paddle->weapon != kMissiles;
  if (name == "SuperMissile") return paddle->weapon != kSuperMissiles;
  if (name == "UsualBall") return world.ballKind != kUsualBall;
  if (name == "FireBall") return world.ballKind != kFireBall;
  if (name == "Plasma") return world.ballKind != kPlasmaBall;
  if (name == "Slow") {
    return std::any_of(world.balls.begin(), world.balls.end(),
                       [&](const Ball* b) { return b->currentSpeed() > world.params.MinBallSpeed; });
  }
  return true;  // a life, more balls
}

// Seconds until the ball comes down to the paddle line: straight down when falling, otherwise up to the lowest
// brick above it (or the top wall) and back.
float secondsToComeDown(const GameWorld& world, const Ball& ball) {
  float vy = ball.currentSpeed() / 0.01f * std::fabs(ball.slope) / std::sqrt(1.0f + ball.slope * ball.slope);
  if (!(vy > 0.1f)) return 1e6f;  // level flight: it comes down only after a bounce
  if (falling(ball)) return std::max(0.0f, ball.y - kPaddleLine) / vy;
  float ceiling = world.walls[1];
  for (const Target* t : world.bricks)
    if (!t->dead && t->y > ball.y) ceiling = std::min(ceiling, t->y - t->extentDown);
  return (std::max(0.0f, ceiling - ball.y) + std::max(0.0f, ceiling - kPaddleLine)) / vy;
}

// The wanted bonus that reaches the paddle line first among those the paddle can fetch and still be back under
// the ball in time, or null.
const Bonus* chooseBonus(const GameWorld& world, float ballSeconds, float ballLanding) {
  const float paddleSpeed = kMaxStep / 0.02f;
  const float bonusSpeed = std::max(world.params.BonusSpeed / 0.02f, 0.1f);
  const Bonus* best = nullptr;
  float bestSeconds = 0.0f;
  for (const Bonus* bonus : world.bonuses) {
    if (bonus->removalPending || bonus->y < kPaddleLine - 1.0f) continue;
    if (!wantsBonus(world, bonus->kind().name)) continue;
    float seconds = (bonus->y - kPaddleLine - 1.0f) / bonusSpeed;
    float reach = std::fabs(bonus->x - world.device->x()) / paddleSpeed;
    float back = std::fabs(ballLanding - bonus->x) / paddleSpeed;
    if (reach > std::max(seconds, 0.0f) + 0.1f || std::max(seconds, reach) + back + kSafety > ballSeconds) continue;
    if (!best || seconds < bestSeconds) {
      best = bonus;
      bestSeconds = seconds;
    }
  }
  return best;
}

// Seconds until the ball comes down to the paddle line (a large number when it is not falling).
float secondsToLand(const Ball& ball) {
  float perSecond = ball.currentSpeed() * 100.0f * std::fabs(ball.slope) / std::sqrt(1.0f + ball.slope * ball.slope);
  return perSecond > 0.0f ? std::max(0.0f, ball.y - kPaddleLine) / perSecond : 1e9f;
}

// Moves the target out from under the enemy shots falling on it: to the nearest place no shot will fall on, unless
// the ball to be caught lands first and that place would miss it. A shield stops bullets, so then only bombs count.
float dodgeShots(const GameWorld& world, const Device& paddle, float target, const Ball* ball, float landing) {
  const float half = paddle.width * 0.5f + 1.5f;
  const float fall = world.params.BulletSpeed * 100.0f;  // units per second
  const float low = paddle.lowestX() + 0.05f, high = paddle.highestX() - 0.05f;
  std::vector<float> threats;  // the x of every shot that will come down within a few seconds
  float soonest = 1e9f;       // seconds until the first shot falls on the target
  for (const Projectile* shot : world.projectiles) {
    if (!shot->hostile() || shot->dead) continue;
    if (paddle.shield && !dynamic_cast<const Bomb*>(shot)) continue;
    float above = shot->y - paddle.y();
    if (above < -2.0f || above > 35.0f) continue;
    threats.push_back(shot->x);
    if (std::fabs(shot->x - target) < half && fall > 0.0f) soonest = std::min(soonest, std::max(0.0f, above) / fall);
  }
  // A shot about to land is not crossed on the way: the paddle waits on its own side until it has fallen past.
  for (const Projectile* shot : world.projectiles) {
    if (!shot->hostile() || shot->dead || (paddle.shield && !dynamic_cast<const Bomb*>(shot))) continue;
    float above = shot->y - paddle.y();
    if (above < -2.0f || above > 5.0f) continue;
    if (paddle.x() < shot->x && target > shot->x - half) target = std::min(target, shot->x - half - 0.5f);
    if (paddle.x() > shot->x && target < shot->x + half) target = std::max(target, shot->x + half + 0.5f);
  }
  if (soonest == 1e9f) return target;
  auto safe = [&](float x) {
    for (float t : threats)
      if (std::fabs(t - x) < half) return false;
    return true;
  };
  float best = target;
  bool found = false;
  for (float t : threats) {
    for (float x : {t - half - 0.5f, t + half + 0.5f}) {
      if (x < low || x > high || !safe(x)) continue;
      if (!found || std::fabs(x - target) < std::fabs(best - target)) best = x;
      found = true;
    }
  }
  if (!found) return target;  // nowhere is safe: keep to the ball
  if (ball && secondsToLand(*ball) < soonest && std::fabs(best - landing) > paddle.width * 0.5f - 1.0f)
    return target;  // save the ball first; the shot is dodged once it is caught
  return best;
}

}  // namespace

AutopilotChoice ChooseAutopilotMove(const GameWorld& world) {
  AutopilotChoice choice;
  const Device* paddle = world.device;
  if (!paddle) return choice;
  choice.targetX = paddle->x();
  float left = world.walls[0], right = world.walls[2];
  const Ball* watched = nullptr;
  float ballSeconds = 1e6f;  // until the first ball comes down
  const Ball* first = nullptr;
  for (const Ball* ball : world.balls) {
    if (ball->frozen || ball->removalPending) continue;
    if (ball->held) {
      choice.press = true;
      continue;
    }
    // The lowest falling ball is the one to save first.
    if (falling(*ball) && (!watched || ball->y < watched->y)) watched = ball;
    float seconds = secondsToComeDown(world, *ball);
    if (seconds < ballSeconds) {
      ballSeconds = seconds;
      first = ball;
    }
  }
  float firstLanding = first ? landingX(*first, left + first->radius, right - first->radius) : paddle->x();
  // A ball held on the paddle travels with it: only a ball in flight limits the fetching.
  const Bonus* wanted = !world.balls.empty() ? chooseBonus(world, ballSeconds, firstLanding) : nullptr;
  float landing = choice.targetX;
  if (watched) landing = landingX(*watched, left + watched->radius, right - watched->radius);
  if (wanted) {
    choice.targetX = wanted->x;
  } else if (watched) {
    choice.targetX = aimFor(chooseBrick(world), landing);
  } else if (!world.balls.empty()) {
    choice.targetX = world.balls.front()->x;
  }
  choice.targetX = dodgeShots(world, *paddle, choice.targetX, watched, landing);
  // Inside the paddle's own limits (a hair in, for rounding): a move that would pass one is refused whole.
  choice.targetX = std::clamp(choice.targetX, paddle->lowestX() + 0.05f, paddle->highestX() - 0.05f);
  if (paddle->weapon != kNoWeapon) choice.press = true;
  return choice;
}

void Autopilot::BeforeFrame(uint64_t) {
  const GameWorld* world = GetWorld();
  bool playing = world && ScreenState == Game &&
                 (world->gameMode == ModePrepare || world->gameMode == ModePlay || world->gameMode == ModeIntermission);
  AutopilotChoice choice = playing ? ChooseAutopilotMove(*world) : AutopilotChoice{};
  if (input_ && choice.press != pressed_) {
    // Alternating presses: a held button would launch a ball the moment it is served, before the paddle aims.
    input_->SetKey(vk::kSpace, choice.press);
    pressed_ = choice.press;
  } else if (input_ && pressed_) {
    input_->SetKey(vk::kSpace, false);
    pressed_ = false;
  }
  if (!playing || !world->device || !frame_.MainWindow() || !frame_.MainWindow()->Exists()) return;
  float move = std::clamp(choice.targetX - world->device->x(), -kMaxStep, kMaxStep);
  if (std::fabs(move) < 0.05f) return;
  // The same path as a person's mouse: a move away from the window centre, which the game turns into a paddle
  // move of offset / ((1 - sensitivity) x 20) and then puts the cursor back.
  uint32_t width = 0, height = 0;
  // Asked of its own input, so a recorded game holds only what the game itself asked.
  if (input_)
    input_->ClientSize(&width, &height);
  else
    ClientSize(&width, &height);
  float pixels = move * (1.0f - world->mouseSensitivity) * 20.0f;
  int x = static_cast<int>(static_cast<float>(width) * 0.5f + pixels);
  int y = static_cast<int>(height / 2);
  if (input_) input_->SetCursorPos(x, y);
  frame_.HandleMessage(frame_.MainWindow(), wm::kMouseMove, 0, MakeLParam(x, y));
}

}  // namespace trevox
