// The command line: "/setup" alone, or the harness options of headless and scripted runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trevox {

// --play MISSION LEVEL DIFFICULTY: a game started at once, at any level; MISSION may also be a mission file.
struct PlayStart {
  std::string file;  // an own mission file when not empty (mission is then unused)
  int mission = 1;
  int level = 1;
  int difficulty = 1;
};

// --dump-level FILE LEVEL: print what the level loader makes of a level, then exit.
struct DumpRequest {
  std::string file;
  int level = 1;
};

// --edit [FILE [LEVEL]]: the level editor on a mission file (made when missing), at LEVEL (1 by default); without
// FILE (empty) the player's own mission file.
struct EditRequest {
  std::string file;
  int level = 1;
};

struct CommandLine {
  bool setup = false;  // exactly the one argument "/setup"
  std::string dataDir;
  bool headless = false;
  std::optional<bool> fullscreen;  // --fullscreen / --windowed: for this run, config.ini untouched
  uint32_t windowWidth = 0, windowHeight = 0;  // --window-size: the window's client area for this run
  std::string audioOut;
  std::optional<double> fixedStep;
  std::optional<uint64_t> frames;
  std::optional<uint32_t> seed;
  std::string script;
  std::optional<PlayStart> play;
  bool autopilot = false;
  std::string trace;
  std::string replay;  // --replay FILE
  bool stats = false;
  std::optional<DumpRequest> dumpLevel;
  std::string checkLevels;  // --check-levels FILE: every problem of a mission file, then exit
  std::optional<EditRequest> edit;
  bool help = false;
  bool version = false;
};

// False with a message for an unknown option, a missing or bad value, a word that is no option, or "/setup"
// together with anything else.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* out, std::string* error);

std::string HelpText();
std::string VersionText();

// The options as --help lists them, for the manual page, which is made from the same table at build time.
struct OptionHelp {
  std::string name;   // "--play"
  std::string value;  // "MISSION LEVEL DIFFICULTY"; empty for a flag
  std::string help;
};
std::vector<OptionHelp> OptionHelps();

}  // namespace trevox
