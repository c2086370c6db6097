// Costs of loading a full level and of one sweep and step pass over 600 objects.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "objects/brick_kinds.h"
#include "world/game_world.h"
#include "world/level_loader.h"
#include "world/level_reader.h"

using namespace trevox;

namespace {

// Sixteen columns by twelve rows of mixed kinds: as full as a real level gets.
std::string FullLevel() {
  const char* kinds[] = {"Usual", "Hard", "Bomb", "Switch", "3Switch", "Partial", "Animated", "LifeSurprise"};
  std::string text = "LEVEL (1)\n{\n";
  for (int row = 0; row < 12; ++row)
    text += "Brick (1, " + std::to_string(8 + row) + ") - (16, " + std::to_string(8 + row) + ") " +
            kinds[row % 8] + " " + std::to_string(row % 3 + 1) + "\n";
  return text + "}\n";
}

void BM_LoadFullLevel(benchmark::State& state) {
  GameWorld world;
  SetWorld(&world);
  std::string text = FullLevel();
  for (auto _ : state) {
    WorldLevelSink sink(&world);
    ReadLevelText(text, 1, sink);
    benchmark::DoNotOptimize(world.bricks.size());
    world.clearLevel();
  }
  SetWorld(nullptr);
}
BENCHMARK(BM_LoadFullLevel);

void BM_StepAndSweep600(benchmark::State& state) {
  GameWorld world;
  SetWorld(&world);
  for (int i = 0; i < 600; ++i) world.addBrick(new HardBrick(10.0f + i % 16, 40.0f + i / 16, 65, "", 1));
  for (auto _ : state) {
    world.forEach(world.allObjects, [](GameObject* o) { o->step(0.016f); });
    world.sweepDead();
  }
  world.clearLevel();
  SetWorld(nullptr);
}
BENCHMARK(BM_StepAndSweep600);

}  // namespace
