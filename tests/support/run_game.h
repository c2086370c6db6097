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

// Runs the game with cwd = folder; the arguments pass through the shell, quoted by the caller.
inline GameRun RunGame(const std::filesystem::path& folder, const std::string& args, int timeoutSeconds = 120) {
  std::string command = "cd '" + folder.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout " +
                        std::to_string(timeoutSeconds) + " '" + std::string(TREVOX_GAME_DIR) + "/trevox' " + args +
                        " 2>&1";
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

// A folder that runs like the game folder (its data linked in) but keeps its own config.ini and app.log.
inline void LinkGameData(const std::filesystem::path& folder) {
  for (const char* entry : {"Graphics", "Sound", "Levels", "Resources", "language.ini"}) {
    std::filesystem::path target = std::filesystem::path(TREVOX_GAME_DIR) / entry;
    if (std::filesystem::exists(target)) std::filesystem::create_symlink(target, folder / entry);
  }
}

}  // namespace trevox::test
