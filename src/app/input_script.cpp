// Parsing input scripts: "FRAME key down KEY", "FRAME mouse move X Y", "FRAME text Jörg", "FRAME screenshot FILE", ...
#include "app/input_script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <sstream>

#include "core/text_util.h"
#include "platform/pad_keys.h"

namespace trevox {
namespace {

// Turns script text into a list of ScriptEvent, one line at a time, with no state carried from one
// line to the next. ParseInputScript cuts each line at "#", splits it at whitespace and passes
// both the line and its words to ParseLine, which picks the event by the second word. The parsers
// below it fill the event and return the reason for a refusal, so an empty string means success.
// The first refusal ends the whole parse. Frames may come in any order here; Harness sorts them
// before playing.
struct NamedKey {
  const char* name;
  int code;
};

// Matched exactly, upper case included. Letters, digits, function keys and VK_NUMPAD1 to
// VK_NUMPAD9 have no row: VirtualKeyFromName computes them.
constexpr NamedKey kKeys[] = {
    {"VK_LBUTTON", 0x01}, {"VK_RBUTTON", 0x02}, {"VK_BACK", 0x08},     {"VK_TAB", 0x09},     {"VK_RETURN", 0x0D},
    {"VK_SHIFT", 0x10},   {"VK_CONTROL", 0x11}, {"VK_MENU", 0x12},     {"VK_PAUSE", 0x13},   {"VK_CAPITAL", 0x14},
    {"VK_ESCAPE", 0x1B},  {"VK_SPACE", 0x20},   {"VK_PRIOR", 0x21},    {"VK_NEXT", 0x22},    {"VK_END", 0x23},
    {"VK_HOME", 0x24},    {"VK_LEFT", 0x25},    {"VK_UP", 0x26},       {"VK_RIGHT", 0x27},   {"VK_DOWN", 0x28},
    {"VK_INSERT", 0x2D},  {"VK_DELETE", 0x2E},  {"VK_LSHIFT", 0xA0},   {"VK_RSHIFT", 0xA1},  {"VK_LCONTROL", 0xA2},
    {"VK_RCONTROL", 0xA3}, {"VK_NUMPAD0", 0x60}, {"VK_MULTIPLY", 0x6A}, {"VK_ADD", 0x6B},     {"VK_SUBTRACT", 0x6D},
    {"VK_DECIMAL", 0x6E}, {"VK_DIVIDE", 0x6F},
};

bool ParseFrame(const std::string& text, uint64_t* out) {
  // strtoull itself would take leading blanks and a sign, and turn "-1" into a huge frame number;
  // asking for a digit first refuses both.
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  // strtoull sets errno on overflow but never clears it, so an older error would otherwise refuse
  // a good number.
  errno = 0;
  char* end = nullptr;
  unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  *out = value;
  return true;
}

bool ParseFraction(const std::string& text, float* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  float value = std::strtof(text.c_str(), &end);
  // The whole word must be used up, so "0.5x" fails. NaN needs the isfinite test because both
  // range comparisons are false for it.
  if (*end != '\0' || !std::isfinite(value) || value < 0 || value > 1) return false;
  *out = value;
  return true;
}

// "FRAME text STRING": everything after the word "text" and one blank, trailing blanks dropped, so the text
// may hold blanks of its own; it ends at a "#" like every line.
std::string ParseText(const std::string& line, ScriptEvent* e) {
  // The first "text" is the event word: only blanks and the frame's digits can stand before it.
  size_t at = line.find("text");
  at = at == std::string::npos ? line.size() : at + 4;
  // Just one blank goes: with two after the word, the typed text starts with a blank.
  if (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  std::string text = line.substr(std::min(at, line.size()));
  // For a text of blanks alone the search gives npos, and npos + 1 wraps to 0, so everything is
  // erased. Dropping "\r" lets files with CRLF line ends work.
  text.erase(text.find_last_not_of(" \t\r") + 1);
  if (text.empty()) return "expected: FRAME text STRING";
  std::u32string characters;
  if (!DecodeUtf8(text, &characters)) return "the text is not UTF-8";
  for (char32_t c : characters)
    if (c < 0x20 || c == 0x7F) return "the text holds a control character";
  e->kind = ScriptEvent::Kind::Text;
  e->text = std::move(text);
  return "";
}

// One non-blank, non-comment line; an empty `why` on success.
std::string ParseLine(const std::string& line, const std::vector<std::string>& w, ScriptEvent* e) {
  if (!ParseFrame(w[0], &e->frame)) return "frame number expected, got \"" + w[0] + "\"";
  if (w.size() < 2) return "event expected after the frame number";
  const std::string& what = w[1];
  // Takes the raw line, since the split words have lost the blanks between them.
  if (what == "text") return ParseText(line, e);
  if (what == "key") {
    if (w.size() != 4 || (w[2] != "down" && w[2] != "up")) return "expected: FRAME key down|up KEY";
    e->kind = w[2] == "down" ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
    e->key = VirtualKeyFromName(w[3]);
    if (e->key < 0) return "unknown key \"" + w[3] + "\"";
    return "";
  }
  if (what == "mouse") {
    if (w.size() == 5 && w[2] == "move") {
      e->kind = ScriptEvent::Kind::MouseMove;
      // Fractions keep a script independent of the window size: 0.5 0.25 in an 800 by 600 client
      // area becomes 400, 150 in Harness.
      if (!ParseFraction(w[3], &e->x) || !ParseFraction(w[4], &e->y)) {
        return "mouse position must be two fractions 0 ... 1";
      }
      return "";
    }
    if (w.size() == 4 && (w[2] == "down" || w[2] == "up") && (w[3] == "left" || w[3] == "right")) {
      e->kind = w[2] == "down" ? ScriptEvent::Kind::MouseDown : ScriptEvent::Kind::MouseUp;
      e->right = w[3] == "right";
      return "";
    }
    return "expected: FRAME mouse move X Y, or FRAME mouse down|up left|right";
  }
  if (what == "pad") {
    if (w.size() == 5 && w[2] == "button" && (w[3] == "down" || w[3] == "up")) {
      PadButton button;
      if (!PadButtonFromName(w[4], &button)) return "unknown pad button \"" + w[4] + "\"";
      e->kind = ScriptEvent::Kind::PadButton;
      e->padControl = static_cast<int>(button);
      e->down = w[3] == "down";
      return "";
    }
    if (w.size() == 5 && w[2] == "axis") {
      PadAxis axis;
      if (!PadAxisFromName(w[3], &axis)) return "unknown pad axis \"" + w[3] + "\"";
      char* end = nullptr;
      float value = std::strtof(w[4].c_str(), &end);
      if (*end != '\0' || !std::isfinite(value) || value < -1 || value > 1) return "pad axis value must be -1 ... 1";
      e->kind = ScriptEvent::Kind::PadAxis;
      e->padControl = static_cast<int>(axis);
      e->x = value;
      return "";
    }
    return "expected: FRAME pad button down|up BUTTON, or FRAME pad axis AXIS VALUE";
  }
  if (what == "screenshot") {
    // A file name with a blank in it splits into more words and is refused here.
    if (w.size() != 3) return "expected: FRAME screenshot FILE.png";
    e->kind = ScriptEvent::Kind::Screenshot;
    e->file = w[2];
    return "";
  }
  if (what == "quit") {
    if (w.size() != 2) return "expected: FRAME quit";
    e->kind = ScriptEvent::Kind::Quit;
    return "";
  }
  return "unknown event \"" + what + "\"";
}

}  // namespace

int VirtualKeyFromName(std::string_view name) {
  if (name.size() == 1) {
    char c = name[0];
    // For these characters the virtual-key code equals the ASCII code: "A" gives 0x41. Lower case
    // is unknown.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    return -1;
  }
  for (const NamedKey& k : kKeys) {
    if (name == k.name) return k.code;
  }
  // VK_F1 ... VK_F24
  if (name.size() >= 5 && name.substr(0, 4) == "VK_F") {
    int n = 0;
    for (char c : name.substr(4)) {
      if (c < '0' || c > '9') return -1;
      n = n * 10 + (c - '0');
      // Stopping inside the loop keeps a long row of digits from overflowing n.
      if (n > 24) return -1;
    }
    // VK_F12 gives 0x70 + 11 = 0x7B. A leading zero, as in VK_F01, falls through to -1.
    if (n >= 1 && name[4] != '0') return 0x70 + n - 1;
  }
  // VK_NUMPAD0 ... VK_NUMPAD9
  if (name.size() == 10 && name.substr(0, 9) == "VK_NUMPAD" && name[9] >= '0' && name[9] <= '9') {
    return 0x60 + (name[9] - '0');
  }
  return -1;
}

bool ParseInputScript(std::string_view text, std::vector<ScriptEvent>* out, std::string* error) {
  out->clear();
  std::istringstream lines{std::string(text)};
  std::string line;
  // Blank and comment lines are skipped but still counted, so the number in an error matches the
  // file.
  for (int number = 1; std::getline(lines, line); ++number) {
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    // Fresh for each line, so fields an event does not set keep their defaults.
    ScriptEvent event;
    std::string why = ParseLine(line, w, &event);
    if (!why.empty()) {
      *error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    out->push_back(std::move(event));
  }
  return true;
}

}  // namespace trevox
