// Parsing the command line by a table of options.
#include "app/command_line.h"

#include "app/option_values.h"

namespace trevox {
namespace {

bool ParseUnsigned(const std::string& text, uint64_t max, uint64_t* out) { return ReadOptionCount(text, 0, max, out); }

// The clock counts nanoseconds and the game its time in floats: a step much below a microsecond gives frames
// with no elapsed time, which the loop skips before it counts them, so --frames would never be reached.
constexpr double kMinStep = 1e-6;

bool ParseStep(const std::string& text, double* out) { return ReadOptionDecimal(text, kMinStep, 10, out); }

bool ParseInt(const std::string& text, int low, int high, int* out) { return ReadOptionInt(text, low, high, out); }

// The values of an option that takes several, as the parser hands them over: one a line.
std::vector<std::string> Split(const std::string& joined) {
  // Gives one part more than there are line breaks: "3\n12\n1" becomes "3", "12", "1", and an
  // empty string gives one empty part.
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

// One row an option: the parser, --help and the manual page trevox.6 (written by dist/man at build time) all read
// this table, so a new option is added here and nowhere else.
const Option kOptions[] = {
    {"--data", "DIR", "run in DIR (the game folder); the other paths given are then relative to DIR",
     [](const std::string& v, CommandLine* o) { return ReadOptionPath(v, &o->dataDir); }},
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
     [](const std::string& v, CommandLine* o) { return ReadOptionPath(v, &o->audioOut); }},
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
     [](const std::string& v, CommandLine* o) { return ReadOptionPath(v, &o->script); }},
    {"--play", "MISSION LEVEL DIFFICULTY",
     "start a game at once: mission 1-3 or a mission file, level 1-30 (a file's: any it holds), difficulty 0 easy, "
     "1 normal, 2 hard",
     [](const std::string& v, CommandLine* o) {
       std::vector<std::string> a = Split(v);
       PlayStart p;
       // A word made only of what numbers are written with is a mission number, read as strictly as any
       // other number (" 1", "+1" and "0x1" are refused); a file name holds something else.
       bool number = !a[0].empty() && a[0].find_first_not_of("0123456789 \t+-xX.") == std::string::npos;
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
     [](const std::string& v, CommandLine* o) { return ReadOptionPath(v, &o->trace); }},
    {"--replay", "FILE", "watch the recorded game FILE (one of replays/), then exit",
     [](const std::string& v, CommandLine* o) { return ReadOptionPath(v, &o->replay); }},
    {"--stats", nullptr, "at exit, print frame times, CPU time per frame, draw calls and the peak memory",
     [](const std::string&, CommandLine* o) { return o->stats = true; }},
    {"--dump-level", "FILE LEVEL", "print the bricks and robots of level LEVEL of mission file FILE as JSON, exit",
     [](const std::string& v, CommandLine* o) {
       std::vector<std::string> a = Split(v);
       DumpRequest d;
       if (!ReadOptionPath(a[0], &d.file) || !ParseInt(a[1], 0, 1000000, &d.level)) return false;
       o->dumpLevel = d;
       return true;
     },
     2},
    {"--check-levels", "FILE", "list every problem of mission file FILE with its line; exit 1 when there is any",
     [](const std::string& v, CommandLine* o) { return !(o->checkLevels = v).empty(); }},
    {"--edit", "[FILE [LEVEL]]",
     "the level editor on mission file FILE (made when missing; the player's own by default), at LEVEL",
     [](const std::string& v, CommandLine* o) {
       std::vector<std::string> a = Split(v);
       EditRequest e;
       e.file = a[0];
       if (a.size() > 1 && (e.file.empty() || !ParseInt(a[1], 1, 30, &e.level))) return false;
       o->edit = e;
       return true;
     },
     0, 2},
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
    bool printable = true;  // every word free of control characters
    std::string shown;      // the words as an error line shows them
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
      if (i + static_cast<size_t>(option->values) >= args.size() && option->values > 0) {
        *error = name + " needs " + (option->values > 1 ? "the values " : "a value ") + option->value;
        return false;
      }
      // Words are handed over one a line: a line break inside one would make it several.
      for (int k = 0; k < option->values; ++k) {
        const std::string& word = args[++i];
        printable = printable && OptionWordPrintable(word);
        if (k > 0) {
          value += '\n';
          shown += ' ';
        }
        value += word;
        shown += ShownOptionWord(word);
      }
      for (int k = 0; k < option->optional && i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0; ++k) {
        const std::string& word = args[++i];
        printable = printable && OptionWordPrintable(word);
        value += (value.empty() && k == 0 && option->values == 0 ? "" : "\n") + word;
        shown.append(shown.empty() ? "" : " ").append(ShownOptionWord(word));
      }
    } else if (option->value && inlineValue && option->values > 1) {
      *error = name + " takes its values as separate words";
      return false;
    } else if (!option->value && inlineValue) {
      *error = name + " takes no value";
      return false;
    }
    if (inlineValue) {
      printable = OptionWordPrintable(value);
      shown = ShownOptionWord(value);
    }
    if (!printable || !option->apply(value, out)) {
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
    // The left column is 22 wide. "  --audio-out FILE.wav" fills it exactly and keeps its help on
    // the same line; "  --dump-level FILE LEVEL" has 25 characters, so its help starts on the next
    // line, indented to the same column.
    if (left.size() < 22) left.resize(22, ' ');
    if (left.size() > 22) left += "\n" + std::string(22, ' ');
    text += left + " " + o.help + "\n";
  }
  return text;
}

// The version is the build's project version, the one the release notes, the metainfo and the package name.
std::string VersionText() { return std::string("trevox ") + TREVOX_VERSION + "\n"; }

std::vector<OptionHelp> OptionHelps() {
  std::vector<OptionHelp> list;
  for (const Option& o : kOptions) list.push_back({o.name, o.value ? o.value : "", o.help});
  return list;
}

}  // namespace trevox
