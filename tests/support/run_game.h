// Running the built trevox executable in a test's own folder, for the end-to-end tests.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace trevox::test {

struct GameRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `executable` with cwd = folder and the given environment assignments in front; the arguments pass through
// the shell, quoted by the caller.
inline GameRun RunExecutable(const std::filesystem::path& folder, const std::string& executable,
                             const std::string& args, int timeoutSeconds = 120, const std::string& env = "") {
  std::string command = "cd '" + folder.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + env +
                        " timeout " + std::to_string(timeoutSeconds) + " '" + executable + "' " + args + " 2>&1";
  GameRun result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Runs the built game with `folder` as its game folder (--data, so its files and the paths given are there).
inline GameRun RunGame(const std::filesystem::path& folder, const std::string& args, int timeoutSeconds = 120) {
  return RunExecutable(folder, std::string(TREVOX_GAME_DIR) + "/trevox", "--data '" + folder.string() + "' " + args,
                       timeoutSeconds);
}

// A folder that runs like the game folder (its data linked in) but keeps its own config.ini and app.log.
inline void LinkGameData(const std::filesystem::path& folder) {
  for (const char* entry : {"Graphics", "Sound", "Levels", "Resources", "language.ini"}) {
    std::filesystem::path target = std::filesystem::path(TREVOX_GAME_DIR) / entry;
    if (!std::filesystem::exists(target)) continue;
    std::filesystem::remove_all(folder / entry);  // a bare stand-in (MakeBareGameFolder), never followed
    std::filesystem::create_symlink(target, folder / entry);
  }
}

// The least a folder must hold to count as a game folder (an empty language.ini, an empty first mission file and
// a Graphics folder), for runs that need none of the data itself and start faster without it.
inline void MakeBareGameFolder(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder / "Graphics");
  std::filesystem::create_directories(folder / "Levels");
  for (const char* file : {"language.ini", "Levels/mission1.txt"})
    if (!std::filesystem::exists(folder / file)) std::ofstream(folder / file, std::ios::binary);
}

// A fresh folder for the running test, `prefix` + its name under the tests' scratch folder, with the game's data
// linked in. Whatever an earlier run left there is gone.
inline std::filesystem::path FreshGameFolder(const std::string& prefix, const std::string& testName) {
  std::filesystem::path folder = std::filesystem::path(TREVOX_TEST_TMP) / (prefix + testName);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  LinkGameData(folder);
  return folder;
}

// A portable copy of the game in `folder`: the executable (a hard link) beside links to the data, so the game
// finds its data beside itself and keeps its files there. Returns the executable's path.
inline std::string MakePortableCopy(const std::filesystem::path& folder) {
  LinkGameData(folder);
  std::filesystem::path exe = folder / "trevox";
  std::filesystem::path built = std::filesystem::path(TREVOX_GAME_DIR) / "trevox";
  std::error_code linkError;
  std::filesystem::create_hard_link(built, exe, linkError);
  if (linkError) std::filesystem::copy_file(built, exe);
  return exe.string();
}

}  // namespace trevox::test
