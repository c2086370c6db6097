// Arbitrary bytes as a mission file: the reader and the world's brick making must neither crash nor hang.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/user_folders.h"

#include "world/game_world.h"
#include "world/level_loader.h"
#include "world/level_reader.h"

using namespace trevox;

namespace {
GameWorld* world = nullptr;
std::string folder;

void RemoveFolder() {
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The loader logs what it cannot read: into a folder of the fuzzer's own, emptied every run, gone at the end.
  char pattern[] = "/tmp/level_fuzz.XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  folder = pattern;
  std::atexit(RemoveFolder);
  SetUserFolders(UserFolders{folder, folder, folder});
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
  ::unlink((folder + "/app.log").c_str());
  return 0;
}
