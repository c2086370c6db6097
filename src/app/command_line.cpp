// Parsing the command line by a table of options.
#include "app/command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace trevox {
namespace {

bool ParseUnsigned(const std::string& text, uint64_t max, uint64_t* out) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;  // no signs, no blanks
  errno = 0;
  char* end = nullptr;
  unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value > max) return false;
  *out = value;
  return true;
}

bool ParseStep(const std::string& text, double* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (*end != '\0' || !std::isfinite(value) || value <= 0 || value > 10) return false;
  *out = value;
  return true;
}

struct Option {
  const char* name;
  const char* value;  // nullptr: a flag
  const char* help;
  bool (*apply)(const std::string& value, CommandLine* out);
};

const Option kOptions[] = {
    {"--data", "DIR", "run in DIR (the game folder); the other paths given are then relative to DIR",
     [](const std::string& v, CommandLine* o) { return !(o->dataDir = v).empty(); }},
    {"--headless", nullptr, "no visible window (offscreen video, silent audio); boxes go to stderr and app.log",
     [](const std::string&, CommandLine* o) { return o->headless = true; }},
    {"--audio-out", "FILE.wav", "mix all sound into FILE.wav instead of an audio device",
     [](const std::string& v, CommandLine* o) { return !(o->audioOut = v).empty(); }},
    {"--fixed-step", "S", "every frame advances the clock by exactly S seconds (0 < S <= 10)",
     [](const std::string& v, CommandLine* o) {
       double s = 0;
       if (!ParseStep(v, &s)) return false;
       o->fixedStep = s;
       return true;
     }},
    {"--frames", "N", "close through the normal close path after N frames",
     [](const std::string& v, CommandLine* o) {
       uint64_t n = 0;
       if (!ParseUnsigned(v, UINT64_MAX, &n)) return false;
       o->frames = n;
       return true;
     }},
    {"--seed", "N", "seed the random numbers with N (0 ... 4294967295) instead of the clock",
     [](const std::string& v, CommandLine* o) {
       uint64_t n = 0;
       if (!ParseUnsigned(v, UINT32_MAX, &n)) return false;
       o->seed = static_cast<uint32_t>(n);
       return true;
     }},
    {"--script", "FILE", "play the input events of FILE (\"FRAME key down VK_LEFT\", ... one a line)",
     [](const std::string& v, CommandLine* o) { return !(o->script = v).empty(); }},
    {"--help", nullptr, "list the options and exit", [](const std::string&, CommandLine* o) { return o->help = true; }},
    {"--version", nullptr, "print the version and exit",
     [](const std::string&, CommandLine* o) { return o->version = true; }},
};

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* out, std::string* error) {
  *out = CommandLine{};
  if (args.size() == 1 && args[0] == "/setup") {
    out->setup = true;
    return true;
  }
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) continue;
    std::string name = arg, value;
    bool inlineValue = false;
    if (size_t eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inlineValue = true;
    }
    const Option* option = nullptr;
    for (const Option& o : kOptions) {
      if (name == o.name) option = &o;
    }
    if (!option) {
      *error = "unknown option " + name;
      return false;
    }
    if (option->value && !inlineValue) {
      if (i + 1 >= args.size()) {
        *error = name + " needs a value " + option->value;
        return false;
      }
      value = args[++i];
    } else if (!option->value && inlineValue) {
      *error = name + " takes no value";
      return false;
    }
    if (!option->apply(value, out)) {
      *error = "bad value \"" + value + "\" for " + name + " " + option->value;
      return false;
    }
  }
  return true;
}

std::string HelpText() {
  std::string text =
      "Usage: trevox [options]\n"
      "       trevox /setup        choose the full-screen video mode, then exit\n\nOptions:\n";
  for (const Option& o : kOptions) {
    std::string left = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
    if (left.size() < 22) left.resize(22, ' ');
    text += left + " " + o.help + "\n";
  }
  return text;
}

std::string VersionText() { return "trevox 0.1.0\n"; }

}  // namespace trevox
