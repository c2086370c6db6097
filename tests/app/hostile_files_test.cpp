// Every file the game reads or writes, with something that is not a regular file in its place: refused with a
// line, left as it was, and no run waits on it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;

enum class Hostile { Fifo, DeviceNode, Folder, DanglingLink, DeviceLink };

const char* Name(Hostile h) {
  switch (h) {
    case Hostile::Fifo: return "fifo";
    case Hostile::DeviceNode: return "device node";
    case Hostile::Folder: return "folder";
    case Hostile::DanglingLink: return "dangling link";
    case Hostile::DeviceLink: return "link to /dev/null";
  }
  return "?";
}

// Puts the thing at path; false when this account cannot make it (a device node needs root).
bool Plant(Hostile h, const fs::path& path) {
  switch (h) {
    case Hostile::Fifo: return ::mkfifo(path.c_str(), 0644) == 0;
    case Hostile::DeviceNode: return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;  // as /dev/null
    case Hostile::Folder: return fs::create_directory(path);
    case Hostile::DanglingLink: return ::symlink("nowhere/at/all", path.c_str()) == 0;
    case Hostile::DeviceLink: return ::symlink("/dev/null", path.c_str()) == 0;
  }
  return false;
}

// What stands at path now, to tell that nothing replaced it.
std::string Look(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return "missing";
  if (S_ISLNK(info.st_mode)) return "link to " + fs::read_symlink(path).string();
  return std::to_string(info.st_mode & S_IFMT) + ":" + std::to_string(info.st_ino) + ":" +
         std::to_string(info.st_rdev);
}

struct FileCase {
  const char* file;  // in the game folder
  const char* args;  // the run that reads or writes it
  int exitCode;      // refused on the command line: 2; a save that could not be made: 1; a read refused: 0
  bool written;      // the game writes the file (a read of a dangling link simply finds nothing)
  const char* missingSays;  // what a read of a dangling link logs ("" when a missing file is a first start)
  const char* says = "not a regular file";
};

const FileCase kFiles[] = {
    {"config.ini", "", 1, true, ""},
    {"scores.ini", "", 1, true, ""},
    {"players.ini", "", 0, false, ""},
    {"app.log", "", 0, true, ""},
    {"Levels/mission2.txt", "--play 2 1 1", 0, false, "No such file"},
    {"script.txt", "--script script.txt", 2, false, "No such file"},
    {"trace.jsonl", "--trace trace.jsonl", 2, true, ""},
    {"sound.wav", "--audio-out sound.wav", 2, true, ""},
    {"shot.png", "--script shot.txt", 0, true, ""},
    // Without it the folder holds no game.
    {"language.ini", "", 2, false, "holds no game data", "holds no game data"},
};

TEST(HostileFilesTest, WhatIsNotARegularFileIsRefusedLeftAsItIsAndNeverWaitedOn) {
  const fs::path root = fs::path(TREVOX_TEST_TMP) / "hostile_files";
  for (const FileCase& c : kFiles) {
    for (Hostile h : {Hostile::Fifo, Hostile::DeviceNode, Hostile::Folder, Hostile::DanglingLink,
                      Hostile::DeviceLink}) {
      SCOPED_TRACE(std::string(c.file) + " as " + Name(h));
      fs::remove_all(root);
      fs::create_directories(root);
      fs::create_directories(root / "Levels");
      if (!Plant(h, root / c.file)) continue;  // no device nodes without root
      trevox::test::MakeBareGameFolder(root);
      std::ofstream(root / "shot.txt") << "2 screenshot shot.png\n";
      const std::string before = Look(root / c.file);
      // Short runs: anything that waited on a FIFO would hit the timeout and fail the exit code.
      trevox::test::GameRun run = trevox::test::RunExecutable(
          root, std::string(TREVOX_GAME_DIR) + "/trevox",
          "--data . --headless --fixed-step 0.02 --frames 5 " + std::string(c.args), 20);
      EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
      EXPECT_EQ(Look(root / c.file), before) << "replaced";
      std::string said = run.output;
      if (std::string(c.file) != "app.log") said += trevox::test::ReadFile(root / "app.log");
      bool missing = h == Hostile::DanglingLink && !c.written;
      EXPECT_NE(said.find(missing ? c.missingSays : c.says), std::string::npos) << said;
      // Nothing left half-made beside it.
      for (const auto& entry : fs::directory_iterator(root))
        EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
    }
  }
}

}  // namespace
