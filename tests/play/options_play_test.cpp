// The options screen in the built game: reached from the pause menu and back, and what "OK" and "Cancel"
// leave in config.ini for the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_game.h"

namespace trevox {
namespace {

namespace fs = std::filesystem;

std::string Setting(const std::string& config, const std::string& key) {
  size_t at = config.find("\n" + key + "=");
  if (at == std::string::npos) return "";
  at += key.size() + 2;
  return config.substr(at, config.find_first_of("\r\n", at) - at);
}

class OptionsPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::FreshGameFolder("options_", ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // Pauses, opens the options from the pause menu, clicks the slider row at x if given, then presses the
  // button at bx (0.32 "OK", 0.68 "Cancel"), resumes with Escape and quits.
  test::GameRun Visit(float sliderRow, float x, float bx) {
    std::string script =
        "60 key down VK_ESCAPE\n61 key up VK_ESCAPE\n"
        "70 key down VK_UP\n71 key up VK_UP\n72 key down VK_UP\n73 key up VK_UP\n74 key down VK_UP\n75 key up VK_UP\n"
        "80 key down VK_RETURN\n81 key up VK_RETURN\n";
    if (sliderRow > 0) {
      script += "90 mouse move " + std::to_string(x) + " " + std::to_string(sliderRow) +
                "\n91 mouse down left\n92 mouse up left\n";
    }
    script += "100 mouse move " + std::to_string(bx) + " 0.897\n101 mouse down left\n102 mouse up left\n"
              "110 key down VK_ESCAPE\n111 key up VK_ESCAPE\n130 quit\n";
    std::ofstream(folder_ / "script.txt") << script;
    return test::RunGame(folder_, "--headless --fixed-step 0.02 --seed 5 --trace trace.jsonl --play 1 1 1 "
                                  "--script script.txt");
  }
  std::string Config() const { return test::ReadFile(folder_ / "config.ini"); }
  // The screens the run passed through after the game began, in order.
  std::string Screens() const {
    std::string trace = test::ReadFile(folder_ / "trace.jsonl"), screens;
    for (size_t at = 0; (at = trace.find("\"type\":\"screen\"", at)) != std::string::npos; ++at) {
      size_t name = trace.find("\"screen\":\"", at) + 10;
      screens += trace.substr(name, trace.find('"', name) - name) + " ";
    }
    return screens;
  }

  fs::path folder_;
};

TEST_F(OptionsPlayTest, FromThePauseMenuAndBackWithAChangeThatOkKeepsAcrossARestart) {
  test::GameRun run = Visit(0.245f, 0.5f, 0.32f);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(Screens().find("PauseMenu Options PauseMenu Game"), std::string::npos) << Screens();
  EXPECT_EQ(Setting(Config(), "Brightness"), "0.166667") << Config();
  // The next start takes the stored brightness: "OK" with nothing touched writes it back unchanged.
  run = Visit(0, 0, 0.32f);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Setting(Config(), "Brightness"), "0.166667") << Config();
}

TEST_F(OptionsPlayTest, ACancelledChangeIsGoneAtTheNextStart) {
  test::GameRun run = Visit(0.405f, 0.5f, 0.68f);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(Screens().find("PauseMenu Options PauseMenu Game"), std::string::npos) << Screens();
  EXPECT_EQ(Setting(Config(), "SfxVolume"), "0.750000") << Config();
  run = Visit(0, 0, 0.32f);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Setting(Config(), "SfxVolume"), "0.750000") << Config();
}

// From the logo to the main menu, Down to "Options", a click on the music row and "OK": back in the main menu,
// and the volume stored in whole percent as the music player keeps it.
TEST_F(OptionsPlayTest, FromTheMainMenuAndBack) {
  std::ofstream(folder_ / "script.txt") << "20 key down VK_DOWN\n21 key up VK_DOWN\n30 key down VK_RETURN\n"
                                           "31 key up VK_RETURN\n40 mouse move 0.55 0.565\n41 mouse down left\n"
                                           "42 mouse up left\n50 mouse move 0.32 0.897\n51 mouse down left\n"
                                           "52 mouse up left\n70 quit\n";
  test::GameRun run = test::RunGame(folder_, "--headless --fixed-step 0.02 --seed 5 --trace trace.jsonl "
                                             "--script script.txt");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(Screens().find("MainMenu Options MainMenu"), std::string::npos) << Screens();
  EXPECT_EQ(Setting(Config(), "MusicVolume"), "0.340000") << Config();
}

}  // namespace
}  // namespace trevox
