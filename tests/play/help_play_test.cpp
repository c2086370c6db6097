// The help in the built game: opened from the main menu and from the pause menu and left again by keys, by
// mouse and by pad, and its pages drawn with the game's models beside their texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/screen_shot.h"
#include "support/trace_lines.h"

namespace trevox {
namespace {

namespace fs = std::filesystem;
using test::Shot;

bool White(int r, int g, int b) { return r > 120 && g > 120 && b > 120; }
bool Warm(int r, int g, int b) { return r > 40 && r > b + 25; }  // the highlighted font of the names
bool Blue(int r, int g, int b) { return b > 110 && b > r + 50; }  // the theme's bricks
bool Lit(int r, int g, int b) { return r + g + b > 150; }

// A press and its release a frame later: "key VK_DOWN", "pad button a".
std::string Press(int frame, const std::string& what, const std::string& name) {
  return std::to_string(frame) + " " + what + " down " + name + "\n" + std::to_string(frame + 1) + " " + what +
         " up " + name + "\n";
}
std::string Key(int frame, const char* key) { return Press(frame, "key", key); }
std::string Pad(int frame, const char* button) { return Press(frame, "pad button", button); }
std::string Click(int frame, float x, float y) {
  return std::to_string(frame) + " mouse move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
         std::to_string(frame + 1) + " mouse down left\n" + std::to_string(frame + 2) + " mouse up left\n";
}
std::string Shoot(int frame, const char* file) { return std::to_string(frame) + " screenshot " + file + "\n"; }

// Where the help's page buttons and the menus' help entries are.
constexpr float kNextX = 0.8f, kPreviousX = 0.2f, kBackX = 0.5f, kButtonY = 0.915f;

class HelpPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::FreshGameFolder("help_", ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  test::GameRun Run(const std::string& script, const std::string& args = "") {
    std::ofstream(folder_ / "script.txt") << script;
    return test::RunGame(folder_, "--headless --fixed-step 0.02 --seed 5 --trace trace.jsonl --script script.txt " + args,
                         300);
  }
  std::vector<std::string> Screens() const { return test::TraceScreens(test::ReadFile(folder_ / "trace.jsonl")); }
  // The page of bricks (the third): the models stand in the picture column, names and effects beside them.
  void ExpectBrickPage(const char* file) {
    Shot shot;
    ASSERT_TRUE(shot.Load(folder_ / file)) << file;
    EXPECT_GT(shot.Count(0.05f, 0.27f, 0.21f, 0.84f, Blue), 4000) << file << ": no bricks drawn";
    EXPECT_GT(shot.Count(0.23f, 0.27f, 0.95f, 0.84f, Warm), 2000) << file << ": no names";
    EXPECT_GT(shot.Count(0.23f, 0.27f, 0.95f, 0.84f, White), 2000) << file << ": no effects";
    EXPECT_GT(shot.Count(0.3f, 0.18f, 0.7f, 0.25f, White), 200) << file << ": no heading";
    // Between the picture column and the names nothing is drawn: the models keep to their place.
    EXPECT_LT(shot.Count(0.215f, 0.27f, 0.225f, 0.84f, Lit), 40) << file;
  }

  fs::path folder_;
};

TEST_F(HelpPlayTest, KeysMouseAndPadOpenTheHelpFromTheMainMenuTurnItsPagesAndLeave) {
  std::string script;
  // Keys: Down to "Help", Return; Right and Page Down to the bricks; Escape.
  script += Key(10, "VK_DOWN") + Key(14, "VK_DOWN") + Key(18, "VK_DOWN") + Key(22, "VK_RETURN");
  script += Key(40, "VK_RIGHT") + Key(44, "VK_NEXT") + Shoot(60, "keys.png") + Key(64, "VK_ESCAPE");
  // Mouse: the entry (still selected), Next twice, Previous, Next, Back.
  script += Click(80, 0.475f, 0.34f) + Click(100, kNextX, kButtonY) + Click(110, kNextX, kButtonY) +
            Click(120, kPreviousX, kButtonY) + Click(130, kNextX, kButtonY) + Shoot(150, "mouse.png") +
            Click(160, kBackX, kButtonY);
  // Pad: A on "Help", d-pad right twice, B.
  script += Pad(180, "a") + Pad(200, "dpright") + Pad(210, "dpright") + Shoot(230, "pad.png") + Pad(240, "b");
  script += "260 quit\n";
  test::GameRun run = Run(script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> expected = {"Logo", "MainMenu", "Help", "MainMenu", "Help", "MainMenu",
                                             "Help", "MainMenu"};
  EXPECT_EQ(Screens(), expected);
  for (const char* file : {"keys.png", "mouse.png", "pad.png"}) ExpectBrickPage(file);
}

TEST_F(HelpPlayTest, FromThePauseMenuTheHelpGoesBackToThePauseMenuAndTheGameResumesAfter) {
  std::string script;
  script += Key(60, "VK_ESCAPE");                                         // pause
  script += Key(70, "VK_UP") + Key(74, "VK_UP") + Key(78, "VK_RETURN");   // "Help", second of four
  script += Key(90, "VK_END") + Key(94, "VK_HOME") + Key(98, "VK_RIGHT") + Key(102, "VK_RIGHT");
  script += Shoot(120, "paused.png") + Key(124, "VK_ESCAPE");
  script += Click(140, 0.5f, 0.555f) + Click(160, kBackX, kButtonY);     // the entry by mouse, Back
  script += Pad(180, "a") + Pad(200, "b");                                // the entry is still selected
  script += Key(220, "VK_ESCAPE") + "260 quit\n";                         // resume
  test::GameRun run = Run(script, "--play 1 1 1");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> expected = {"Game", "Game", "PauseMenu", "Help", "PauseMenu", "Help",
                                             "PauseMenu", "Help", "PauseMenu", "Game"};
  EXPECT_EQ(Screens(), expected);
  ExpectBrickPage("paused.png");
  const std::string log = test::ReadFile(folder_ / "app.log");
  const size_t off = log.find("Pause mode: OFF");
  EXPECT_NE(off, std::string::npos);
  EXPECT_EQ(log.find("Pause mode: OFF", off + 1), std::string::npos) << "the game resumed once, at the end";
}

}  // namespace
}  // namespace trevox
