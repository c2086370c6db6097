// A fresh working folder and a fresh world for each world test.
#include "world_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/random.h"
#include "support/tiny_wave.h"
#include "media/sound_registry.h"
#include "platform/recording/audio_recording.h"

namespace trevox {

// Each test gets its own folder, emptied of what an earlier run left. It becomes the current
// folder before the world is made, because config.ini and app.log are found by relative paths. The
// fixed seed makes random values repeat from run to run.
void WorldTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  folder_ = std::string(TREVOX_TEST_TMP) + "/world/" + info->test_suite_name() + "." + info->name();
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(folder_);
  SeedRandom(1);
  makeWorld();
}

void WorldTest::TearDown() {
  if (soundOpen_) {
    // The observer holds this fixture's pointer and must not outlive it.
    SetSoundObserver({});
    ShutdownSound();
  }
  SetWorld(nullptr);
  world_.reset();
  std::filesystem::current_path(previous_);
}

void WorldTest::makeWorld() {
  // The old world is unregistered and destroyed before the new one is built, so two never exist at
  // once.
  SetWorld(nullptr);
  world_.reset();
  world_ = std::make_unique<GameWorld>();
  SetWorld(world_.get());
}

void WorldTest::writeFile(const std::string& name, const std::string& text) {
  std::filesystem::path path(name);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(name, std::ios::binary) << text;
}

// A log that was never written reads as "".
std::string WorldTest::readLog() const {
  std::ifstream in("app.log", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Counts occurrences, not lines: a line holding the needle twice adds 2.
int WorldTest::countLines(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

void WorldTest::listenToSounds(std::initializer_list<const char*> names) {
  for (const char* name : names) writeFile(std::string("Sound/") + name, test::TinyWave());
  RecordingAudio().Reset();
  // The files must exist before the folder is loaded.
  InitSound();
  LoadSoundFolder("Sound\\");
  SetSoundObserver([this](const std::string& name) { sounds_.push_back(name); });
  soundOpen_ = true;
}

}  // namespace trevox
