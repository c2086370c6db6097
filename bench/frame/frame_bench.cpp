// A game frame's cost on the OpenGL device at 1152 x 864 against an empty frame (clear and present only).
// Run from anywhere: the scene frame loads level 1 of mission 1 from the built game folder.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/random.h"
#include "platform/gl/gl_render_device.h"
#include "world/game_world.h"

using namespace trevox;

namespace {

struct GlSurface {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<RenderDevice> device;

  GlSurface() {
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("frame_bench", 0, 0, 1152, 864, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return;
    context = SDL_GL_CreateContext(window);
    if (!context) return;
    GlDeviceHost host;
    SDL_Window* w = window;
    host.drawableSize = [w](uint32_t* dw, uint32_t* dh) {
      int iw = 0, ih = 0;
      SDL_GL_GetDrawableSize(w, &iw, &ih);
      *dw = static_cast<uint32_t>(iw);
      *dh = static_cast<uint32_t>(ih);
    };
    host.present = [w] { SDL_GL_SwapWindow(w); };
    host.vsync = false;
    device = CreateGlRenderDevice(host);
  }
  ~GlSurface() {
    device.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

void BM_EmptyFrame(benchmark::State& state) {
  GlSurface gl;
  if (!gl.device) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  for (auto _ : state) {
    gl.device->Clear(true, true, false, 0, 1.0f, 0);
    gl.device->BeginScene();
    gl.device->EndScene();
    gl.device->Present();
  }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_LevelSceneFrame(benchmark::State& state) {
  GlSurface gl;
  if (!gl.device) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(TREVOX_GAME_DIR);
  SeedRandom(1);
  {
    GameWorld world;
    SetWorld(&world);
    world.renderDevice = gl.device.get();
    gl.device->SetRenderState(RenderState::ZEnable, 1);
    gl.device->SetRenderState(RenderState::ZFunc, static_cast<uint32_t>(CompareFunc::LessEqual));
    world.loadLevel();
    state.counters["bricks"] = static_cast<double>(world.bricks.size());
    uint32_t draws = 0;
    for (auto _ : state) {
      gl.device->Clear(true, true, false, 0, 1.0f, 0);
      gl.device->BeginScene();
      world.drawScene(gl.device.get());
      gl.device->EndScene();
      draws = gl.device->DrawCallsThisFrame();
      gl.device->Present();
    }
    state.counters["draws"] = draws;
    world.clearLevel();
    SetWorld(nullptr);
  }
  std::filesystem::current_path(previous);
}
BENCHMARK(BM_LevelSceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
