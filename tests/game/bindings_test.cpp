// Key bindings: loading "CONTROLS" from config.ini, its defaults and read-back, and the bound keys steering.
#include <string>

#include "app/screen_state.h"
#include "core/settings.h"
#include "support/setting_value.h"
#include "frontend/key_bindings.h"
#include "frontend/world_hooks.h"
#include "game_fixture.h"
#include "objects/ball.h"
#include "objects/device.h"

namespace trevox {
namespace {

using test::Setting;

// Most tests write a config.ini, load it into the key table and compare the table with the text
// that is then in the file. The last two start a real game and move the paddle, once with the
// front end hooked to the world and once without, which decides whether the table or the arrow
// keys steer. The table outlives a test, so both load and TearDown set the defaults.
class BindingsTest : public GameTest {
 protected:
  // The table is the process's own: the next test starts from the arrows again.
  void TearDown() override {
    setDefaultBindings();
    GameTest::TearDown();
  }
  // The defaults are set between writing and loading, so no key of an earlier call can remain in
  // the table and pass for a loaded one.
  void load(const std::string& config) {
    writeFile("config.ini", config);
    setDefaultBindings();
    loadBindings();
  }
  // A game on levels of one brick each, so the level lasts, served and running for 60 frames.
  void playOnOneBrick() {
    std::string level;
    // Writes 30 level blocks, each with a single brick at column 5, row 15.
    for (int n = 1; n <= 30; ++n) level += "LEVEL (" + std::to_string(n) + ")\n{\nBrick (5, 15) - (5, 15) Usual\n}\n";
    writeFile("Levels/mission1.txt", level);
    world_->startGame(1, 1, 1);
    keys_.SetKey(vk::kSpace, true);
    // Space stays down until play begins. After 500 frames the loop gives up, which is why the
    // callers assert ModePlay before they test any key.
    for (int i = 0; i < 500 && world_->gameMode != ModePlay; ++i) frame();
    keys_.SetKey(vk::kSpace, false);
    frames(60);
  }
  // Gives the key codes in the order left, right, forwards, backwards, each followed by a space;
  // the expected strings therefore end with a space too.
  std::string keys() const {
    std::string s;
    for (int i = 0; i < kBindingCount; ++i) s += std::to_string(bindingKey(i)) + " ";
    return s;
  }
};

TEST_F(BindingsTest, LoadingTakesStoredKeysOrRestoresAndWritesAllDefaults) {
  // A complete section is taken as it stands: 65.9 is read as key 65, but the file keeps the text
  // "65.9" because nothing is written back. An incomplete one loses its valid keys as well: with
  // "Forwards" missing, 65 for left gives way to 37 in the table and in the file.
  struct Case {
    const char* config;
    const char* keys;
    const char* storedLeft;  // "CONTROLS"/"Turn left" afterwards
    const char* storedUp;
  } cases[] = {
      {"", "37 39 38 40 ", "37", "38"},
      {"[CONTROLS]\nTurn left=65\nTurn right=68\nForwards=87\nBackwards=83\n", "65 68 87 83 ", "65", "87"},
      {"[CONTROLS]\nTurn left=65.9\nTurn right=68.2\nForwards=87\nBackwards=83\n", "65 68 87 83 ", "65.9", "87"},
      // One action missing: every action takes its default again and the section is written anew.
      {"[CONTROLS]\nTurn left=65\nTurn right=68\nBackwards=83\n", "37 39 38 40 ", "37", "38"},
      {"[CONTROLS]\nTurn right=68\nForwards=87\nBackwards=83\n", "37 39 38 40 ", "37", "38"},
  };
  for (const Case& c : cases) {
    load(c.config);
    EXPECT_EQ(keys(), c.keys) << c.config;
    EXPECT_EQ(Setting("CONTROLS", "Turn left"), c.storedLeft) << c.config;
    EXPECT_EQ(Setting("CONTROLS", "Forwards"), c.storedUp) << c.config;
  }
}

TEST_F(BindingsTest, AValueThatNamesNoKeyKeepsTheDefaultWithALogLine) {
  // Values below and above the range of keys, a word, and a number too large for an int. Unlike a
  // missing entry, a bad one costs only its own action: right returns to 39 while the other three
  // keep their stored keys.
  for (const char* bad : {"0", "-5", "255", "70000", "left", "1e30"}) {
    load(std::string("[CONTROLS]\nTurn left=65\nTurn right=") + bad + "\nForwards=87\nBackwards=83\n");
    EXPECT_EQ(keys(), "65 39 87 83 ") << bad;
    EXPECT_NE(readLog().find("Key binding \"Turn right\""), std::string::npos) << bad;
  }
}

TEST_F(BindingsTest, NamesFollowTheLanguage) {
  // The translated names are also the entry names looked up in config.ini, so language.ini must
  // exist before the bindings are loaded.
  writeFile("language.ini", "[ENGLISH]\nTurn left=Links\nTurn right=Rechts\nForwards=Vor\nBackwards=Zurueck\n");
  load("[CONTROLS]\nLinks=81\nRechts=69\nVor=87\nZurueck=83\n");
  EXPECT_EQ(keys(), "81 69 87 83 ");
  EXPECT_STREQ(bindingSlot(0).name, "Links");
  // An index past the last action or below the first gives 0 and does not read outside the table.
  EXPECT_EQ(bindingKey(4), 0);
  EXPECT_EQ(bindingKey(-1), 0);
}

TEST_F(BindingsTest, ReadBackTakesStoredKeysAndRestoresDefaultsWithoutWriting) {
  load("[CONTROLS]\nTurn left=65\nTurn right=68\nForwards=87\nBackwards=83\n");
  writeFile("config.ini", "[CONTROLS]\nTurn left=70\nTurn right=71\n");
  readBackBindings();
  // The third action is missing: the defaults return (the first two were read before it) and nothing is written.
  EXPECT_EQ(keys(), "37 39 38 40 ");
  // loadBindings would have written all four defaults here; reading back leaves 70 in place and
  // adds no "Forwards" entry.
  EXPECT_EQ(Setting("CONTROLS", "Turn left"), "70");
  EXPECT_EQ(Setting("CONTROLS", "Forwards"), "");

  writeFile("config.ini", "[CONTROLS]\nTurn left=70\nTurn right=71\nForwards=72\nBackwards=73\n");
  readBackBindings();
  EXPECT_EQ(keys(), "70 71 72 73 ");
  writeBindings();
  EXPECT_EQ(Setting("CONTROLS", "Backwards"), "73");
}

TEST_F(BindingsTest, TheBoundKeysMoveThePaddleAndTheArrowsNoLonger) {
  load("[CONTROLS]\nTurn left=65\nTurn right=68\nForwards=87\nBackwards=83\n");
  ASSERT_EQ(keys(), "65 68 87 83 ");
  // Without this call the world steers with the arrows and ignores the table, as the next test
  // shows.
  HookFrontEndToWorld(*world_);
  playOnOneBrick();
  ASSERT_EQ(world_->gameMode, ModePlay);
  const float x = world_->device->x();
  keys_.SetKey(vk::kLeft, true);
  frame();
  EXPECT_FLOAT_EQ(world_->device->x(), x);
  keys_.SetKey(vk::kLeft, false);
  // The code of a letter key is its capital letter, so 'A' is the 65 and 'D' the 68 stored above.
  keys_.SetKey('A', true);
  frame();
  // One frame with the key down moves the paddle by 0.3; the frame with 'D' then brings it back to
  // x. Each key is released before the next is pressed, so every frame tests one key.
  EXPECT_FLOAT_EQ(world_->device->x(), x - 0.3f);
  keys_.SetKey('A', false);
  keys_.SetKey('D', true);
  frame();
  EXPECT_FLOAT_EQ(world_->device->x(), x);
  keys_.SetKey('D', false);
}

TEST_F(BindingsTest, AWorldWithoutTheFrontEndSteersWithTheArrowsAndStillPauses) {
  // The bindings are loaded only to show that a world without the hooks does not use them.
  load("[CONTROLS]\nTurn left=65\nTurn right=68\nForwards=87\nBackwards=83\n");
  playOnOneBrick();
  ASSERT_EQ(world_->gameMode, ModePlay);
  const float x = world_->device->x();
  keys_.SetKey('A', true);
  frame();
  keys_.SetKey('A', false);
  EXPECT_FLOAT_EQ(world_->device->x(), x) << "the bindings belong to the front end";
  keys_.SetKey(vk::kLeft, true);
  frame();
  keys_.SetKey(vk::kLeft, false);
  EXPECT_FLOAT_EQ(world_->device->x(), x - 0.3f);
  world_->pause(true);
  // Pausing has to reach the pause menu without the front end's hooks too.
  EXPECT_EQ(ScreenState, PauseMenu);
}

}  // namespace
}  // namespace trevox
