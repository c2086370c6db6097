// Arbitrary bytes as a mission file: the reader and the world's brick making must neither crash nor hang.
#include <cstdint>
#include <string>

#include "world/game_world.h"
#include "world/level_loader.h"
#include "world/level_reader.h"

using namespace trevox;

namespace {
GameWorld* world = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  world = new GameWorld();
  SetWorld(world);
  return 0;
}

// The first byte picks the level (1 ... 8), so headers of several numbers are found.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  int level = data[0] % 8 + 1;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  WorldLevelSink sink(world);
  ReadLevelText(text, level, sink);
  world->clearLevel();
  return 0;
}
