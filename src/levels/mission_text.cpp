// Reading a mission file's text into levels exactly as the level loader reads it, and writing it back.
#include "levels/mission_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace trevox::levels {
namespace {

// Turns a mission's text into levels and levels back into text. ReadMissionText hands the lines to
// one Reader, which keeps the open level and the lines met before it; finish must follow the last
// line, as it stores the trailing lines and notes an unclosed level. Lines with an unknown keyword
// or a failed format become a note plus kept text, so that WriteMissionText can put them back in
// place. The questions about kinds, models and sizes at the end use the same tables as the reader,
// so both accept the same words.
constexpr size_t kWordSize = 255;
// A row that long cannot be a level: the world takes 600 objects at most. Reading stops there instead of
// making millions of bricks from "Brick (0, 1) - (1e9, 1) Usual".
constexpr int kMaxRow = 600;

// Width and height are full sizes in playfield units, as RobotBox hands them out. The flags tell
// whether attack odds apply to the kind and whether it moves along path points.
struct RobotKindInfo {
  const char* word;
  float width, height;
  bool odds, path;
};

constexpr RobotKindInfo kRobotKinds[] = {
    {"Robots", 7, 4, false, true},        {"Robotb", 9, 6, false, true},
    {"RobotFires", 7, 4, true, true},     {"RobotFireb", 9, 6, true, true},
    {"RobotOkrs", 7, 3.7f, false, true},  {"RobotOkrb", 12, 6, false, true},
    {"RobotBombs", 7, 3.7f, true, false}, {"RobotBombb", 12, 6, true, false},
};

// Matches the whole word, case included. The result points into the constant table and stays
// valid; null means no robot kind.
const RobotKindInfo* robotKind(const std::string& word) {
  for (const RobotKindInfo& k : kRobotKinds)
    if (word == k.word) return &k;
  return nullptr;
}

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A line reader with two states: level_ is null outside a level and points at the open one inside.
// Lines must come in file order, with finish() once at the end.
class Reader {
 public:
  explicit Reader(MissionText* out) : out_(out) {}

  void line(int number, const std::string& full) {
    // cut is what gets parsed, full is what gets kept as text, so an overlong line that is kept
    // loses nothing when written back.
    std::string cut = full.substr(0, kMaxLineLength);
    if (full.size() > static_cast<size_t>(kMaxLineLength))
      note(number, "line longer than 254 characters: the loader drops the rest");
    if (!level_) {
      outside(number, full, cut);
      return;
    }
    // Only a brace in the first column closes the level. An indented one goes to body() and is
    // noted as an unknown keyword.
    if (!cut.empty() && cut[0] == '}') {
      level_->closeLine = number;
      level_ = nullptr;
      return;
    }
    int n = 0;
    // A header inside an open level ends that level and is then passed to outside(), which opens
    // the next one from the same line.
    if (startsWith(cut, "LEVEL") && std::sscanf(cut.c_str(), "LEVEL (%d)", &n) == 1) {
      level_->closed = false;
      note(number, "level " + std::to_string(level_->number) +
                       " has no closing \"}\" before this header: the loader reads on into this level");
      level_ = nullptr;
      outside(number, full, cut);
      return;
    }
    body(number, full, cut);
  }

  void finish(int lastLine) {
    if (level_) {
      level_->closed = false;
      note(lastLine, "level " + std::to_string(level_->number) + " has no closing \"}\"");
    }
    // Lines after the last level belong to no header, so they are stored apart and written at the
    // end.
    out_->trailing = pending_;
  }

 private:
  void note(int line, const std::string& message) { out_->notes.push_back({line, message}); }

  void outside(int number, const std::string& full, const std::string& cut) {
    int n = 0;
    if (startsWith(cut, "LEVEL")) {
      if (std::sscanf(cut.c_str(), "LEVEL (%d)", &n) == 1) {
        out_->levels.emplace_back();
        // Adding a level may move the earlier ones in memory. The pointer stays good because a new
        // level is added only while level_ is null.
        level_ = &out_->levels.back();
        level_->number = n;
        level_->headerLine = number;
        level_->leading = std::move(pending_);
        // A moved-from vector has no promised content; clearing it makes sure the next level
        // starts without old lines.
        pending_.clear();
        opened_ = false;
        return;
      }
      note(number, "not a level header: the number must follow in brackets, as LEVEL (3)");
    } else {
      char word[kWordSize];
      // Blank lines and comments are kept without a note.
      if (std::sscanf(cut.c_str(), "%254s", word) == 1 && !startsWith(word, "//"))
        note(number, "outside any level: the loader never reads this line");
    }
    pending_.push_back(full);
  }

  // Keeps a line among the level's items, so its place between bricks and robots survives writing.
  void keep(int number, const std::string& full) {
    BodyItem item;
    item.type = BodyItem::Type::Text;
    item.line = number;
    item.text = full;
    level_->items.push_back(std::move(item));
  }

  void body(int number, const std::string& full, const std::string& cut) {
    char word[kWordSize];
    // A blank line has no word to read, so the scan does not return 1.
    if (std::sscanf(cut.c_str(), "%254s", word) != 1 || startsWith(word, "//")) return keep(number, full);
    std::string first = word;
    if (startsWith(first, "{")) {
      // The opening brace is dropped because WriteMissionText writes its own. That holds only
      // before any keyword or kept line; a later one is kept as text.
      if (!opened_ && level_->items.empty()) {
        opened_ = true;
        return;
      }
      return keep(number, full);
    }
    opened_ = true;
    // A prefix is enough here, so "DefaultTime(90)" without a blank is taken as well. Brick and
    // robot words must match whole.
    if (startsWith(first, "DefaultTime")) return defaultTime(number, full, cut);
    if (startsWith(first, "Instruction")) return instruction(number, full, cut);
    if (first == "Brick") {
      std::string why;
      if (brick(number, cut, &why)) return;
      note(number, why);
      return keep(number, full);
    }
    if (const RobotKindInfo* kind = robotKind(first)) {
      if (robot(number, cut, *kind)) return;
      note(number, "a robot line needs kind, name, speed, hits and start point: " + first + " s 0.3 2 (4,15)-(10,15)");
      return keep(number, full);
    }
    note(number, "\"" + first + "\" is no level keyword (they are case-sensitive): the loader skips the line");
    keep(number, full);
  }

  void defaultTime(int number, const std::string& full, const std::string& cut) {
    float t = 0;
    // The literal text of a scan format does not skip leading blanks, so an indented line must be
    // stepped forward first.
    const char* start = cut.c_str() + cut.find_first_not_of(" \t");
    if (std::sscanf(start, "DefaultTime (%f)", &t) != 1) {
      note(number, "DefaultTime needs its seconds in brackets, as DefaultTime (90)");
      return keep(number, full);
    }
    // The first time wins; a second one stays as text and changes nothing.
    if (level_->defaultTime) {
      note(number, "a second DefaultTime in this level");
      return keep(number, full);
    }
    level_->defaultTime = t;
    level_->timeLine = number;
  }

  void instruction(int number, const std::string& full, const std::string& cut) {
    size_t open = cut.find('"');
    // Without an opening quote the result stays npos, so one test below covers a missing first or
    // second quote.
    size_t close = open == std::string::npos ? open : cut.find('"', open + 1);
    if (close == std::string::npos) {
      note(number, "Instruction needs its text between double quotes");
      return keep(number, full);
    }
    if (level_->instruction) {
      note(number, "a second Instruction in this level");
      return keep(number, full);
    }
    // In Instruction "Go" the quotes stand at 12 and 15, which gives the 2 characters from 13. Two
    // quotes with nothing between set an empty text, which still counts as given.
    level_->instruction = cut.substr(open + 1, close - open - 1);
    level_->instructionLine = number;
  }

  // The brick reader's own formats and rules, so that what is read here is what the loader makes.
  bool brick(int number, const std::string& cut, std::string* why) {
    // Each buffer holds the 254 characters a "%254s" may store and the closing zero. The width in
    // the formats and kWordSize must change together.
    char keyword[kWordSize], kind[kWordSize], w2[kWordSize], w3[kWordSize];
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // n counts the fields read: 6 means points and kind, 7 one more word, 8 two more.
    int n = std::sscanf(cut.c_str(), "%254s (%f, %f) - (%f, %f) %254s %254s %254s", keyword, &x1, &y1, &x2, &y2,
                        kind, w2, w3);
    if (n < 6) {
      *why = "a brick line needs two points and a kind: Brick (x1, y1) - (x2, y2) Kind";
      return false;
    }
    if (!IsBrickKindWord(kind)) {
      *why = std::string("unknown brick kind \"") + kind + "\": the loader skips the line";
      return false;
    }
    // A capital D anywhere in the first extra word makes it the motion word, so such a word never
    // becomes a variant.
    bool w2HasD = n >= 7 && std::strchr(w2, 'D') != nullptr;
    BodyItem item;
    item.type = BodyItem::Type::Bricks;
    item.line = number;
    LevelBrick b;
    b.kind = kind;
    b.variant = n >= 7 && !w2HasD ? w2 : "";
    b.y = y1;
    // "Usual D:5" finds the motion in w2 with no variant; "Usual 2 D:5" has variant "2" and the
    // motion in w3. A third word counts as motion whatever it holds.
    const char* motion = w2HasD ? w2 : (n >= 8 ? w3 : nullptr);
    if (motion) {
      b.moving = true;
      // An unreadable speed becomes 0, which the level check reports.
      if (std::sscanf(motion, "D:%f", &b.speed) != 1) b.speed = 0;
      b.x = x1;
      b.endX = x2;
      b.endY = y2;
      item.bricks.push_back(b);
    } else {
      if (!std::isfinite(x1) || !std::isfinite(x2)) {
        *why = "a row's x values must be numbers: the loader skips the line";
        return false;
      }
      float last = std::max(x1, x2);
      // The ends may come in either order, and the row stands at y1. From 1 to 3.5 this makes
      // bricks at 1, 2 and 3.
      for (float x = std::min(x1, x2); x <= last; x += 1.0f) {
        // From 16777216 on, a float no longer changes when 1 is added, so the loop would repeat
        // the same x. Nothing has been stored in the level yet, so returning here leaves it
        // untouched.
        if (x + 1.0f == x || item.bricks.size() >= static_cast<size_t>(kMaxRow)) {
          *why = "a row of more than 600 bricks: a level holds 600 objects at most";
          return false;
        }
        b.x = x;
        item.bricks.push_back(b);
      }
    }
    level_->items.push_back(std::move(item));
    return true;
  }

  bool robot(int number, const std::string& cut, const RobotKindInfo& kind) {
    char word[kWordSize], name[kWordSize], path[kWordSize];
    BodyItem item;
    item.type = BodyItem::Type::Robot;
    item.line = number;
    LevelRobot& r = item.robot;
    int odds = 200;
    // The path is read as one word without blanks. Six fields are the least a robot needs; path
    // and odds may be missing.
    int n = std::sscanf(cut.c_str(), "%254s %254s %f %d (%f,%f)%254s %d", word, name, &r.speed, &r.hits, &r.x, &r.y,
                        path, &odds);
    if (n < 6) return false;
    r.kind = kind.word;
    r.name = name;
    if (n >= 7) readPath(path, &item);
    // Odds stay unset unless the line gives them, so they are not invented when the robot is
    // written.
    if (n >= 8) r.odds = odds;
    // What stands after the path word and the odds is never read, a second path word after a blank above all.
    int end = 0;
    if (n >= 7 && item.unread.empty()) {
      // Repeats the scan without storing, just to learn through %n where the path word ends. In
      // "Robots s 0.3 2 (4,15)-(10,15) -(4,15)" the second path word is no number, so it lands in
      // unread.
      std::sscanf(cut.c_str(), "%*254s %*254s %*f %*d (%*f,%*f)%*254s%n", &end);
      const char* rest = cut.c_str() + end;
      int used = 0;
      if (n >= 8) std::sscanf(rest, " %*d%n", &used);
      rest += used;
      while (*rest == ' ' || *rest == '\t' || *rest == '\r') ++rest;
      if (*rest) item.unread = rest;
    }
    level_->items.push_back(std::move(item));
    return true;
  }

  // Peels one point at a time off the front of the word: "-(10,15)-(4,15)" gives (10,15) and
  // leaves "-(4,15)" for the next turn.
  static void readPath(const char* word, BodyItem* item) {
    std::string rest = word;
    for (;;) {
      float px = 0, py = 0;
      char next[kWordSize];
      int n = std::sscanf(rest.c_str(), "-(%f,%f)%254s", &px, &py, next);
      // Points read so far stay in the path; the part that does not fit is handed to unread for
      // the check to report.
      if (n < 2) {
        item->unread = rest;
        return;
      }
      item->robot.path.push_back({px, py});
      if (n < 3) return;
      rest = next;
    }
  }

  MissionText* out_;
  LevelBlock* level_ = nullptr;
  bool opened_ = false;
  // Lines seen outside a level, waiting to become the leading lines of the next header or the
  // trailing ones of the file.
  std::vector<std::string> pending_;
};

void addRobotLine(const LevelRobot& r, std::vector<std::string>* lines) {
  std::string s = r.kind + " " + r.name + " " + NumberText(r.speed) + " " + std::to_string(r.hits) + " (" +
                  NumberText(r.x) + "," + NumberText(r.y) + ")";
  for (const LevelPoint& p : r.path) s += "-(" + NumberText(p.x) + "," + NumberText(p.y) + ")";
  // Without a path the odds would be taken for the path word: a lone "-" stands in for the empty path.
  if (r.odds) s += (r.path.empty() ? "- " : " ") + std::to_string(*r.odds);
  lines->push_back(s);
}

std::string brickTail(const LevelBrick& b) { return " " + b.kind + (b.variant.empty() ? "" : " " + b.variant); }

// Joins bricks into as few row lines as their order allows. Bricks of one kind and y at x 1, 2, 3
// and 5 become a row from 1 to 3 and a row from 5 to 5. A moving brick always gets its own line.
void addBrickLines(const std::vector<const LevelBrick*>& bricks, std::vector<std::string>* lines) {
  for (size_t i = 0; i < bricks.size();) {
    const LevelBrick& b = *bricks[i];
    if (b.moving) {
      lines->push_back("Brick (" + NumberText(b.x) + ", " + NumberText(b.y) + ") - (" + NumberText(b.endX) + ", " +
                       NumberText(b.endY) + ")" + brickTail(b) + " D:" + NumberText(b.speed));
      ++i;
      continue;
    }
    // Side by side, in the order the loader makes a row: one line again.
    size_t j = i + 1;
    // The step is the same float addition the reader makes, so a joined row reads back to the same
    // x values, and the length cap keeps it readable. The bytes of y are compared so that 0 and -0
    // stay apart. Infinity must be ruled out because adding 1 leaves it equal to itself.
    while (j < bricks.size() && j - i < static_cast<size_t>(kMaxRow) && !bricks[j]->moving && bricks[j]->kind == b.kind && bricks[j]->variant == b.variant &&
           std::memcmp(&bricks[j]->y, &b.y, sizeof b.y) == 0 && std::isfinite(bricks[j - 1]->x) &&
           bricks[j]->x == bricks[j - 1]->x + 1.0f)
      ++j;
    lines->push_back("Brick (" + NumberText(b.x) + ", " + NumberText(b.y) + ") - (" + NumberText(bricks[j - 1]->x) +
                     ", " + NumberText(b.y) + ")" + brickTail(b));
    i = j;
  }
}

}  // namespace

// One level unit is 5.61 playfield units across, with x 9 at 55: x 10 gives 60.61.
float PlayfieldX(float x) { return static_cast<float>((x - 9) * 3.3 * 1.7 + 55); }
// One level unit is 3.42 playfield units in height, with y 10 at 45.
float PlayfieldY(float y) { return static_cast<float>((y - 10) * 1.8 * 1.9 + 45); }

std::string NumberText(float v) {
  // Gives every NaN one spelling, whatever its sign.
  if (std::isnan(v)) return "nan";
  char text[32];
  // Writes the shortest text that reads back to the same float, without regard to the locale: 0.3f
  // gives "0.3".
  auto result = std::to_chars(text, text + sizeof text, v);
  return std::string(text, result.ptr);
}

MissionText ReadMissionText(const std::string& text) {
  MissionText mission;
  Reader reader(&mission);
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack its line feed. A feed at the very end adds no empty line, because the
    // loop stops there.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    ++number;
    if (line.find('\0') != std::string::npos) {
      mission.notText = true;
      mission.notes.push_back({number, "a NUL byte: this is no text file, and the loader reads no further"});
      // Lines before the NUL byte stay read, and finish() still runs for them.
      break;
    }
    reader.line(number, line);
    start = end + 1;
  }
  reader.finish(number);
  return mission;
}

// Time and instruction come first, wherever they stood in the level; the other items keep their
// order.
std::vector<std::string> BodyLines(const LevelBlock& level) {
  std::vector<std::string> lines;
  if (level.defaultTime) lines.push_back("DefaultTime (" + NumberText(*level.defaultTime) + ")");
  if (level.instruction) lines.push_back("Instruction \"" + *level.instruction + "\"");
  // Gathers bricks over neighbouring items, so bricks from several lines can join into one row.
  std::vector<const LevelBrick*> run;
  for (const BodyItem& item : level.items) {
    if (item.type == BodyItem::Type::Bricks) {
      for (const LevelBrick& b : item.bricks) run.push_back(&b);
      continue;
    }
    // The gathered bricks must go out before this robot or text line to keep the order. An empty
    // run adds nothing.
    addBrickLines(run, &lines);
    run.clear();
    if (item.type == BodyItem::Type::Robot)
      addRobotLine(item.robot, &lines);
    else
      lines.push_back(item.text);
  }
  addBrickLines(run, &lines);
  return lines;
}

std::string WriteMissionText(const MissionText& mission) {
  std::string text;
  for (const LevelBlock& level : mission.levels) {
    for (const std::string& line : level.leading) text += line + "\n";
    text += "LEVEL (" + std::to_string(level.number) + ")\n{\n";
    for (const std::string& line : BodyLines(level)) text += line + "\n";
    // The closing brace is written for each level, also for one that had none when read.
    text += "}\n";
  }
  for (const std::string& line : mission.trailing) text += line + "\n";
  return text;
}

// The brick words the reader accepts, case included. The list is built on the first call and the
// reference stays valid afterwards.
const std::vector<std::string>& BrickKinds() {
  static const std::vector<std::string> kinds = {
      "Usual", "Hard", "Bomb", "Always", "Switch", "3Switch", "Transparent", "Brother", "Partial", "UPartial",
      "Animated", "LifeSurprise", "SlowSurprise", "FastSurprise", "3Surprise", "7Surprise", "SmallSurprise",
      "BigSurprise", "UsualBallSurprise", "PlasmaSurprise", "FireBallSurprise", "BulletSurprise",
      "MissileSurprise", "SuperMissileSurprise", "MagnetSurprise", "ShieldSurprise", "WallSurprise"};
  return kinds;
}

const std::vector<std::string>& RobotKinds() {
  static const std::vector<std::string> kinds = [] {
    std::vector<std::string> k;
    for (const RobotKindInfo& info : kRobotKinds) k.push_back(info.word);
    return k;
  }();
  return kinds;
}

bool IsBrickKindWord(const std::string& kind) {
  const auto& kinds = BrickKinds();
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

bool IsRobotKindWord(const std::string& kind) { return robotKind(kind) != nullptr; }

std::string SurpriseBonus(const std::string& kind) {
  const std::string suffix = "Surprise";
  // The size test comes before the compare, whose start position would wrap around for a word
  // shorter than the suffix. "3Surprise" gives "3"; an unknown word gives "".
  if (!IsBrickKindWord(kind) || kind.size() <= suffix.size() || kind.compare(kind.size() - suffix.size(), suffix.size(), suffix) != 0)
    return "";
  return kind.substr(0, kind.size() - suffix.size());
}

bool IsCounted(const std::string& kind) { return kind != "Always"; }

std::vector<std::string> BrickModels(const std::string& kind, const std::string& v) {
  // The variant goes between base name and extension: "Usual" with variant "2" gives "brick2.x".
  // Names written out in full below are the same for every variant.
  auto m = [&v](const char* base) { return std::string(base) + v + ".x"; };
  if (kind == "Usual") return {m("brick")};
  if (kind == "Hard") return {m("hardbrick")};
  if (kind == "Bomb") return {m("bombbrick")};
  if (kind == "Always") return {m("alwaysbrick")};
  if (kind == "Switch") return {m("switchbrick2"), m("switchbrick1")};
  if (kind == "3Switch") return {m("switchbrick3"), m("switchbrick2"), "switchbrick1.x"};
  if (kind == "Transparent") return {m("transparentbrick")};
  if (kind == "Animated") return {m("animatedbrick1"), m("animatedbrick2"), m("animatedbrick3")};
  if (kind == "Partial" || kind == "UPartial") return {m("partialbrick1"), m("partialbrick2"), m("partialbrick3")};
  if (kind == "Brother") return {m("brotherbrick1"), "brotherbrick2.x", "brotherbrick1.x"};
  if (!SurpriseBonus(kind).empty()) return {m("surprisebrick"), m("emptysurprisebrick")};
  // An unknown kind names no models, so the level check has nothing to look for.
  return {};
}

std::string RobotModel(const LevelRobot& r) {
  std::string base = "robot";
  // The prefix leaves out the last letter of the kind, so both sizes share a base: RobotFires and
  // RobotFireb with the name "1" both give "robot-fire1.x".
  if (startsWith(r.kind, "RobotFire")) base = "robot-fire";
  if (startsWith(r.kind, "RobotOkr")) base = "robot-okr";
  if (startsWith(r.kind, "RobotBomb")) base = "robot-bomb";
  return base + r.name + ".x";
}

LevelPoint RobotBox(const std::string& kind) {
  const RobotKindInfo* k = robotKind(kind);
  return k ? LevelPoint{k->width, k->height} : LevelPoint{};
}

bool FollowsPath(const std::string& kind) {
  const RobotKindInfo* k = robotKind(kind);
  // An unknown kind answers false, as it does in TakesOdds.
  return k && k->path;
}

bool TakesOdds(const std::string& kind) {
  const RobotKindInfo* k = robotKind(kind);
  return k && k->odds;
}

}  // namespace trevox::levels
