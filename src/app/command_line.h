// The command line: "/setup" alone, or the harness options of headless and scripted runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trevox {

struct CommandLine {
  bool setup = false;  // exactly the one argument "/setup"
  std::string dataDir;
  bool headless = false;
  std::string audioOut;
  std::optional<double> fixedStep;
  std::optional<uint64_t> frames;
  std::optional<uint32_t> seed;
  std::string script;
  bool help = false;
  bool version = false;
};

// False with a message for an unknown option, a missing or bad value. Arguments that are not options
// (not starting with "--") start the game as any other command line does.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* out, std::string* error);

std::string HelpText();
std::string VersionText();

}  // namespace trevox
