// The help's contents: the controls as bound, and a row per brick kind, capsule and robot kind.
#include "help/help_pages.h"

#include <span>

#include "core/language.h"
#include "frontend/key_bindings.h"
#include "help/key_names.h"
#include "objects/bonus.h"
#include "objects/bonus_factory.h"
#include "platform/input.h"

namespace trevox {
namespace {

constexpr size_t kBricksPerPage = 6;
constexpr size_t kCapsulesPerPage = 6;

struct PictureRow {
  const char* model;
  const char* labelKey;
  const char* textKey;
  bool upsideDown;
  bool turning;
};

// Every brick kind in the look it has when a level starts (the invisible one as its first hit shows it).
constexpr PictureRow kBricks[] = {
    {"brick.x", "help_Usual", "help_UsualText", false, false},
    {"hardbrick.x", "help_Hard", "help_HardText", false, false},
    {"bombbrick.x", "help_Bomb", "help_BombText", false, false},
    {"alwaysbrick.x", "help_Always", "help_AlwaysText", false, false},
    {"switchbrick2.x", "help_Switch", "help_SwitchText", false, false},
    {"switchbrick3.x", "help_3Switch", "help_3SwitchText", false, false},
    {"transparentbrick.x", "help_Transparent", "help_TransparentText", false, false},
    {"animatedbrick1.x", "help_Animated", "help_AnimatedText", false, false},
    {"partialbrick1.x", "help_Partial", "help_PartialText", false, false},
    {"partialbrick1.x", "help_UPartial", "help_UPartialText", true, false},
    {"brotherbrick1.x", "help_Brother", "help_BrotherText", false, false},
    {"surprisebrick.x", "help_Surprise", "help_SurpriseText", false, false},
};

// The four robot kinds by their first model; the turning kinds turn here too.
constexpr PictureRow kRobots[] = {
    {"robota.x", "help_Robot", "help_RobotText", false, false},
    {"robot-firea.x", "help_RobotFire", "help_RobotFireText", false, false},
    {"robot-okra.x", "help_RobotOkr", "help_RobotOkrText", false, true},
    {"robot-bomba.x", "help_RobotBomb", "help_RobotBombText", false, true},
};

constexpr float kBrickScale = 2.0f, kCapsuleScale = 1.8f, kRobotScale = 1.5f;

HelpRow controlRow(const std::string& label, const std::string& keys) {
  HelpRow row;
  row.label = label;
  row.text = keys;
  return row;
}

std::string joined(std::initializer_list<std::string> parts) {
  std::string text;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!text.empty()) text += ", ";
    text += part;
  }
  return text;
}

HelpPage keyboardPage() {
  HelpPage page{LookupTextCopy("help_Keyboard"), true, {}};
  // The two steering actions under their own names, with the keys config.ini binds them to now.
  for (int slot = 0; slot < 2; ++slot)
    page.rows.push_back(controlRow(bindingSlot(slot).name, KeyName(bindingKey(slot))));
  page.rows.push_back(controlRow(LookupTextCopy("Mouse"), LookupTextCopy("help_MouseSteers")));
  page.rows.push_back(controlRow(LookupTextCopy("help_Serve"), joined({KeyName(vk::kSpace), KeyName(vk::kLButton)})));
  page.rows.push_back(controlRow(LookupTextCopy("help_Pause"), joined({KeyName(vk::kEscape), KeyName('P'),
                                                                       KeyName(vk::kPause), KeyName(vk::kRButton)})));
  page.rows.push_back(controlRow(LookupTextCopy("help_Menus"), LookupTextCopy("help_MenuKeys")));
  page.rows.push_back(controlRow(LookupTextCopy("help_Fullscreen"), KeyName(vk::kMenu) + "+" + KeyName(vk::kReturn)));
  page.rows.push_back(controlRow(LookupTextCopy("help_Screenshot"), KeyName(vk::kF12)));
  page.rows.push_back(
      controlRow(LookupTextCopy("help_FrameRate"), KeyName(vk::kF1) + " " + LookupTextCopy("help_Held")));
  return page;
}

HelpPage padPage() {
  HelpPage page{LookupTextCopy("help_Gamepad"), true, {}};
  const std::string stick = LookupTextCopy("pad_Stick");
  page.rows.push_back(controlRow(LookupTextCopy("help_Steer"),
                                 joined({stick, PadButtonsFor(vk::kLeft), PadButtonsFor(vk::kRight)})));
  page.rows.push_back(controlRow(LookupTextCopy("help_Serve"), PadButtonsFor(vk::kSpace)));
  page.rows.push_back(controlRow(LookupTextCopy("help_Pause"), PadButtonsFor(vk::kEscape)));
  page.rows.push_back(controlRow(LookupTextCopy("help_MenuMove"),
                                 joined({stick, PadButtonsFor(vk::kUp), PadButtonsFor(vk::kDown)})));
  page.rows.push_back(controlRow(LookupTextCopy("help_MenuChoose"), PadButtonsFor(vk::kReturn)));
  page.rows.push_back(controlRow(LookupTextCopy("help_MenuBack"), PadButtonsFor(vk::kEscape)));
  return page;
}

HelpRow pictureRow(const PictureRow& entry, HelpRow::Picture picture, float scale) {
  HelpRow row;
  row.picture = picture;
  row.model = entry.model;
  row.scale = scale;
  row.turning = entry.turning;
  row.upsideDown = entry.upsideDown;
  row.label = LookupTextCopy(entry.labelKey);
  row.text = LookupTextCopy(entry.textKey);
  return row;
}

// Splits rows over pages of at most perPage rows, each page under the heading.
void addPages(std::vector<HelpPage>* pages, const std::string& heading, const std::vector<HelpRow>& rows,
              size_t perPage) {
  for (size_t first = 0; first < rows.size(); first += perPage) {
    HelpPage page{heading, false, {}};
    for (size_t i = first; i < rows.size() && i < first + perPage; ++i) page.rows.push_back(rows[i]);
    pages->push_back(page);
  }
}

}  // namespace

std::vector<HelpPage> BuildHelpPages() {
  std::vector<HelpPage> pages = {keyboardPage(), padPage()};

  std::vector<HelpRow> bricks;
  for (const PictureRow& brick : kBricks) bricks.push_back(pictureRow(brick, HelpRow::Picture::Model, kBrickScale));
  addPages(&pages, LookupTextCopy("help_Bricks"), bricks, kBricksPerPage);

  // The capsules come from the game's own table, named by the message their catch shows.
  std::vector<HelpRow> capsules;
  for (const BonusKind& kind : BonusKinds()) {
    HelpRow row;
    row.picture = HelpRow::Picture::Capsule;
    row.model = kind.model;
    row.scale = kCapsuleScale;
    // A kind whose message is its own word is still named in the player's language where a text exists.
    row.label = LookupTextCopy(kind.messageKey ? kind.messageKey : kind.message);
    if (row.label.empty() && !kind.messageKey) row.label = kind.message;
    row.text = LookupTextCopy(std::string("help_Bonus") + kind.name);
    capsules.push_back(row);
  }
  addPages(&pages, LookupTextCopy("help_Capsules"), capsules, kCapsulesPerPage);

  std::vector<HelpRow> robots;
  for (const PictureRow& robot : kRobots) robots.push_back(pictureRow(robot, HelpRow::Picture::Model, kRobotScale));
  addPages(&pages, LookupTextCopy("help_Robots"), robots, robots.size());
  return pages;
}

}  // namespace trevox
