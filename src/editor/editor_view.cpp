// The editor screen's picture and pointing: the level in the world's own drawing, the grid, cursor, paths and
// selection over it, the panel with the palette and buttons, and the mouse on all of them.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/language.h"
#include "editor/editor_screen.h"
#include "media/bitmap_text.h"
#include "media/sprites.h"
#include "objects/robot.h"
#include "platform/input.h"
#include "platform/window.h"
#include "world/game_world.h"
#include "world/level_loader.h"

namespace trevox::editor {
namespace {

// All positions and sizes here are fractions of the whole picture, 0 to 1 each way. draw lays out
// the panel from them and mouse turns clicks back into rows with the same ones, so the two stay in
// step.
constexpr float kPanelLeft = 0.785f, kPanelX = 0.795f, kText = 0.022f;
constexpr float kPaletteTop = 0.17f, kRow = 0.028f;
constexpr int kPaletteRows = 9;
constexpr float kButtonsTop = 0.715f, kButtonRow = 0.0255f;
constexpr Color kWhite = 0xFFFFFFFFu, kGrid = 0x40FFFFFFu, kGridWhole = 0x80FFFFFFu, kCursor = 0xC0FFE040u,
                kSelection = 0x3040A0FFu, kPath = 0xD0FF6060u, kTravel = 0xD060FF60u, kHidden = 0x60A0FFFFu,
                kPanel = 0xFF0C1020u, kChosen = 0xFFFFE040u, kProblem = 0xFFFF8080u, kDim = 0xFFA0A0A0u;

// text is a language key, while key and ctrl are what a click hands to editKey.
struct Button {
  const char* text;
  int key;
  bool ctrl;
};
// The order here is the order on the screen, and mouse finds a button by its row alone. Eleven
// rows from 0.715 put the last at 0.97, so the column is nearly full.
const Button kButtons[] = {{"editor_bSave", 'S', true},      {"editor_bUndo", 'Z', true},
                           {"editor_bRedo", 'Y', true},      {"editor_bPlay", 0x74, false},
                           {"editor_bMirror", 'M', false},   {"editor_bMirrorDraw", 'D', false},
                           {"editor_bNew", 'N', true},       {"editor_bDuplicate", 'D', true},
                           {"editor_bDelete", vk::kDelete, true}, {"editor_bUp", vk::kPrior, true},
                           {"editor_bDown", vk::kNext, true}};

// cx and cy are the middle of the rectangle, not its corner.
void rect(RenderDevice& d, float cx, float cy, float w, float h, Color c) {
  DrawSprite(&d, nullptr, cx, cy, w, h, 0, 0, 1, 1, c);
}

void frame(RenderDevice& d, float cx, float cy, float w, float h, Color c) {
  const float t = 0.002f;
  rect(d, cx, cy - h / 2, w, t, c);
  rect(d, cx, cy + h / 2, w, t, c);
  rect(d, cx - w / 2, cy, t, h, c);
  rect(d, cx + w / 2, cy, t, h, c);
}

// Draws a row of small dots, since rect can't slant. A length of 0.063 gives 10 steps and so 11
// dots; at least one step keeps the division sound when both ends are the same point.
void line(RenderDevice& d, LevelPoint a, LevelPoint b, Color c) {
  float ax, ay, bx, by;
  LevelToScreen(a, &ax, &ay);
  LevelToScreen(b, &bx, &by);
  float length = std::hypot(bx - ax, by - ay);
  int n = std::clamp(static_cast<int>(length / 0.006f), 1, 400);
  for (int i = 0; i <= n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n);
    rect(d, ax + (bx - ax) * t, ay + (by - ay) * t, 0.004f, 0.005f, c);
  }
}

void text(RenderDevice& d, float x, float y, Color c, const std::string& s, int align = kAlignLeft) {
  DrawBitmapText(&d, x, y, kText, c, align, s.c_str());
}

// %g drops trailing zeros and rounds to six digits, so 0.3f reads "0.3" and 2 reads "2".
std::string number(float v) {
  char s[32];
  std::snprintf(s, sizeof s, "%g", static_cast<double>(v));
  return s;
}

// The size of a brick's box on the screen: 5 by 3 playfield units.
constexpr float kBrickW = 5.0f / 110.0f, kBrickH = 3.0f / 90.0f;

}  // namespace

void EditorScreen::showLevel() {
  shownDirty_ = false;
  GameWorld* world = GetWorld();
  if (!world) return;
  world->clearLevel();
  // No mission of the game's own: the theme follows the level number, the level comes from the document.
  world->mission = 0;
  // Held to 1..30 before setTheme, so a document level numbered 45 is shown as level 30.
  world->level = std::clamp(doc_.Level().number, 1, 30);
  world->setTheme(false);
  // The body is always wrapped as level 1 and asked for as level 1 below, whatever number the
  // document gives it.
  std::string body = "LEVEL (1)\n{\n";
  for (const std::string& l : levels::BodyLines(doc_.Level())) body += l + "\n";
  WorldLevelSink sink(world);
  ReadLevelText(body + "}\n", 1, sink);
  world->bindModels();
  for (CRobot* robot : world->pendingRobots) robot->bindModel(world->models.get());
}

// The world is rebuilt only when marked dirty, so several edits between two frames cost one
// reload. The world is drawn first, then the editor's marks over it.
void EditorScreen::Render(RenderDevice& device) {
  if (shownDirty_) showLevel();
  if (GameWorld* world = GetWorld()) {
    world->applyCamera(&device);
    world->bindModels();
    world->drawBackground(&device);
    for (Target* brick : world->bricks) brick->render(&device);
    for (CRobot* robot : world->robots) robot->render(&device);
    for (CRobot* robot : world->pendingRobots) robot->render(&device);
    world->drawWalls(&device);
  }
  // With the depth test off the marks can't be hidden by the scene, and blending lets the alpha in
  // their colours work. Both are set back after draw.
  device.SetRenderState(RenderState::ZEnable, 0);
  device.SetRenderState(RenderState::AlphaBlendEnable, 1);
  device.SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
  device.SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
  draw(device);
  device.SetRenderState(RenderState::AlphaBlendEnable, 0);
  device.SetRenderState(RenderState::ZEnable, 1);
}

// With no depth test, later drawing covers earlier, so the order counts: grid, paths, selection,
// cursor, then the panel, and the quit question last.
void EditorScreen::draw(RenderDevice& d) {
  float fx, fy;
  // The grid: every point the grammar can place on, whole units brighter.
  for (float y = -1; y <= 21.5f; y += 0.5f) {
    // Halves are exact in floating point, so the loops reach 13.5 and 21.5 and the whole-unit test
    // is reliable. The ranges match the clamps in pointOnField: 27 by 46 points.
    for (float x = 0.5f; x <= 13.5f; x += 0.5f) {
      bool whole = x == std::floor(x) && y == std::floor(y);
      LevelToScreen({x, y}, &fx, &fy);
      rect(d, fx, fy, whole ? 0.003f : 0.002f, whole ? 0.004f : 0.0025f, whole ? kGridWhole : kGrid);
    }
  }
  for (const auto& item : doc_.Level().items) {
    if (item.type == levels::BodyItem::Type::Bricks) {
      // Only the item's first brick is looked at, so a Bricks item must hold at least one.
      const LevelBrick& b = item.bricks[0];
      if (b.moving) line(d, {b.x, b.y}, {b.endX, b.endY}, kTravel);
      if (b.kind == "Transparent") {  // invisible in play until struck: its place is still shown
        LevelToScreen({b.x, b.y}, &fx, &fy);
        frame(d, fx, fy, kBrickW, kBrickH, kHidden);
      }
    }
    if (item.type == levels::BodyItem::Type::Robot) {
      const LevelRobot& r = item.robot;
      LevelPoint previous{r.x, r.y};
      for (const LevelPoint& p : r.path) {
        line(d, previous, p, kPath);
        previous = p;
      }
      // The path is drawn as a closed loop: points A and B give start to A, A to B, and B back to
      // the start.
      if (!r.path.empty()) line(d, previous, {r.x, r.y}, kPath);
      LevelPoint box = levels::RobotBox(r.kind);
      LevelToScreen({r.x, r.y}, &fx, &fy);
      // RobotBox is in playfield units, 110 by 90 to the picture, so a box 11 wide covers a tenth
      // of the width.
      frame(d, fx, fy, box.x / 110.0f, box.y / 90.0f, kPath);
    }
  }
  if (std::optional<LevelRect> s = selection()) {
    float ax, ay, bx, by;
    LevelToScreen({s->left, s->bottom}, &ax, &ay);
    LevelToScreen({s->right, s->top}, &bx, &by);
    // Screen y grows downwards, hence ay - by for the height. The corners are brick centres, so
    // one brick's size is added; a selection of one point covers exactly one brick.
    rect(d, (ax + bx) / 2, (ay + by) / 2, bx - ax + kBrickW, ay - by + kBrickH, kSelection);
  }
  if (state_.travelStart) {
    line(d, *state_.travelStart, state_.cursor, kTravel);
  }
  LevelToScreen(state_.cursor, &fx, &fy);
  frame(d, fx, fy, kBrickW, kBrickH, kCursor);
  if (state_.mirrorDrawing) {
    LevelToScreen({EditorDocument::MirrorX(state_.cursor.x), state_.cursor.y}, &fx, &fy);
    frame(d, fx, fy, kBrickW, kBrickH, kDim);
  }

  // The panel over the game's side panel, whose boxes would run through the palette's lines: drawn unblended,
  // so nothing of them shows.
  d.SetRenderState(RenderState::AlphaBlendEnable, 0);
  rect(d, (kPanelLeft + 1.0f) / 2, 0.5f, 1.0f - kPanelLeft, 1.0f, kPanel);
  d.SetRenderState(RenderState::AlphaBlendEnable, 1);
  SelectFont("font.tga");
  // With no slash in the path, npos + 1 wraps to 0 and the whole path is shown.
  std::string name = doc_.Path().substr(doc_.Path().find_last_of('/') + 1);
  text(d, kPanelX, 0.03f, kWhite, name + (doc_.Dirty() ? " *" : ""));
  text(d, kPanelX, 0.06f, kWhite,
       std::string(LookupText("editor_Level")) + " " + std::to_string(doc_.Level().number) + "  (" +
           std::to_string(doc_.LevelIndex() + 1) + "/" + std::to_string(doc_.LevelCount()) + ")");
  text(d, kPanelX, 0.09f, kDim,
       std::string(LookupText("editor_Time")) + " " +
           (doc_.Level().defaultTime ? number(*doc_.Level().defaultTime) : std::string("-")));
  std::string instruction = state_.editingText ? state_.text + "_" : doc_.Level().instruction.value_or("");
  text(d, kPanelX, 0.12f, state_.editingText ? kChosen : kDim, instruction.substr(0, 22));
  // Keeps the chosen entry in the middle row until the list nears an end: of 20 entries, choosing
  // 10 starts at 6, and 19 starts at 11. The inner max keeps the clamp's bounds in order for a
  // short palette. mouse must work out the same first row.
  int first = std::clamp(state_.palette - kPaletteRows / 2, 0,
                         std::max(0, static_cast<int>(palette_.size()) - kPaletteRows));
  for (int i = 0; i < kPaletteRows && first + i < static_cast<int>(palette_.size()); ++i) {
    int index = first + i;
    bool chosen = index == state_.palette;
    text(d, kPanelX, kPaletteTop + kRow * static_cast<float>(i), chosen ? kChosen : kWhite,
         (chosen ? "> " : "  ") + palette_[static_cast<size_t>(index)].Label());
  }
  float y = kPaletteTop + kRow * kPaletteRows + 0.01f;
  // Each call moves y down a row, so the robot's three extra lines push the ones after them down.
  auto param = [&](const char* key, const std::string& value) {
    text(d, kPanelX, y, kDim, std::string(LookupText(key)) + " " + value);
    y += kRow;
  };
  param("editor_Speed", number(state_.speed));
  if (entry().robot) {
    std::vector<std::string> looks = RobotLooks(entry().kind);
    param("editor_Hits", std::to_string(state_.hits));
    param("editor_Odds", std::to_string(state_.odds));
    // The look index can exceed this kind's list, so it wraps: 5 with three looks shows index 2.
    // The list must not be empty.
    param("editor_Look", looks[static_cast<size_t>(state_.look) % looks.size()]);
  }
  param("editor_Travel", state_.travel ? "+" : "-");
  param("editor_MirrorDrawing", state_.mirrorDrawing ? "+" : "-");
  for (size_t i = 0; i < std::size(kButtons); ++i)
    text(d, kPanelX, kButtonsTop + kButtonRow * static_cast<float>(i), kWhite, LookupText(kButtons[i].text));

  // Over the field: what happened last, what the path mode wants, and the level's problems.
  std::string status = state_.message;
  // Later lines win: typing the instruction hides the path prompt, which hides the last message.
  if (state_.pathRobot >= 0) status = LookupText("editor_Path");
  if (state_.editingText) status = LookupText("editor_TypeInstruction");
  if (!status.empty()) text(d, 0.02f, 0.035f, kChosen, status);
  // The start rises with the count so that the last line stays put: two problems start at 0.929,
  // four at 0.873, and both end at 0.957.
  float py = 0.985f - kRow * static_cast<float>(std::min<size_t>(state_.problems.size(), 4));
  if (state_.problems.empty()) text(d, 0.02f, 0.97f, kDim, LookupText("editor_NoProblems"));
  for (size_t i = 0; i < state_.problems.size() && i < 4; ++i, py += kRow)
    text(d, 0.02f, py, kProblem, state_.problems[i].message.substr(0, 80));
  if (state_.askingToQuit) {
    rect(d, 0.4f, 0.5f, 0.74f, 0.08f, kPanel);
    text(d, 0.4f, 0.5f, kChosen, LookupText("editor_AskQuit"), kAlignCentre);
  }
}

// Turns a window pixel into a snapped level point. On false, for a window without size or a point
// on the panel, out is left alone.
bool EditorScreen::pointOnField(int x, int y, LevelPoint* out) const {
  uint32_t w = 0, h = 0;
  Input().ClientSize(&w, &h);
  if (w == 0 || h == 0) return false;
  float fx = static_cast<float>(x) / static_cast<float>(w), fy = static_cast<float>(y) / static_cast<float>(h);
  if (fx >= kPanelLeft) return false;
  LevelPoint p = ScreenToLevel(fx, fy);
  // With a step of a half 6.7 becomes 6.5, with a step of one it becomes 7. Clamping comes after
  // rounding, so a point beyond the grid lands on its edge: 0.2 rounds to 0 and ends at 0.5.
  p.x = std::clamp(std::round(p.x / state_.step) * state_.step, 0.5f, 13.5f);
  p.y = std::clamp(std::round(p.y / state_.step) * state_.step, -1.0f, 21.5f);
  *out = p;
  return true;
}

void EditorScreen::mouse(uint32_t message, int x, int y) {
  if (state_.askingToQuit || state_.editingText) return;
  LevelPoint p;
  bool onField = pointOnField(x, y, &p);
  if (message == wm::kMouseMove) {
    // During a drag this also stretches the selection, which runs from the anchor to the cursor.
    if (onField) state_.cursor = p;
    return;
  }
  // Handled before the field test, so letting go over the panel still ends a drag. A drag that
  // ends where it began leaves no selection.
  if (message == wm::kLButtonUp) {
    state_.selecting = false;
    if (state_.anchor && state_.anchor->x == state_.cursor.x && state_.anchor->y == state_.cursor.y)
      state_.anchor.reset();
    return;
  }
  if (onField) {
    state_.cursor = p;
    // Tested before Shift, so a right click removes even with Shift held.
    if (message == wm::kRButtonDown) return remove();
    if (Input().KeyHeld(vk::kShift)) {
      state_.anchor = p;
      state_.selecting = true;
      return;
    }
    state_.anchor.reset();
    return place();
  }
  if (message != wm::kLButtonDown) return;
  uint32_t w = 0, h = 0;
  Input().ClientSize(&w, &h);
  float fy = static_cast<float>(y) / static_cast<float>(h ? h : 1);
  // A row reaches half its height either side of its text position: 0.2 gives 1.57, row 1. floor
  // matters just above the list, where 0.15 gives -0.21; a plain cast would make that row 0.
  int row = static_cast<int>(std::floor((fy - kPaletteTop + kRow / 2) / kRow));
  if (row >= 0 && row < kPaletteRows) {
    int first = std::clamp(state_.palette - kPaletteRows / 2, 0,
                           std::max(0, static_cast<int>(palette_.size()) - kPaletteRows));
    // choose takes a distance, not an index: with 10 chosen and 6 at the top, row 2 is entry 8, so
    // -2. A click below a short list takes its last entry.
    choose(std::min(first + row, static_cast<int>(palette_.size()) - 1) - state_.palette);
    return;
  }
  int b = static_cast<int>(std::floor((fy - kButtonsTop + kButtonRow / 2) / kButtonRow));
  if (b >= 0 && b < static_cast<int>(std::size(kButtons))) button(b);
}

// Goes through the same editKey as the keyboard, without Shift. The index must lie inside
// kButtons, which mouse checks first.
void EditorScreen::button(int index) {
  const Button& b = kButtons[index];
  editKey(b.key, b.ctrl, false);
}

}  // namespace trevox::editor
