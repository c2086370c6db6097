// The editor screen's input: keys, mouse and pad (as the keys it presses) turned into document edits.
#include "editor/editor_screen.h"

#include <algorithm>
#include <cmath>

#include "core/app_log.h"
#include "core/language.h"
#include "core/text_util.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/window.h"

namespace trevox::editor {
namespace {

// Turns window messages into edits of one document. HandleInput passes keys to the quit question,
// the text entry or the editing commands, in that order of precedence. Commands work from the
// shared screen state: cursor, selection anchor, palette entry and unfinished path or travel.
// After an edit, changed() refreshes the palette and the problem list, so a new command that
// alters the document has to call it too.
constexpr int kOemPlus = 0xBB, kOemMinus = 0xBD, kAdd = 0x6B, kSubtract = 0x6D, kF5 = 0x74, kF7 = 0x76,
              kF8 = 0x77;
constexpr int kOddsChoices[] = {50, 100, 200, 400, 1000};
// The rectangle bricks may stand in (in level units), and the field the cursor moves over.
constexpr float kMinX = 0.5f, kMaxX = 13.5f, kMinY = -1, kMaxY = 21.5f;

bool held(int key) { return Input().KeyHeld(key); }

}  // namespace

// Takes fractions of the screen with fy counted from the top, hence the 1 - fy. The centre (0.5,
// 0.5) gives level point (9, 10).
LevelPoint ScreenToLevel(float fx, float fy) {
  return {(fx * 110.0f - 55.0f) / 5.61f + 9.0f, ((1.0f - fy) * 90.0f - 45.0f) / 3.42f + 10.0f};
}

void LevelToScreen(LevelPoint p, float* fx, float* fy) {
  *fx = levels::PlayfieldX(p.x) / 110.0f;
  *fy = 1.0f - levels::PlayfieldY(p.y) / 90.0f;
}

// Keeps the catalog as a pointer for later palette and problem updates, so it must outlive the
// screen. The host's quit and play callbacks are tested before use and may be empty.
EditorScreen::EditorScreen(EditorHost host, const levels::ModelCatalog* models)
    : host_(std::move(host)), models_(models) {}

// A failed load returns before the screen state is reset. A level number that is not found opens
// the first level.
bool EditorScreen::Open(const std::string& path, int level, std::string* error) {
  if (!doc_.Load(path, error)) return false;
  int index = doc_.FindLevel(level);
  doc_.SelectLevel(index < 0 ? 0 : index);
  state_ = EditorState{};
  changed();
  return true;
}

// Problems come from writing and rereading the whole mission, so this belongs after edits rather
// than after mere cursor moves.
void EditorScreen::changed() {
  palette_ = MakePalette(models_, std::clamp(doc_.Level().number, 1, 30));
  // Another level can offer fewer looks, which could leave the chosen index beyond the end.
  state_.palette = std::clamp(state_.palette, 0, static_cast<int>(palette_.size()) - 1);
  state_.problems = doc_.Problems(models_);
  shownDirty_ = true;
}

void EditorScreen::say(const std::string& key, const std::string& detail) {
  state_.message = std::string(LookupText(key.c_str())) + detail;
}

// Decides whether the session may end. A forced close cannot wait for an answer, so it writes the
// changes to a file beside the mission and agrees whether or not that worked. Otherwise unsaved
// changes raise the question and refuse for now.
bool EditorScreen::AllowClose(bool mustClose) {
  if (!doc_.Dirty() || discarded_) return true;
  if (mustClose) {
    std::string rescue = doc_.Path() + ".unsaved";
    bool kept = WriteFileAtomic(rescue, doc_.Text());
    LogString(kept ? "Level editor: the session ends; unsaved changes are kept in " + rescue
                   : "Level editor: the session ends; unsaved changes could not be kept in " + rescue);
    return true;
  }
  if (closing_) return true;
  state_.askingToQuit = true;
  return false;
}

void EditorScreen::Resume() {
  shownDirty_ = true;
  say("editor_Back");
}

// Anchor and cursor may be any two opposite corners: anchor (5, 3) with cursor (2, 8) gives left
// 2, bottom 3, right 5, top 8.
std::optional<LevelRect> EditorScreen::selection() const {
  if (!state_.anchor) return std::nullopt;
  const LevelPoint a = *state_.anchor, c = state_.cursor;
  return LevelRect{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

// Reaches far beyond the cursor's range, so mirroring without a selection also takes in items
// standing outside the field.
LevelRect EditorScreen::levelArea() const { return {-100, -100, 100, 100}; }

void EditorScreen::HandleInput(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message == wm::kKeyDown) {
    // Escape held down from a test play (or from anywhere) must not run on into the question to quit.
    bool repeat = (lParam & (intptr_t{1} << 30)) != 0;
    // Only repeats of Escape are dropped; held arrow keys go on moving the cursor.
    if (!(repeat && wParam == static_cast<uintptr_t>(vk::kEscape))) key(static_cast<int>(wParam));
    return;
  }
  if (message == wm::kMouseMove || message == wm::kLButtonDown || message == wm::kLButtonUp ||
      message == wm::kRButtonDown)
    mouse(message, LParamX(lParam), LParamY(lParam));
}

void EditorScreen::key(int k) {
  if (state_.askingToQuit) return quitKey(k);
  if (state_.editingText) return textKey(k);
  editKey(k, held(vk::kControl), held(vk::kShift));
}

// Answers the question with Y or N; Escape withdraws it and other keys do nothing.
void EditorScreen::quitKey(int k) {
  if (k == 'Y') {
    save();
    if (doc_.Dirty()) return;  // not saved: the question stays, and so does the message why
  } else if (k == 'N') {
    discarded_ = true;
  } else {
    if (k == vk::kEscape) state_.askingToQuit = false;
    return;
  }
  state_.askingToQuit = false;
  // Set before quit is called, so that an AllowClose asked during the closing does not raise the
  // question again.
  closing_ = true;
  if (host_.quit) host_.quit();
}

void EditorScreen::textKey(int k) {
  if (k == vk::kReturn) {
    state_.editingText = false;
    // An empty text removes the instruction instead of storing an empty one.
    doc_.SetInstruction(state_.text.empty() ? std::nullopt : std::optional<std::string>(state_.text));
    changed();
  } else if (k == vk::kEscape) {
    // Leaves without touching the document; the typed text is dropped, as the next entry starts
    // from the level's instruction.
    state_.editingText = false;
  } else if (k == vk::kBack) {
    // The key codes of space, digits and letters equal their ASCII characters, so they can be
    // appended directly; only letters need their case worked out. The text stops growing at 120
    // characters.
    if (!state_.text.empty()) state_.text.pop_back();
  } else if (state_.text.size() < 120 && (k == vk::kSpace || (k >= '0' && k <= '9') || (k >= 'A' && k <= 'Z'))) {
    state_.text += static_cast<char>(k >= 'A' && k <= 'Z' ? TypedLetter(k) : k);
  }
}

void EditorScreen::editKey(int k, bool ctrl, bool shift) {
  switch (k) {
    case vk::kLeft: return moveCursor(-state_.step, 0, shift, ctrl);
    case vk::kRight: return moveCursor(state_.step, 0, shift, ctrl);
    case vk::kUp: return moveCursor(0, state_.step, shift, ctrl);
    case vk::kDown: return moveCursor(0, -state_.step, shift, ctrl);
    case vk::kPrior:
      if (ctrl && doc_.MoveLevel(-1)) changed();
      if (!ctrl) choose(-1);
      return;
    case vk::kNext:
      if (ctrl && doc_.MoveLevel(1)) changed();
      if (!ctrl) choose(1);
      return;
    case vk::kSpace: return place();
    case vk::kReturn:
      // Enter ends the path being drawn, while Space goes on adding points to it.
      if (state_.pathRobot >= 0) {
        state_.pathRobot = -1;
        return;
      }
      return place();
    case vk::kDelete:
      if (ctrl) {
        if (doc_.DeleteLevel()) changed();
        return;
      }
      return remove();
    case vk::kEscape:
      // The first Escape only drops an unfinished path, travel or selection; leaving takes another
      // one.
      if (state_.pathRobot >= 0 || state_.travelStart || state_.anchor) {
        state_.pathRobot = -1;
        state_.travelStart.reset();
        state_.anchor.reset();
        return;
      }
      if (AllowClose()) {
        closing_ = true;
        if (host_.quit) host_.quit();
      }
      return;
    case vk::kTab:
      // SelectLevel clamps, so Tab stops at either end of the list instead of wrapping round.
      doc_.SelectLevel(doc_.LevelIndex() + (shift ? -1 : 1));
      // The path robot is an index among the current level's robots and means nothing in another
      // level.
      state_.pathRobot = -1;
      return changed();
    case kF5:
      if (host_.play) {
        state_.pathRobot = -1;
        // Builds a mission of this one level from the document in memory, so unsaved edits are
        // played as well. The header and the number handed to the host are clamped alike so that
        // they agree.
        std::string text = "LEVEL (" + std::to_string(std::clamp(doc_.Level().number, 1, 30)) + ")\n{\n";
        for (const std::string& line : levels::BodyLines(doc_.Level())) text += line + "\n";
        host_.play(text + "}\n", std::clamp(doc_.Level().number, 1, 30));
      }
      return;
    case kF7:
    case kF8: {
      float by = (k == kF7 ? -1.0f : 1.0f) * (shift ? 1.0f : 10.0f);
      float now = doc_.Level().defaultTime.value_or(120.0f);
      // Steps are 10 seconds, or 1 with Shift, and stop at 1: F7 at 5 seconds gives 1, not -5.
      doc_.SetTime(std::max(1.0f, now + by));
      return changed();
    }
    case kAdd:
    case kOemPlus:
    case kSubtract:
    case kOemMinus:
      state_.speed = std::clamp(state_.speed + ((k == kAdd || k == kOemPlus) ? 0.05f : -0.05f), 0.05f, 2.0f);
      // Rounding to hundredths keeps the float error of repeated 0.05 steps from adding up.
      state_.speed = std::round(state_.speed * 100.0f) / 100.0f;
      return;
    default: break;
  }
  if (ctrl) {
    if (k == 'S') return save();
    if (k == 'Z' && !shift) {
      if (doc_.Undo()) say("editor_Undone");
      return changed();
    }
    if (k == 'Y' || (k == 'Z' && shift)) {
      if (doc_.Redo()) say("editor_Redone");
      return changed();
    }
    if (k == 'C' || k == 'X') {
      // Without a selection the area is the cursor point alone, and Contains then accepts only
      // items standing exactly there.
      LevelRect area = selection().value_or(LevelRect{state_.cursor.x, state_.cursor.y, state_.cursor.x,
                                                      state_.cursor.y});
      // Anchored at the lower left corner, which a paste sets on the cursor. The copy has to
      // precede the removal.
      clip_ = doc_.Copy(area, {area.left, area.bottom});
      if (k == 'X' && doc_.RemoveArea(area)) changed();
      state_.anchor.reset();
      return say("editor_Copied");
    }
    if (k == 'V') {
      doc_.Paste(clip_, state_.cursor);
      say("editor_Pasted");
      return changed();
    }
    if (k == 'A') {
      state_.anchor = LevelPoint{kMinX, kMinY};
      state_.cursor = {kMaxX, kMaxY};
      return;
    }
    if (k == 'N') {
      doc_.NewLevel();
      return changed();
    }
    if (k == 'D') {
      doc_.DuplicateLevel();
      return changed();
    }
    // Other Ctrl combinations end here, so they cannot fall through to the plain keys below, where
    // D or M mean something else.
    return;
  }
  if (k >= '0' && k <= '9') {
    state_.hits = k - '0';
    return;
  }
  switch (k) {
    case 'H': state_.step = state_.step == 1.0f ? 0.5f : 1.0f; return;
    case 'T':
      state_.travel = !state_.travel;
      state_.travelStart.reset();
      return;
    case 'D': state_.mirrorDrawing = !state_.mirrorDrawing; return;
    case 'M':
      if (doc_.MirrorArea(selection().value_or(levelArea()))) say("editor_Mirrored");
      return changed();
    case 'L': ++state_.look; return;
    case 'O': {
      auto at = std::find(std::begin(kOddsChoices), std::end(kOddsChoices), state_.odds);
      // Moves to the next choice: 200 at index 2 gives 3 and so 400; 1000 gives 5, which wraps to
      // 50. A value outside the list also starts at 50.
      size_t i = at == std::end(kOddsChoices) ? 0 : static_cast<size_t>(at - std::begin(kOddsChoices)) + 1;
      state_.odds = kOddsChoices[i % std::size(kOddsChoices)];
      return;
    }
    case 'I':
      state_.editingText = true;
      state_.text = doc_.Level().instruction.value_or("");
      return;
    default: return;
  }
}

void EditorScreen::moveCursor(float dx, float dy, bool shift, bool ctrl) {
  if (ctrl) {
    std::optional<LevelRect> area = selection();
    // Anchor and cursor follow only if something moved, which keeps the frame around the same
    // items.
    if (area && doc_.MoveArea(*area, dx, dy)) {
      state_.anchor = LevelPoint{state_.anchor->x + dx, state_.anchor->y + dy};
      state_.cursor = {state_.cursor.x + dx, state_.cursor.y + dy};
      changed();
    }
    return;
  }
  // Taken before the cursor moves, so the selection starts where the cursor stood.
  if (shift && !state_.anchor) state_.anchor = state_.cursor;
  if (!shift && !state_.selecting) state_.anchor.reset();
  state_.cursor.x = std::clamp(state_.cursor.x + dx, kMinX, kMaxX);
  state_.cursor.y = std::clamp(state_.cursor.y + dy, kMinY, kMaxY);
}

void EditorScreen::choose(int by) {
  int n = static_cast<int>(palette_.size());
  // The second remainder handles stepping back from 0: with 10 entries, -1 % 10 is -1, and adding
  // 10 gives 9.
  state_.palette = ((state_.palette + by) % n + n) % n;
  // A half-set travel or path belongs to the entry chosen before.
  state_.travelStart.reset();
  state_.pathRobot = -1;
}

void EditorScreen::place() { placeAt(state_.cursor); }

void EditorScreen::placeAt(LevelPoint p) {
  // While a path is being drawn, placing adds a point to it, whatever the palette shows.
  if (state_.pathRobot >= 0) {
    if (doc_.AddPathPoint(state_.pathRobot, p)) changed();
    return;
  }
  const PaletteEntry& e = entry();
  if (e.robot) {
    LevelRobot r;
    r.kind = e.kind;
    std::vector<std::string> looks = RobotLooks(e.kind);
    // look counts up without limit and is reduced here, so one counter serves kinds with different
    // numbers of looks.
    r.name = looks[static_cast<size_t>(state_.look) % looks.size()];
    r.speed = state_.speed;
    r.hits = state_.hits;
    r.x = p.x;
    r.y = p.y;
    // Odds of 200 are left unset in the robot rather than stored.
    if (levels::TakesOdds(e.kind) && state_.odds != 200) r.odds = state_.odds;
    int index = doc_.AddRobot(r);
    // Bomb robots sweep along their height; the others follow the path placed next.
    if (levels::FollowsPath(e.kind)) state_.pathRobot = index;
    return changed();
  }
  LevelBrick b;
  b.kind = e.kind;
  b.variant = e.variant;
  b.x = p.x;
  b.y = p.y;
  if (state_.travel) {
    // A travelling brick takes two placements: the first records only its start, the second
    // creates it with the end here.
    if (!state_.travelStart) {
      state_.travelStart = p;
      return;
    }
    b.x = state_.travelStart->x;
    b.y = state_.travelStart->y;
    b.moving = true;
    b.endX = p.x;
    b.endY = p.y;
    b.speed = state_.speed;
    state_.travelStart.reset();
  }
  doc_.PlaceBrick(b);
  // A brick at x 7 is its own mirror image and is placed once. Otherwise the twin is a second edit
  // with its own undo step.
  if (state_.mirrorDrawing && EditorDocument::MirrorX(b.x) != b.x) {
    b.x = EditorDocument::MirrorX(b.x);
    b.endX = EditorDocument::MirrorX(b.endX);
    doc_.PlaceBrick(b);
  }
  changed();
}

void EditorScreen::remove() {
  if (std::optional<LevelRect> area = selection()) {
    doc_.RemoveArea(*area);
    state_.anchor.reset();
    return changed();
  }
  LevelPoint p = state_.cursor;
  bool removed = doc_.RemoveAt(p.x, p.y);
  // RemoveAt stands before removed in the expression below so that the mirrored place is cleared
  // even when the first removal succeeded.
  if (state_.mirrorDrawing && EditorDocument::MirrorX(p.x) != p.x)
    removed = doc_.RemoveAt(EditorDocument::MirrorX(p.x), p.y) || removed;
  if (removed) changed();
}

// Reports the outcome only as a message; quitKey learns of a failure from the document still being
// dirty.
void EditorScreen::save() {
  std::string error;
  if (doc_.Save(&error))
    say("editor_Saved", " " + doc_.Path());
  else
    say("editor_SaveFailed", " " + error);
}

}  // namespace trevox::editor
