// The game played with a gamepad (SDL's virtual one, driven by "FRAME pad ..." script lines): the stick and the
// d-pad move the paddle, A serves, Start pauses and resumes, and the pause menu is walked with the d-pad and A.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/run_game.h"

#include "support/png_reader.h"

namespace trevox {
namespace {

namespace fs = std::filesystem;

class GamepadPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::FreshGameFolder("pad_", ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  test::GameRun Play(const std::string& script) {
    std::ofstream(folder_ / "script.txt") << script;
    return test::RunGame(folder_, "--headless --fixed-step 0.02 --seed 5 --trace trace.jsonl --play 1 1 1 --script script.txt", 900);
  }
  std::string Trace() const { return test::ReadFile(folder_ / "trace.jsonl"); }
  std::string Log() const { return test::ReadFile(folder_ / "app.log"); }
  // The paddle's x in playfield units, from the bright run of its top bar on the row it sits on.
  float PaddleX(const std::string& picture) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load((folder_ / picture).c_str(), &w, &h, &channels, 3);
    if (!data) return -1;
    // The centre of the bright pixels in the paddle's band: its bars and the ball it holds, all centred on it.
    int row = static_cast<int>((1 - 10.3f / 90) * h);
    double sum = 0;
    long count = 0;
    for (int y = row - 6; y <= row + 6; ++y)
      for (int x = 0; x < w * 80 / 100; ++x) {
        const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 3;
        if (p[0] > 150 || p[1] > 150 || p[2] > 150) sum += x, ++count;
      }
    stbi_image_free(data);
    return count == 0 ? -1 : static_cast<float>(sum / count / w * 110);
  }

  fs::path folder_;
};

TEST_F(GamepadPlayTest, StickAndDpadMoveThePaddleAsFarAsTheyArePushed) {
  // From frame ~380 the ball waits on the paddle, where it flew in, and keys act from ~405. One push every 100
  // frames, each lasting 40 and pictured later; a full push moves the paddle as far as the held arrow key does.
  test::GameRun run = Play(
      "395 screenshot start.png\n"
      "420 key down VK_RIGHT\n460 key up VK_RIGHT\n480 screenshot key.png\n"
      "500 pad axis leftx -1\n540 pad axis leftx 0\n580 screenshot stickleft.png\n"
      "600 pad axis leftx 0.6\n640 pad axis leftx 0\n680 screenshot stickhalf.png\n"
      "700 pad button down dpright\n740 pad button up dpright\n780 screenshot dpad.png\n"
      "781 quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const float start = PaddleX("start.png");
  ASSERT_GT(start, 30.0f);
  const float key = PaddleX("key.png") - start;
  ASSERT_GT(key, 5.0f) << "the keyboard moves the paddle";
  struct Case {
    const char* what;
    const char* before;
    const char* after;
    float pushed;  // of the key's distance
  };
  const Case cases[] = {
      {"the stick fully left", "key.png", "stickleft.png", -1.0f},
      {"the stick 0.6 right (half way beyond the dead zone)", "stickleft.png", "stickhalf.png", 0.5f},
      {"the d-pad right", "stickhalf.png", "dpad.png", 1.0f},
  };
  // Within a tenth of the key's distance: the pictures place the paddle to about a unit.
  for (const Case& c : cases)
    EXPECT_NEAR(PaddleX(c.after) - PaddleX(c.before), c.pushed * key, 0.1f * key) << c.what;
  EXPECT_NE(Log().find("Gamepad connected: "), std::string::npos) << Log();
}

TEST_F(GamepadPlayTest, AServesTheBall) {
  // A ball that left the paddle strikes bricks or is lost; while it waits for A, it does neither.
  test::GameRun run = Play("600 pad button down a\n604 pad button up a\n1000 quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string trace = Trace();
  size_t before = 0, after = 0;
  for (const char* type : {"\"type\":\"brickDestroyed\"", "\"type\":\"ballLost\""}) {
    for (size_t at = 0; (at = trace.find(type, at)) != std::string::npos; ++at) {
      size_t frame = trace.find("\"frame\":", at) + 8;
      (std::stoul(trace.substr(frame)) < 600 ? before : after) += 1;
    }
  }
  EXPECT_EQ(before, 0u) << "the ball waits while nothing is pressed";
  EXPECT_GT(after, 0u) << "A serves";
}

TEST_F(GamepadPlayTest, StartPausesAndResumesAndTheDpadAndAWalkThePauseMenu) {
  test::GameRun run = Play(
      "60 pad button down start\n62 pad button up start\n"      // pause
      "100 pad button down start\n102 pad button up start\n"    // resume
      "160 pad button down start\n162 pad button up start\n"    // pause again
      "200 pad button down dpup\n202 pad button up dpup\n"      // Resume -> End game
      "205 pad button down dpup\n207 pad button up dpup\n"      // -> Help
      "210 pad axis lefty -1\n212 pad axis lefty 0\n"           // the stick: -> Options
      "220 pad button down a\n222 pad button up a\n"            // choose Options
      "260 quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string log = Log();
  size_t on = log.find("Pause mode: ON");
  ASSERT_NE(on, std::string::npos) << log;
  EXPECT_NE(log.find("Pause mode: OFF", on), std::string::npos) << log;
  std::string trace = Trace();
  std::vector<std::string> screens;
  for (size_t at = 0; (at = trace.find("\"type\":\"screen\"", at)) != std::string::npos; ++at) {
    size_t name = trace.find("\"screen\":\"", at) + 10;
    screens.push_back(trace.substr(name, trace.find('"', name) - name));
  }
  std::vector<std::string> expected = {"Game", "Game", "PauseMenu", "Game", "PauseMenu", "Options"};
  EXPECT_EQ(screens, expected) << trace;
}

}  // namespace
}  // namespace trevox
