// Benchmarks of the model reader: parsing text and binary files, loading folders, sampling and drawing.
#include <benchmark/benchmark.h>

#include <string>

#include "media/animated_model.h"
#include "media/xfile/x_document.h"
#include "platform/files.h"
#include "platform/recording/recording_render_device.h"
#include "x_test_writer.h"

namespace trevox {
namespace {

// A flat grid of side x side quads with normals, texture coordinates and one material.
std::string GridModel(int side) {
  std::string s = "xof 0302txt 0032\nFrame Grid {\n FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n Mesh {\n";
  // A row of side quads needs side + 1 vertices: side 16 gives 17 x 17 = 289 vertices and 256
  // quads.
  int n = side + 1;
  s += std::to_string(n * n) + ";\n";
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) s += std::to_string(x * 0.5) + ";" + std::to_string(y * 0.5) + ";0.125;,\n";
  // The last character here is the newline, so the semicolon replaces that and the comma before it
  // stays.
  s.back() = ';';
  s += std::to_string(side * side) + ";\n";
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // a is the quad's first corner and a + n the vertex one row on. With side 16 (n = 17), x = 2
      // and y = 1 give a = 19 and the face 19, 36, 37, 20.
      int a = y * n + x;
      s += "4;" + std::to_string(a) + "," + std::to_string(a + n) + "," + std::to_string(a + n + 1) + "," +
           std::to_string(a + 1) + ";,\n";
    }
  s.back() = ';';
  // One normal serves the whole grid, because it is flat: each face lists index 0 for its four
  // corners. The face count must match the mesh's.
  s += "MeshNormals { 1; 0;0;-1;; " + std::to_string(side * side) + ";";
  for (int f = 0; f < side * side; ++f) s += "4;0,0,0,0;,";
  // These entries end in a comma without a newline, so the semicolon replaces the comma itself and
  // the list closes with two semicolons.
  s.back() = ';';
  s += " }\nMeshTextureCoords { " + std::to_string(n * n) + ";";
  for (int i = 0; i < n * n; ++i) s += "0.5;0.25;,";
  s.back() = ';';
  s += " }\nMeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 4; 1;1;1;; 0;0;0;; } }\n }\n}\n";
  return s;
}

void ParseText(benchmark::State& state) {
  std::string text = GridModel(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A new document for each pass, so the parser never adds to an earlier result. Building and
    // destroying it is part of the measured time.
    XDocument doc;
    std::string error;
    benchmark::DoNotOptimize(ParseXFile(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &doc, &error));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ParseText)->Arg(16)->Arg(128);

void ParseBinary(benchmark::State& state) {
  std::string text = GridModel(static_cast<int>(state.range(0)));
  XDocument source;
  std::string error;
  // Parsed once outside the timing and written out as binary, so that this benchmark and ParseText
  // read the same grid in two encodings.
  ParseXFile(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &source, &error);
  std::vector<uint8_t> binary = WriteBinaryX(source, 4);
  for (auto _ : state) {
    XDocument doc;
    benchmark::DoNotOptimize(ParseXFile(binary.data(), binary.size(), &doc, &error));
  }
  // Counts the binary size, not the text size, so compare the time per pass with ParseText rather
  // than the bytes per second.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * binary.size()));
}
BENCHMARK(ParseBinary)->Arg(16)->Arg(128);

void LoadGrid(benchmark::State& state) {
  // The file is written once, before the timing; the loop then loads it by path into a new model
  // each time.
  std::string path = WriteScratch("bench_grid.x", GridModel(static_cast<int>(state.range(0))));
  RecordingRenderDevice device;
  for (auto _ : state) {
    AnimatedModel model(&device);
    model.SetTextureLoader({});
    benchmark::DoNotOptimize(model.Load(path.c_str()));
  }
}
BENCHMARK(LoadGrid)->Arg(16)->Arg(128);

// Every model of a folder, as a theme load does: the test fixtures and, once built, the game's own models.
void LoadFolder(benchmark::State& state, std::string folder) {
  std::vector<std::string> files = ListFolder(folder, "*.x");
  // Without this an empty folder would time an empty loop and report a meaningless, very fast
  // result.
  if (files.empty()) {
    state.SkipWithError(("no models in " + folder).c_str());
    return;
  }
  RecordingRenderDevice device;
  // One iteration loads the whole folder, so the reported time is per folder; divide it by the
  // "models" counter for the mean per file.
  for (auto _ : state) {
    for (const std::string& file : files) {
      AnimatedModel model(&device);
      model.SetTextureLoader({});
      benchmark::DoNotOptimize(model.Load((folder + "/" + file).c_str()));
    }
  }
  state.counters["models"] = static_cast<double>(files.size());
}
BENCHMARK_CAPTURE(LoadFolder, fixtures, std::string(TREVOX_SOURCE_DIR) + "/tests/media_model/fixtures");
BENCHMARK_CAPTURE(LoadFolder, game_graphics, std::string(TREVOX_GAME_DIR) + "/Graphics");

// One draw of a skinned, animated model: key sampling, hierarchy update and the blended groups.
void RenderSkinned(benchmark::State& state) {
  RecordingRenderDevice device;
  AnimatedModel model(&device);
  model.Load((std::string(TREVOX_SOURCE_DIR) + "/tests/media_model/fixtures/skinned_arm.x").c_str());
  float t = 0;
  for (auto _ : state) {
    model.Render(t);
    // Moves the time on so that successive draws ask for different moments of the animation. It
    // grows for the whole run and is never wrapped here.
    t += 0.01f;
    // The device records its calls, so a long run would grow without limit. Clearing only above
    // 4096 entries keeps most iterations free of that cost.
    if (device.calls.size() > 4096) device.calls.clear();
  }
}
BENCHMARK(RenderSkinned);

}  // namespace
}  // namespace trevox
