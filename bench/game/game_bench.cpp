// Cost of one playing frame on a full level (16 x 12 bricks) with one and with seven balls in flight, against a
// box paddle and against the game's own paddle models, and with seven balls among 20 falling bonuses, 40 shots
// and 8 robots.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame/frame_timer.h"
#include "media/model_registry.h"
#include "core/random.h"
#include "objects/ball.h"
#include "objects/bonus.h"
#include "objects/bonus_factory.h"
#include "objects/brick_kinds.h"
#include "objects/device.h"
#include "objects/projectile.h"
#include "objects/robot.h"
#include "platform/clock.h"
#include "platform/recording/null_render_device.h"
#include "world/game_world.h"

using namespace trevox;

namespace {

// A closed box of 15 x 3 x 3 for the paddle's parts, so that balls near it run the real mesh tests.
std::string PaddleBox() {
  return "xof 0302txt 0032\nMesh {\n 8;\n"
         " -7.5;-1.5;-1.5;, 7.5;-1.5;-1.5;, 7.5;1.5;-1.5;, -7.5;1.5;-1.5;,\n"
         " -7.5;-1.5;1.5;, 7.5;-1.5;1.5;, 7.5;1.5;1.5;, -7.5;1.5;1.5;;\n"
         " 12;\n 3;0,2,1;, 3;0,3,2;, 3;4,5,6;, 3;4,6,7;, 3;0,1,5;, 3;0,5,4;,\n"
         " 3;3,7,6;, 3;3,6,2;, 3;0,4,7;, 3;0,7,3;, 3;1,2,6;, 3;1,6,5;;\n}\n";
}

// The world in play: indestructible bricks the balls keep bouncing off, one counted brick out of reach so the
// level never ends, the bottom wall so no ball is lost, and the paddle at rest.
class PlayingLevel {
 public:
  explicit PlayingLevel(int ballCount, bool realPaddle = false) {
    folder_ = std::filesystem::temp_directory_path() / "trevox-game-bench";
    std::filesystem::create_directories(folder_ / "Graphics");
    for (const char* name : {"top.x", "middle.x", "bottom.x", "robot-okrs.x", "robot-bombs.x", "robots.x",
                             "robot-fires.x", "missile.x", "bomb.x"})
      std::ofstream(folder_ / "Graphics" / name) << PaddleBox();
    // Every object gets its model, so the run measures play and not log lines about missing files.
    for (const BonusKind& kind : BonusKinds()) std::ofstream(folder_ / "Graphics" / kind.model) << PaddleBox();
    // The game's own models, built with it, or boxes for every part.
    const std::string graphics = realPaddle ? std::string(TREVOX_GAME_DIR) + "/Graphics/" : folder_.string() + "/Graphics/";
    BindClock(&clock_);
    ResetFrameTimer();
    FrameTimer(TimerStart);
    SetWorld(&world_);
    world_.renderDevice = &device_;
    world_.models->LoadModelFolder(nullptr, graphics.c_str());
    for (int row = 0; row < 12; ++row)
      for (int col = 0; col < 16; ++col)
        world_.addBrick(new AlwaysBrick(5.5f + 5.0f * col, 45.0f + 3.0f * row, deviceDepth, ""));
    world_.addBrick(new HardBrick(200.0f, 200.0f, deviceDepth, "", 1));
    world_.addBottomWall();
    world_.device = new Device(44.0f, 10.3f, deviceDepth);
    for (int i = 0; i < ballCount; ++i) {
      float x = 10.0f + 10.0f * i, y = 25.0f, slope = (i % 2 ? -1.0f : 1.0f) * (0.6f + 0.3f * i);
      auto* ball = new Ball(x, y, slope, y - slope * x, world_.params.MaxBallSpeed, 0, 0);
      world_.addObject(ball);
      world_.balls.push_back(ball);
    }
    world_.setGameMode(ModePlay);
  }
  ~PlayingLevel() {
    world_.clearLevel();
    SetWorld(nullptr);
    BindClock(nullptr);
    ResetFrameTimer();
    std::filesystem::remove_all(folder_);
  }

  // Eight robots that never fall: plain and fire robots among the bricks, turning and bomb robots in their list,
  // on paths below the bricks where the balls meet them; the shield keeps the fire robots' bullets off the paddle.
  void addRobots() {
    const std::vector<float> none;
    for (int i = 0; i < 2; ++i) {
      float y = 22.0f + 4.0f * i;
      world_.addBrick(new CRobot(10, y, deviceDepth, {80}, {y}, 0.2f, "s", 7, 4, 1000000));
      world_.addBrick(new CRobotFire(80, y + 2, deviceDepth, {10}, {y + 2}, 0.15f, "s", 7, 4, 1000000, 200));
      auto* okr = new CRobotOkr(20, y + 10, deviceDepth, {70, 45}, {y + 10, y + 6}, 0.15f, "s", 7, 3.7f, 1000000);
      auto* bomb = new CRobotBomb(30 + 20.0f * i, 40, deviceDepth, none, none, 0.2f, "s", 7, 3.7f, 1000000, 1 << 30);
      for (CRobot* robot : {static_cast<CRobot*>(okr), static_cast<CRobot*>(bomb)}) {
        world_.addObject(robot);
        world_.robots.push_back(robot);
      }
    }
    world_.device->shield = 1;
  }
  // Tops up the falling bonuses and the shots, away from the paddle so that nothing is caught and nothing changes
  // the game: bullets rise from below into the bricks, enemy bullets fall past the paddle's right.
  void topUp(size_t bonuses, size_t shots) {
    auto kinds = BonusKinds();
    while (world_.bonuses.size() < bonuses) {
      const BonusKind& kind = kinds[static_cast<size_t>(RandomInt(0, static_cast<int>(kinds.size()) - 1))];
      Bonus* bonus = MakeBonus(kind.name, static_cast<float>(RandomInt(62, 82)), 44.0f);
      if (!bonus || !world_.addBonus(bonus)) delete bonus;
    }
    for (size_t n = world_.projectiles.size(); n < shots; ++n) {
      Projectile* shot = nullptr;
      if (n % 2)
        shot = new EnemyBullet(static_cast<float>(RandomInt(62, 82)), 40, deviceDepth - 4, false);
      else
        shot = new Projectile(static_cast<float>(RandomInt(8, 80)), 15, deviceDepth, false);
      if (!world_.addProjectile(shot)) delete shot;
    }
  }

  void frame() {
    clock_.BeginFrame();
    world_.tick(&device_);
  }
  GameWorld& world() { return world_; }

 private:
  std::filesystem::path folder_;
  FixedStepClock clock_{1.0 / 60.0};
  // Draws nothing and keeps nothing: the frame's own cost, without a driver's or a recording's.
  NullRenderDevice device_;
  GameWorld world_;
};

void BM_PlayingFrame(benchmark::State& state) {
  PlayingLevel level(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (int i = 0; i < 120; ++i) level.frame();  // two seconds in: trails and sparks at their usual numbers
  for (auto _ : state) level.frame();
  state.counters["balls"] = static_cast<double>(level.world().balls.size());
  state.counters["particleSystems"] = static_cast<double>(level.world().particleSystems.size());
}
// Arguments: balls, and 1 for the game's paddle models (built with the game) instead of the box.
BENCHMARK(BM_PlayingFrame)->Args({1, 0})->Args({7, 0})->Args({1, 1})->Args({7, 1})->Unit(benchmark::kMicrosecond);

// Seven balls with 20 bonuses, 40 shots and 8 robots; what falls out or strikes is replaced outside the timing.
void BM_CrowdedPlayingFrame(benchmark::State& state) {
  SeedRandom(3);
  PlayingLevel level(7);
  level.addRobots();
  for (int i = 0; i < 120; ++i) {
    level.topUp(20, 40);
    level.frame();
  }
  for (auto _ : state) {
    state.PauseTiming();
    level.topUp(20, 40);
    state.ResumeTiming();
    level.frame();
  }
  GameWorld& world = level.world();
  state.counters["balls"] = static_cast<double>(world.balls.size());
  state.counters["bonuses"] = static_cast<double>(world.bonuses.size());
  state.counters["shots"] = static_cast<double>(world.projectiles.size());
  size_t robots = world.robots.size();
  for (const Target* t : world.bricks) robots += dynamic_cast<const CRobot*>(t) != nullptr;
  state.counters["robots"] = static_cast<double>(robots);
  state.counters["particleSystems"] = static_cast<double>(world.particleSystems.size());
}
BENCHMARK(BM_CrowdedPlayingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
