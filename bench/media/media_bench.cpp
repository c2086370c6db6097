// Costs of loading a theme-sized folder of textures and of drawing a screen full of bitmap text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/language.h"
#include "media/bitmap_text.h"
#include "media/texture_registry.h"
#include "platform/offscreen/offscreen_gl.h"
#include "platform/recording/recording_render_device.h"

using namespace trevox;

namespace {

void PutU16(std::string* b, uint32_t v) {
  b->push_back(static_cast<char>(v & 0xFF));
  b->push_back(static_cast<char>((v >> 8) & 0xFF));
}

// An uncompressed 32-bit top-down .tga with a soft gradient, so every mip level has real work.
std::string Targa(uint32_t side) {
  std::string b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  PutU16(&b, side);
  PutU16(&b, side);
  b.push_back(32);
  b.push_back(0x28);
  for (uint32_t y = 0; y < side; ++y) {
    for (uint32_t x = 0; x < side; ++x) {
      b.push_back(static_cast<char>(x));
      b.push_back(static_cast<char>(y));
      b.push_back(static_cast<char>(x ^ y));
      b.push_back(static_cast<char>(0xFF - x));
    }
  }
  return b;
}

// A scratch game folder as the current directory for the length of one benchmark.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / ("trevox-media-bench-" + name)), previous_(std::filesystem::current_path()) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_ / "Graphics");
    std::filesystem::current_path(path_);
  }
  ~ScratchFolder() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  void Write(const std::string& file, const std::string& bytes) const {
    std::ofstream(path_ / file, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path path_, previous_;
};

// Thirty 128 x 128 textures, about what one theme folder holds.
void BM_LoadTextureFolder(benchmark::State& state) {
  ScratchFolder folder("textures");
  const std::string image = Targa(128);
  for (int i = 0; i < 30; ++i) folder.Write("Graphics/tex" + std::to_string(i) + ".tga", image);
  RecordingRenderDevice device;
  for (auto _ : state) {
    LoadTextureFolder(&device, "Graphics\\");
    benchmark::DoNotOptimize(TextureCount());
    ReleaseTextures();
    device.calls.clear();
  }
  state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_LoadTextureFolder)->Unit(benchmark::kMillisecond);

const char kLine[] = "THE QUICK BROWN FOX JUMPS OVER 12 DOGS!";

// Twenty lines of forty characters: more text than any menu shows.
void DrawScreenOfText(RenderDevice* device) {
  for (int row = 0; row < 20; ++row) {
    DrawBitmapText(device, 0.5f, 0.05f + row * 0.045f, 0.04f, 0xFFFFFFFF, kAlignCentre, kLine);
  }
}

void LoadFont(const ScratchFolder& folder, RenderDevice* device) {
  folder.Write("Graphics/font.tga", Targa(256));
  folder.Write("language.ini", "[ENGLISH]\nSymbolList=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,:!?-\n");
  SetLanguageName("ENGLISH");
  LoadTextureFolder(device, "Graphics\\");
  SelectFont("font.tga");
}

void BM_DrawScreenOfBitmapText(benchmark::State& state) {
  ScratchFolder folder("text");
  RecordingRenderDevice device;
  LoadFont(folder, &device);
  for (auto _ : state) {
    DrawScreenOfText(&device);
    benchmark::DoNotOptimize(device.calls.size());
    device.calls.clear();
  }
  state.SetItemsProcessed(state.iterations() * 20 * static_cast<int64_t>(sizeof(kLine) - 1));
  ReleaseTextures();
  SelectFont("none");
}
BENCHMARK(BM_DrawScreenOfBitmapText)->Unit(benchmark::kMicrosecond);

// The same screen on the OpenGL device in an offscreen window, one presented frame per iteration.
void BM_DrawScreenOfBitmapTextGl(benchmark::State& state) {
  OffscreenGl gl(1152, 864, "media_bench");
  if (!gl.Ok()) {
    state.SkipWithError(gl.Error().c_str());
    return;
  }
  RenderDevice* device = &gl.Device();
  ScratchFolder folder("text-gl");
  LoadFont(folder, device);
  for (auto _ : state) {
    device->Clear(true, true, false, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    DrawScreenOfText(device);
    device->EndScene();
    device->Present();
  }
  state.SetItemsProcessed(state.iterations() * 20 * static_cast<int64_t>(sizeof(kLine) - 1));
  ReleaseTextures();
  SelectFont("none");
}
BENCHMARK(BM_DrawScreenOfBitmapTextGl)->Unit(benchmark::kMicrosecond);

}  // namespace
