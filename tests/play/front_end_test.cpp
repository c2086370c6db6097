// The front end run by the built executable: the logo and the main menu of a plain start, the menu walked
// with keys alone until Exit Game ends the session, and the music heard from the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// At the default brightness (0.8) white text comes out near (160, 180, 200).
bool White(int r, int g, int b) { return r > 120 && g > 120 && b > 120; }
bool Warm(int r, int g, int b) { return r > 40 && r > b + 25; }  // the flames and the highlighted font

// The root mean square of a 16-bit PCM wave file's samples; -1 when it is not one.
double Loudness(const fs::path& path) {
  std::string bytes = test::ReadFile(path);
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return -1;
  size_t at = 12;
  uint16_t bits = 0;
  while (at + 8 <= bytes.size()) {
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    if (bytes.compare(at, 4, "fmt ") == 0) std::memcpy(&bits, bytes.data() + at + 22, 2);
    if (bytes.compare(at, 4, "data") == 0) {
      if (bits != 16) return -1;
      size_t n = std::min<size_t>(size, bytes.size() - at - 8) / 2;
      double sum = 0;
      for (size_t i = 0; i < n; ++i) {
        int16_t s = 0;
        std::memcpy(&s, bytes.data() + at + 8 + 2 * i, 2);
        sum += static_cast<double>(s) * s;
      }
      return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
    }
    at += 8 + size + (size & 1);
  }
  return -1;
}

class FrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::FreshGameFolder("front_end_", ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  test::GameRun Run(const std::string& args) {
    return test::RunGame(folder_, "--headless --fixed-step 0.02 --seed 5 --trace trace.jsonl " + args, 300);
  }
  void Script(const std::string& text) { std::ofstream(folder_ / "script.txt") << text; }
  std::string Trace() const { return test::ReadFile(folder_ / "trace.jsonl"); }
  std::string Log() const { return test::ReadFile(folder_ / "app.log"); }

  fs::path folder_;
};

TEST_F(FrontEndTest, APlainStartShowsTheLogoThenTheMainMenuWithItsFlamesAndFallingBalls) {
  // Shots every 30 frames over 14 seconds of the menu: a ball falls in some of them.
  std::string script = "100 mouse move 0.2 0.5\n";
  const int kShots = 24;
  for (int i = 0; i < kShots; ++i) script += std::to_string(200 + 30 * i) + " screenshot shot" + std::to_string(i) + ".png\n";
  script += std::to_string(200 + 30 * kShots) + " quit\n";
  Script(script);
  test::GameRun run = Run("--script script.txt");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string trace = Trace();
  const std::vector<std::string> screens = test::TraceScreens(trace);
  ASSERT_EQ(screens.size(), 2u) << trace.substr(0, 2000);
  EXPECT_EQ(screens[0], "Logo");
  EXPECT_EQ(screens[1], "MainMenu");
  EXPECT_NE(test::TraceEvents(trace, "screen")[1].find("\"frame\":1,"), std::string::npos) << "the logo shows for two frames";
  const std::vector<std::string> sounds = test::TraceEvents(trace, "sound");
  ASSERT_FALSE(sounds.empty());
  EXPECT_NE(sounds[0].find("welcome.wav"), std::string::npos);
  EXPECT_NE(sounds[0].find("\"frame\":1,"), std::string::npos);

  int fewest = 1 << 30, most = 0;
  for (int i = 0; i < kShots; ++i) {
    Shot shot;
    ASSERT_TRUE(shot.Load(folder_ / ("shot" + std::to_string(i) + ".png"))) << i;
    ASSERT_EQ(shot.width, 1152);
    if (i == 0) {
      // "Start Game" is selected (highlighted font), the others are in the normal one; the flames burn.
      EXPECT_GT(shot.Count(0.30f, 0.07f, 0.56f, 0.13f, Warm), 300) << "the highlighted first item";
      EXPECT_GT(shot.Count(0.32f, 0.15f, 0.52f, 0.21f, White), 200) << "Options";
      EXPECT_GT(shot.Count(0.37f, 0.31f, 0.62f, 0.37f, White), 200) << "Exit Game";
      EXPECT_GT(shot.Count(0.60f, 0.76f, 1.0f, 0.96f, Warm), 2000) << "the flame row";
      EXPECT_GT(shot.Count(0.66f, 0.84f, 0.95f, 0.94f, White), 500) << "the title";
      // The game's own arrow, its tip on the mouse.
      EXPECT_GT(shot.Count(0.2f, 0.5f, 0.2f + 16.0f / 1152, 0.5f + 22.0f / 864, White), 25) << "the cursor";
      EXPECT_LT(shot.Count(0.2f - 20.0f / 1152, 0.5f - 24.0f / 864, 0.2f - 4.0f / 1152, 0.5f - 2.0f / 864, White), 5);
    }
    // The upper left, where the balls fall, is the same backdrop and text in every shot but for the balls.
    const int white = shot.Count(0.0f, 0.0f, 0.9f, 0.6f, White);
    fewest = std::min(fewest, white);
    most = std::max(most, white);
  }
  EXPECT_GT(most - fewest, 60) << "no falling ball in any shot";
}

TEST_F(FrontEndTest, KeysAloneWalkTheMainMenuAndExitGameEndsTheSession) {
  // Options and back (Escape to its Cancel, Enter), Statistics and back, Start Game and back, then Escape to
  // Exit Game and Enter.
  Script(
      "10 key down VK_DOWN\n11 key up VK_DOWN\n20 key down VK_RETURN\n21 key up VK_RETURN\n"
      "30 key down VK_ESCAPE\n31 key up VK_ESCAPE\n33 key down VK_RETURN\n34 key up VK_RETURN\n"
      "40 key down VK_DOWN\n41 key up VK_DOWN\n50 key down VK_RETURN\n51 key up VK_RETURN\n"
      "60 key down VK_ESCAPE\n61 key up VK_ESCAPE\n"
      "70 key down VK_UP\n71 key up VK_UP\n72 key down VK_UP\n73 key up VK_UP\n74 key down VK_UP\n75 key up VK_UP\n"
      "80 key down VK_SPACE\n81 key up VK_SPACE\n90 key down VK_ESCAPE\n91 key up VK_ESCAPE\n"
      "100 key down VK_ESCAPE\n101 key up VK_ESCAPE\n110 key down VK_RETURN\n111 key up VK_RETURN\n");
  test::GameRun run = Run("--script script.txt --frames 100000");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> expected = {"Logo",       "MainMenu", "Options",      "MainMenu",
                                             "HighScores", "MainMenu", "PlayerSelect", "MainMenu"};
  EXPECT_EQ(test::TraceScreens(Trace()), expected);
  const std::string log = Log();
  EXPECT_NE(log.find("*** Session finished ***"), std::string::npos) << log.substr(log.size() - 300);
  // It ended at the Enter of frame 110, not at the frame limit.
  std::vector<std::string> lastSounds = test::TraceEvents(Trace(), "sound");
  ASSERT_FALSE(lastSounds.empty());
  EXPECT_NE(lastSounds.back().find("\"frame\":110,"), std::string::npos) << lastSounds.back();
  EXPECT_NE(lastSounds.back().find("choose.wav"), std::string::npos);
}

TEST_F(FrontEndTest, TheMusicPlaysFromTheMainMenuAtItsConfiguredVolume) {
  auto loudness = [this](const char* volume) {
    std::ofstream(folder_ / "config.ini") << "[SOUND]\nMusicVolume=" << volume << "\nSfxVolume=0.000000\n";
    fs::remove(folder_ / "music.wav");
    test::GameRun run = Run("--frames 150 --audio-out music.wav");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Log().find("Music"), std::string::npos) << "a failed music step: " << Log();
    return Loudness(folder_ / "music.wav");
  };
  const double loud = loudness("1.000000");
  const double silent = loudness("0.000000");
  EXPECT_GT(loud, 300.0) << "no music in the recording";
  EXPECT_GT(loud, 10 * silent + 50) << "loud " << loud << ", at volume 0 " << silent;
}

}  // namespace
}  // namespace trevox
