// Lookups against a cached language.ini and config.ini, and the cost of a re-parse after a change.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/ini_store.h"
#include "core/language.h"
#include "core/settings.h"
#include "platform/files.h"

namespace {

using namespace trevox;

// A language file the size of a real one: a few hundred keys in two languages.
void MakeFiles() {
  static bool made = false;
  if (made) return;
  made = true;
  char folder[] = "/tmp/core_bench.XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) std::abort();
  std::string text;
  for (const char* language : {"DEUTSCH", "ENGLISH"}) {
    text += std::string("[") + language + "]\n";
    for (int i = 0; i < 300; ++i) text += "Text" + std::to_string(i) + "=Some visible text number " + std::to_string(i) + "\n";
  }
  WriteFileAtomic("language.ini", text);
  WriteFileAtomic("config.ini", "[VIDEO]\nMode=800 x 600\nBrightness=0.800000\n[SOUND]\nSfxVolume=0.750000\n");
  SetLanguageName("ENGLISH");
  // Files younger than the file clock's coarsest tick are re-read on every lookup; let them settle.
  sleep(3);
}

void BM_LookupTextCached(benchmark::State& state) {
  MakeFiles();
  for (auto _ : state) benchmark::DoNotOptimize(LookupText("Text250"));
}
BENCHMARK(BM_LookupTextCached);

void BM_ReadSettingCached(benchmark::State& state) {
  MakeFiles();
  char value[kSettingSize];
  for (auto _ : state) benchmark::DoNotOptimize(ReadSetting("SOUND", "SfxVolume", value));
}
BENCHMARK(BM_ReadSettingCached);

void BM_LookupTextReparsed(benchmark::State& state) {
  MakeFiles();
  for (auto _ : state) {
    DropIniCache();
    benchmark::DoNotOptimize(LookupText("Text250"));
  }
}
BENCHMARK(BM_LookupTextReparsed);

}  // namespace
