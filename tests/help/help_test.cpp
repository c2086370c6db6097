// The help: key and button names, pages that follow the bindings and hold every kind, and paging in and out.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/screen_state.h"
#include "core/language.h"
#include "frontend/key_bindings.h"
#include "help/help_pages.h"
#include "help/help_screen.h"
#include "help/key_names.h"
#include "menu_fixture.h"
#include "objects/bonus.h"
#include "objects/bonus_factory.h"
#include "platform/input.h"
#include "platform/window.h"

namespace trevox {
namespace {

// Drives the help screen through window messages and reads back its page number, the global
// ScreenState, the recorded sounds and the recorded drawing. The fixture puts the shipped language
// file in place and sets English and the default bindings, because the page texts depend on both.
// The first three tests look at names and at the result of BuildHelpPages without opening the
// screen, using findPage and keysOf to pick out rows. The later ones call openFrom first, which
// fixes the screen to return to, and then send input with key and click.
class HelpTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // Copied in binary mode so the bytes stay as shipped. The language is chosen only once the
    // file has been written.
    std::ifstream shipped(std::string(TREVOX_SOURCE_DIR) + "/data/language.ini", std::ios::binary);
    std::stringstream text;
    text << shipped.rdbuf();
    writeFile("language.ini", text.str());
    SetLanguageName("ENGLISH");
    setDefaultBindings();
  }
  void TearDown() override {
    // Language and bindings outlive a test: the test of the bricks, capsules and robots ends in
    // DEUTSCH, and the next one must not start there.
    SetLanguageName("ENGLISH");
    setDefaultBindings();
    MenuTest::TearDown();
  }
  HelpScreen& help() { return TheHelpScreen(); }
  void key(int vk) { help().HandleInput(wm::kKeyDown, static_cast<uintptr_t>(vk), 0); }
  // The position is given as fractions of the client area, so a test does not depend on pixels.
  // With a client area of 1000 x 750, (0.8, 0.915) becomes the point (800, 686). The message may
  // also be a mere mouse move.
  void click(uint32_t message, float fx, float fy) {
    uint32_t w = 0, h = 0;
    input_.ClientSize(&w, &h);
    help().HandleInput(message, 0, MakeLParam(static_cast<int>(fx * w), static_cast<int>(fy * h)));
  }
  // Opens the help from that screen as a menu does.
  void openFrom(int screen) {
    // The order matters: the screen that is current when Help is set is the one the help goes back
    // to.
    SetScreen(screen);
    SetScreen(Help);
    // Puts the pointer in the top left corner, so that no position from an earlier step carries
    // over.
    help().HandleInput(wm::kMouseMove, 0, MakeLParam(0, 0));
  }
  // The nth page with that heading, counted from 0; nth drops only on a match because && stops at
  // a different heading. Returns null when there are too few. The pointer leads into the caller's
  // vector and lives no longer than it.
  static const HelpPage* findPage(const std::vector<HelpPage>& pages, const std::string& heading, size_t nth = 0) {
    for (const HelpPage& page : pages)
      if (page.heading == heading && nth-- == 0) return &page;
    return nullptr;
  }
  // A missing label gives a text that names it, so the comparison fails with a readable message.
  static std::string keysOf(const HelpPage& page, const std::string& label) {
    for (const HelpRow& row : page.rows)
      if (row.label == label) return row.text;
    return "(no row " + label + ")";
  }
};

TEST_F(HelpTest, KeysAndButtonsAreNamedAsPrintedOnThemInTheCurrentLanguage) {
  // A key without a name of its own falls back to the language's word and the number: 250 is "Key
  // 250" in English and "Taste 250" in German.
  const struct {
    const char* language;
    int key;
    const char* name;
  } cases[] = {
      {"ENGLISH", 'A', "A"},          {"ENGLISH", '7', "7"},          {"ENGLISH", vk::kF12, "F12"},
      {"ENGLISH", vk::kLeft, "Left arrow"}, {"ENGLISH", vk::kSpace, "Space"}, {"ENGLISH", 0x61, "Num 1"},
      {"ENGLISH", 0xBC, ","},         {"ENGLISH", 0xA3, "Ctrl"},      {"ENGLISH", 250, "Key 250"},
      {"DEUTSCH", vk::kLeft, "Pfeil links"}, {"DEUTSCH", vk::kSpace, "Leertaste"}, {"DEUTSCH", 250, "Taste 250"},
  };
  for (const auto& c : cases) {
    SetLanguageName(c.language);
    EXPECT_EQ(KeyName(c.key), c.name) << c.language << " " << c.key;
  }
  SetLanguageName("ENGLISH");
  EXPECT_EQ(PadButtonName(PadButton::A), "A");
  EXPECT_EQ(PadButtonName(PadButton::DpadLeft), "D-pad left");
  // The lookup runs from a key to the pad buttons that stand for it, joined by commas; a key that
  // no button sends gives an empty text.
  EXPECT_EQ(PadButtonsFor(vk::kSpace), "A, X") << "A holds Space as well as pressing Return";
  EXPECT_EQ(PadButtonsFor(vk::kEscape), "B, Back, Start");
  EXPECT_EQ(PadButtonsFor('Q'), "");
}

TEST_F(HelpTest, TheControlsPagesShowTheKeysAsBoundAndThePadsButtons) {
  // The file holds key codes: 65 is 'A' and 68 is 'D', which the rows must show as letters. It has
  // to be written before loadBindings.
  writeFile("config.ini", "[CONTROLS]\nTurn left=65\nTurn right=68\nForwards=87\nBackwards=83\n");
  loadBindings();
  std::vector<HelpPage> pages = BuildHelpPages();
  const HelpPage* keyboard = findPage(pages, "Keyboard and mouse");
  const HelpPage* pad = findPage(pages, "Gamepad");
  ASSERT_TRUE(keyboard && pad);
  EXPECT_TRUE(keyboard->controls && pad->controls);
  EXPECT_EQ(keysOf(*keyboard, "Turn left"), "A");
  EXPECT_EQ(keysOf(*keyboard, "Turn right"), "D");
  EXPECT_EQ(keysOf(*keyboard, "Pause"), "Escape, P, Pause, Right mouse button");
  // The pad's row still names the D-pad, although turning is now bound to A and D on the keyboard.
  EXPECT_EQ(keysOf(*pad, "Steer"), "Left stick, D-pad left, D-pad right");
  EXPECT_EQ(keysOf(*pad, "Serve and fire"), "A, X");
  EXPECT_EQ(keysOf(*pad, "Menus: back"), "B, Back, Start");

  // config.ini still says 65 here, but the bindings in force are the defaults again, and the page
  // must follow those. The pages in the next statement are a temporary that lives just long enough
  // for keysOf to copy the text out.
  setDefaultBindings();
  EXPECT_EQ(keysOf(*findPage(BuildHelpPages(), "Keyboard and mouse"), "Turn left"), "Left arrow")
      << "the pages are built afresh each time";
}

TEST_F(HelpTest, EveryBrickCapsuleAndRobotHasItsModelANameAndAnEffectInEveryLanguage) {
  for (const char* language : {"ENGLISH", "DEUTSCH"}) {
    SCOPED_TRACE(language);
    SetLanguageName(language);
    std::vector<HelpPage> pages = BuildHelpPages();
    // Gathered over the pages in their order, so one comparison with BonusKinds finds a missing,
    // doubled or misplaced capsule.
    std::vector<std::string> capsuleModels;
    size_t bricks = 0, robots = 0;
    for (const HelpPage& page : pages) {
      EXPECT_FALSE(page.heading.empty());
      EXPECT_FALSE(page.rows.empty());
      EXPECT_LE(page.rows.size(), page.controls ? 9u : 6u) << page.heading << ": too many rows to read";
      for (const HelpRow& row : page.rows) {
        EXPECT_FALSE(row.label.empty()) << page.heading << " " << row.model;
        EXPECT_FALSE(row.text.empty()) << page.heading << " " << row.label;
        if (row.picture == HelpRow::Picture::Capsule) capsuleModels.push_back(row.model);
        // A model whose name begins with "robot" counts as a robot and any other as a brick.
        // Capsule rows have a picture kind of their own and enter neither count.
        if (row.picture == HelpRow::Picture::Model && row.model.find("robot") == 0) ++robots;
        else if (row.picture == HelpRow::Picture::Model) ++bricks;
        // Comparing the two truth values checks both directions: controls pages have no pictures,
        // and rows on other pages must have one.
        EXPECT_EQ(row.picture == HelpRow::Picture::None, page.controls) << row.label;
      }
    }
    std::vector<std::string> kinds;
    for (const BonusKind& kind : BonusKinds()) kinds.push_back(kind.model);
    EXPECT_EQ(capsuleModels, kinds) << "every capsule, in the order of the level keywords";
    // Fixed totals: a new kind of brick or robot needs its row in the help and a new number here.
    EXPECT_EQ(bricks, 12u);
    EXPECT_EQ(robots, 4u);
  }
}

TEST_F(HelpTest, KeysTurnThePagesWithinTheirEndsAndLeaveToTheScreenItCameFrom) {
  openFrom(MainMenu);
  const size_t last = help().pageCount() - 1;
  // The steps below walk as far as page 3, so there must be at least four pages.
  ASSERT_GE(last, 3u);
  // The rows build on each other: page and sound count are those after all keys so far. Right,
  // Next and Down give 1, 2 and 3 sounds; a key at an end, or one without a meaning such as Q,
  // adds none.
  const struct {
    int key;
    size_t page;
    int changes;  // "change.wav" heard so far
  } steps[] = {
      {vk::kUp, 0, 0},          {vk::kLeft, 0, 0},       {vk::kRight, 1, 1}, {vk::kNext, 2, 2},
      {vk::kDown, 3, 3},        {vk::kPrior, 2, 4},      {vk::kEnd, last, 5}, {vk::kRight, last, 5},
      {vk::kDown, last, 5},     {vk::kHome, 0, 6},       {'Q', 0, 6},
  };
  for (const auto& s : steps) {
    key(s.key);
    EXPECT_EQ(help().page(), s.page) << "key " << s.key;
    EXPECT_EQ(heard("change.wav"), s.changes) << "key " << s.key;
    EXPECT_EQ(ScreenState, Help);
  }
  for (int leave : {vk::kEscape, vk::kReturn}) {
    for (int from : {MainMenu, PauseMenu}) {
      openFrom(from);
      EXPECT_EQ(help().page(), 0u) << "each opening starts at the first page";
      // Leaves from the second page, so that an opening which kept the old page would be noticed.
      key(vk::kRight);
      key(leave);
      EXPECT_EQ(ScreenState, from) << "key " << leave;
    }
  }
}

TEST_F(HelpTest, TheMouseClicksItsPageButtonsOnlyWhereTheyAreShownAndLeavesByBackOrARightClick) {
  input_.SetClientSize(1000, 750);
  openFrom(PauseMenu);
  click(wm::kLButtonDown, 0.2f, 0.915f);  // no Previous on the first page
  EXPECT_EQ(help().page(), 0u);
  click(wm::kLButtonDown, 0.8f, 0.915f);
  click(wm::kLButtonDown, 0.8f, 0.915f);
  EXPECT_EQ(help().page(), 2u);
  // The same point did nothing on the first page; here it is Previous and leads from page 2 to
  // page 1.
  click(wm::kLButtonDown, 0.2f, 0.915f);
  EXPECT_EQ(help().page(), 1u);
  click(wm::kLButtonDown, 0.5f, 0.5f);  // on the page, beside every button
  EXPECT_EQ(help().page(), 1u);
  EXPECT_EQ(ScreenState, Help);
  key(vk::kEnd);
  click(wm::kLButtonDown, 0.8f, 0.915f);  // no Next on the last page
  EXPECT_EQ(help().page(), help().pageCount() - 1);
  EXPECT_EQ(ScreenState, Help);
  // A move only selects Back; the click at the same point then leaves.
  click(wm::kMouseMove, 0.5f, 0.915f);
  EXPECT_EQ(help().cursor().selected, HelpScreen::kBack);
  click(wm::kLButtonDown, 0.5f, 0.915f);
  EXPECT_EQ(ScreenState, PauseMenu);

  openFrom(MainMenu);
  // The right click lies away from the buttons and still leaves.
  click(wm::kRButtonDown, 0.3f, 0.3f);
  EXPECT_EQ(ScreenState, MainMenu);
}

TEST_F(HelpTest, ThePageShowsOnlyTheButtonsThatLeadSomewhere) {
  openFrom(MainMenu);
  // Key 0 presses nothing and draws the page as opened. The first and last pages show two plates,
  // one in the middle shows three.
  const struct {
    int key;
    size_t plates;
  } steps[] = {{0, 2}, {vk::kRight, 3}, {vk::kEnd, 2}};
  for (const auto& s : steps) {
    if (s.key) key(s.key);
    // Forgets what was drawn before, so the counts belong to this one drawing.
    device_.calls.clear();
    help().Render(device_);
    EXPECT_EQ(quadsOf("menubutton.tga").size(), s.plates) << "page " << help().page();
    EXPECT_EQ(quadsOf("menuback1.tga").size(), 1u);
  }
}

}  // namespace
}  // namespace trevox
