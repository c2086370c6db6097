// A game frame's cost on the OpenGL device at 1152 x 864 against an empty frame (clear and present only).
// Run from anywhere: the scene frame loads level 1 of mission 1 from the built game folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/random.h"
#include "platform/offscreen/offscreen_gl.h"
#include "world/game_world.h"

using namespace trevox;

namespace {

void BM_EmptyFrame(benchmark::State& state) {
  OffscreenGl gl(1152, 864, "frame_bench");
  if (!gl.Ok()) {
    state.SkipWithError(gl.Error().c_str());
    return;
  }
  RenderDevice* device = &gl.Device();
  for (auto _ : state) {
    device->Clear(true, true, false, 0, 1.0f, 0);
    device->BeginScene();
    device->EndScene();
    device->Present();
  }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_LevelSceneFrame(benchmark::State& state) {
  OffscreenGl gl(1152, 864, "frame_bench");
  if (!gl.Ok()) {
    state.SkipWithError(gl.Error().c_str());
    return;
  }
  RenderDevice* device = &gl.Device();
  // The working directory belongs to the whole process, so it is kept here and put back after the
  // world is gone. A benchmark run later in the same process would otherwise start in the game
  // folder.
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(TREVOX_GAME_DIR);
  // Seeded before the level loads, so that code drawing on this generator starts from the same
  // state in each run.
  SeedRandom(1);
  {
    // The inner block ends the world's life before the directory is restored and before gl,
    // declared further out, is destroyed. SetWorld(nullptr) comes last inside it, so the global
    // pointer doesn't outlive the world.
    GameWorld world;
    SetWorld(&world);
    world.renderDevice = device;
    device->SetRenderState(RenderState::ZEnable, 1);
    device->SetRenderState(RenderState::ZFunc, static_cast<uint32_t>(CompareFunc::LessEqual));
    world.loadLevel();
    state.counters["bricks"] = static_cast<double>(world.bricks.size());
    uint32_t draws = 0;
    for (auto _ : state) {
      device->Clear(true, true, false, 0, 1.0f, 0);
      device->BeginScene();
      world.drawScene(device);
      device->EndScene();
      // Read before Present while the frame's count still stands; the counter reported below is
      // the last frame's, not a sum.
      draws = device->DrawCallsThisFrame();
      device->Present();
    }
    state.counters["draws"] = draws;
    world.clearLevel();
    SetWorld(nullptr);
  }
  std::filesystem::current_path(previous);
}
BENCHMARK(BM_LevelSceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
