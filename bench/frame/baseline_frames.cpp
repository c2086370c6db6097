// The frames a game frame is compared with: the game's GL set-up at 1152 x 864 with nothing drawn (clear and
// present), with one full-screen bilinear textured quad, or with a kept picture copied whole (the floor of a game
// frame that shows its still layers from a picture). Prints the CPU time per frame of the whole process.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_stats.h"
#include "platform/offscreen/offscreen_gl.h"

using namespace trevox;

namespace {

int Usage() {
  std::fprintf(stderr, "usage: baseline_frames [--quad | --copy] [--frames N]\n");
  return 2;
}

// A 1024 x 1024 picture with detail at every scale, so the sampler has real work.
std::unique_ptr<Texture> MakePicture(RenderDevice& device) {
  std::unique_ptr<Texture> texture;
  if (Failed(device.CreateTexture(1024, 1024, 1, &texture)) || !texture) return nullptr;
  std::vector<uint32_t> texels(1024 * 1024);
  uint32_t seed = 12345;
  for (uint32_t& t : texels) {
    seed = seed * 1664525u + 1013904223u;
    t = 0xFF000000u | (seed >> 8);
  }
  texture->SetLevel(0, texels.data());
  return texture;
}

void DrawQuad(RenderDevice& device, Texture* texture, float w, float h) {
  const ScreenVertex v[6] = {{0, 0, 0, 1, 0xFFFFFFFFu, 0, 0, 0}, {w, 0, 0, 1, 0xFFFFFFFFu, 0, 1, 0},
                             {0, h, 0, 1, 0xFFFFFFFFu, 0, 0, 1}, {w, h, 0, 1, 0xFFFFFFFFu, 0, 1, 1},
                             {0, h, 0, 1, 0xFFFFFFFFu, 0, 0, 1}, {w, 0, 0, 1, 0xFFFFFFFFu, 0, 1, 0}};
  device.SetTexture(0, texture);
  device.SetVertexLayout(VertexLayout::Screen);
  device.DrawTriangles(2, v, sizeof(ScreenVertex));
}

}  // namespace

int main(int argc, char** argv) {
  bool quad = false, copy = false;
  long frames = 1000;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quad") == 0) {
      quad = true;
    } else if (std::strcmp(argv[i], "--copy") == 0) {
      copy = true;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::strtol(argv[++i], nullptr, 10);
      if (frames < 2) return Usage();
    } else {
      return Usage();
    }
  }
  const int width = 1152, height = 864;
  OffscreenGl gl(width, height, "baseline_frames");
  if (!gl.Ok()) {
    std::fprintf(stderr, "baseline_frames: %s\n", gl.Error().c_str());
    return 1;
  }
  RenderDevice& device = gl.Device();
  // The game's own render states: depth test, lighting off for the quad, bilinear filtering.
  device.SetRenderState(RenderState::ZEnable, 1);
  device.SetRenderState(RenderState::ZWriteEnable, 0);
  device.SetRenderState(RenderState::Lighting, 0);
  device.SetTextureStageState(0, TextureStageState::MinFilter, static_cast<uint32_t>(TextureFilter::Linear));
  device.SetTextureStageState(0, TextureStageState::MagFilter, static_cast<uint32_t>(TextureFilter::Linear));
  std::unique_ptr<Texture> picture = quad || copy ? MakePicture(device) : nullptr;
  // The kept picture: the quad drawn once into a render target.
  std::unique_ptr<Texture> kept;
  if (copy) {
    if (Failed(device.CreateRenderTarget(width, height, &kept)) || Failed(device.SetRenderTarget(kept.get()))) {
      std::fprintf(stderr, "baseline_frames: no render target\n");
      return 1;
    }
    device.Clear(true, true, false, 0, 1.0f, 0);
    DrawQuad(device, picture.get(), static_cast<float>(width), static_cast<float>(height));
    device.SetRenderTarget(nullptr);
  }

  double cpuStart = 0;
  for (long f = 0; f < frames; ++f) {
    if (f == 1) cpuStart = FrameStats::ProcessCpuSeconds();  // as --stats: the first frame is start-up
    device.Clear(true, true, false, 0, 1.0f, 0);
    device.BeginScene();
    if (kept)
      device.CopyRenderTarget(kept.get(), 0, 0, width, height);
    else if (picture)
      DrawQuad(device, picture.get(), static_cast<float>(width), static_cast<float>(height));
    device.EndScene();
    device.Present();
  }
  device.WaitForIdle();
  double cpu = FrameStats::ProcessCpuSeconds() - cpuStart;
  std::printf("cpu time per frame %.3f ms over %ld frames, peak memory %.1f MB\n", cpu * 1000.0 / (frames - 1),
              frames - 1, FrameStats::PeakMegabytes());
  return 0;
}
