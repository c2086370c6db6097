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

// The clock counts nanoseconds and the game its time in floats: a step much below a microsecond gives frames
// with no elapsed time, which the loop skips before it counts them, so --frames would never be reached.
constexpr double kMinStep = 1e-6;

bool ParseStep(const std::string& text, double* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (*end != '\0' || !std::isfinite(value) || value < kMinStep || value > 10) return false;
  *out = value;
  return true;
}

bool ParseInt(const std::string& text, int low, int high, int* out) {
  uint64_t n = 0;
  if (!ParseUnsigned(text, static_cast<uint64_t>(high), &n) || static_cast<int>(n) < low) return false;
  *out = static_cast<int>(n);
  return true;
}

// The values of an option that takes several, as the parser hands them over: one a line.
std::vector<std::string> Split(const std::string& joined) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = joined.find('\n', start)) != std::string::npos; start = end + 1)
    parts.push_back(joined.substr(start, end - start));
  parts.push_back(joined.substr(start));
  return parts;
}

struct Option {
  const char* name;
  const char* value;  // nullptr: a flag
  const char* help;
  bool (*apply)(const std::string& value, CommandLine* out);
  int values = 1;  // how many words follow an option with a value; several are handed over one a line
  int optional = 0;  // how many more words it takes when they follow and are no options
};

const Option kOptions[] = {
    {"--data", "DIR", "run in DIR (the game folder); the other paths given are then relative to DIR",
     [](const std::string& v, CommandLine* o) { return !(o->dataDir = v).empty(); }},
    {"--headless", nullptr, "no visible window (offscreen video, silent audio); boxes go to stderr and app.log",
     [](const std::string&, CommandLine* o) { return o->headless = true; }},
    {"--fullscreen", nullptr, "full screen for this run (the display keeps its mode), config.ini untouched",
     [](const std::string&, CommandLine* o) { return *(o->fullscreen = true); }},
    {"--windowed", nullptr, "in a window for this run, config.ini untouched (Alt+Enter switches while playing)",
     [](const std::string&, CommandLine* o) { return !*(o->fullscreen = false); }},
    {"--window-size", "WxH", "the window's client area for this run, e.g. 1920x1080 (200 ... 16384 each)",
     [](const std::string& v, CommandLine* o) {
       size_t x = v.find('x');
       int w = 0, h = 0;
       if (x == std::string::npos || !ParseInt(v.substr(0, x), 200, 16384, &w) ||
           !ParseInt(v.substr(x + 1), 200, 16384, &h))
         return false;
       o->windowWidth = static_cast<uint32_t>(w);
       o->windowHeight = static_cast<uint32_t>(h);
       return true;
     }},
    {"--audio-out", "FILE.wav", "mix all sound into FILE.wav instead of an audio device",
     [](const std::string& v, CommandLine* o) { return !(o->audioOut = v).empty(); }},
    {"--fixed-step", "S", "every frame advances the clock by exactly S seconds (0.000001 <= S <= 10)",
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
    {"--play", "MISSION LEVEL DIFFICULTY",
     "start a game at once: mission 1-3 or a mission file, level 1-30 (a file's: any it holds), difficulty 0 easy, "
     "1 normal, 2 hard",
     [](const std::string& v, CommandLine* o) {
       std::vector<std::string> a = Split(v);
       PlayStart p;
       bool number = !a[0].empty() && a[0].find_first_not_of("0123456789") == std::string::npos;
       if (!number) p.file = a[0];
       if (a[0].empty() || (number && !ParseInt(a[0], 1, 3, &p.mission)) ||
           !ParseInt(a[1], number ? 1 : 0, number ? 30 : 1000000, &p.level) || !ParseInt(a[2], 0, 2, &p.difficulty))
         return false;
       o->play = p;
       return true;
     },
     3},
    {"--autopilot", nullptr, "a computer player steers the paddle with the mouse, serves and fires",
     [](const std::string&, CommandLine* o) { return o->autopilot = true; }},
    {"--trace", "FILE", "write every game event to FILE, one JSON object a line",
     [](const std::string& v, CommandLine* o) { return !(o->trace = v).empty(); }},
    {"--stats", nullptr, "at exit, print frame times, CPU time per frame, draw calls and the peak memory",
     [](const std::string&, CommandLine* o) { return o->stats = true; }},
    {"--dump-level", "FILE LEVEL", "print the bricks and robots of level LEVEL of mission file FILE as JSON, exit",
     [](const std::string& v, CommandLine* o) {
       std::vector<std::string> a = Split(v);
       DumpRequest d;
       d.file = a[0];
       if (d.file.empty() || !ParseInt(a[1], 0, 1000000, &d.level)) return false;
       o->dumpLevel = d;
       return true;
     },
     2},
    {"--check-levels", "FILE", "list every problem of mission file FILE with its line; exit 1 when there is any",
     [](const std::string& v, CommandLine* o) { return !(o->checkLevels = v).empty(); }},
    {"--edit", "FILE [LEVEL]", "the level editor on mission file FILE (made when missing), at LEVEL",
     [](const std::string& v, CommandLine* o) {
       std::vector<std::string> a = Split(v);
       EditRequest e;
       e.file = a[0];
       if (e.file.empty() || (a.size() > 1 && !ParseInt(a[1], 1, 30, &e.level))) return false;
       o->edit = e;
       return true;
     },
     1, 1},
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
    // A word that is no option is a typing slip (a value without its option, "/setup" among options): it is
    // refused rather than quietly starting something other than what was asked.
    if (arg == "/setup") {
      *error = "/setup takes no other arguments";
      return false;
    }
    if (arg.rfind("--", 0) != 0) {
      *error = (arg.size() > 1 && arg[0] == '-') ? "unknown option " + arg : "unexpected argument \"" + arg + "\"";
      return false;
    }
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
      if (i + static_cast<size_t>(option->values) >= args.size()) {
        *error = name + " needs " + (option->values > 1 ? "the values " : "a value ") + option->value;
        return false;
      }
      value = args[++i];
      for (int k = 1; k < option->values; ++k) value += "\n" + args[++i];
      for (int k = 0; k < option->optional && i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0; ++k)
        value += "\n" + args[++i];
    } else if (option->value && inlineValue && option->values > 1) {
      *error = name + " takes its values as separate words";
      return false;
    } else if (!option->value && inlineValue) {
      *error = name + " takes no value";
      return false;
    }
    if (!option->apply(value, out)) {
      std::string shown = value;
      for (char& c : shown)
        if (c == '\n') c = ' ';
      *error = "bad value \"" + shown + "\" for " + name + " " + option->value;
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
    if (left.size() > 22) left += "\n" + std::string(22, ' ');
    text += left + " " + o.help + "\n";
  }
  return text;
}

std::string VersionText() { return "trevox 0.1.0\n"; }

}  // namespace trevox
