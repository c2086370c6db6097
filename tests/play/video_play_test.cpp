// The built game on a wide screen: the 4:3 picture pillar-boxed in a screenshot, drawn exactly as on a 4:3
// screen of the same height.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/png_reader.h"

#include "support/run_game.h"

namespace trevox {
namespace {

namespace fs = std::filesystem;

// Runs the built game at a given window size, lets a script save a screenshot, reads it back and
// counts its black, lit and differing pixels. Each test gets a new folder with the script in it;
// Shot starts the game there and Load turns the PNG into a Picture. At checks no range, so the
// tests assert the size before they read pixels, which also catches a missing screenshot, as that
// stays 0 x 0.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, rows from the top
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

Picture Load(const fs::path& file) {
  Picture p;
  int channels = 0;
  // The last argument asks for three channels whatever the file holds, so each pixel takes 3 bytes
  // and a black one compares equal to 0.
  unsigned char* data = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 3);
  if (!data) return p;
  p.rgb.resize(static_cast<size_t>(p.width) * p.height);
  for (size_t i = 0; i < p.rgb.size(); ++i) p.rgb[i] = data[i * 3] << 16 | data[i * 3 + 1] << 8 | data[i * 3 + 2];
  stbi_image_free(data);
  return p;
}

class VideoPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::FreshGameFolder("video_", ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::ofstream(folder_ / "script.txt") << "40 screenshot shot.png\n41 quit\n";
  }
  Picture Shot(const std::string& size) {
    // Without this, a run that saves nothing would pass off the previous picture as its own.
    fs::remove(folder_ / "shot.png");
    test::GameRun run = test::RunGame(folder_, "--headless --fixed-step 0.02 --seed 5 --play 1 1 1 --window-size " +
                                                   size + " --script script.txt");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return Load(folder_ / "shot.png");
  }
  fs::path folder_;
};

TEST_F(VideoPlayTest, A1920By1080WindowShowsThePicturePillarBoxedAndUndistorted) {
  Picture wide = Shot("1920x1080");
  ASSERT_EQ(wide.width, 1920);
  ASSERT_EQ(wide.height, 1080);
  Picture narrow = Shot("1440x1080");
  ASSERT_EQ(narrow.width, 1440);
  ASSERT_EQ(narrow.height, 1080);
  int barPixels = 0, lit = 0, different = 0;
  for (int y = 0; y < 1080; ++y) {
    // A 4:3 picture 1080 high is 1440 wide, so (1920 - 1440) / 2 = 240 columns stay black on each
    // side.
    for (int x = 0; x < 240; ++x) barPixels += wide.At(x, y) != 0;
    for (int x = 1680; x < 1920; ++x) barPixels += wide.At(x, y) != 0;
    for (int x = 0; x < 1440; ++x) {
      lit += wide.At(240 + x, y) != 0;
      different += wide.At(240 + x, y) != narrow.At(x, y);
    }
  }
  EXPECT_EQ(barPixels, 0) << "the bars left and right are black";
  EXPECT_GT(lit, 1440 * 1080 / 2) << "the picture is drawn between them";
  // Rasterising at another place in the framebuffer may round a few edge pixels otherwise; a stretched or shifted
  // picture would differ almost everywhere.
  EXPECT_LT(different, 1440 * 1080 / 10000) << "the picture is the one a 4:3 screen of the same height shows";
}

TEST_F(VideoPlayTest, A5To4WindowLetterboxesAboveAndBelow) {
  Picture tall = Shot("1280x1024");
  ASSERT_EQ(tall.width, 1280);
  ASSERT_EQ(tall.height, 1024);
  int barPixels = 0, lit = 0;
  for (int x = 0; x < 1280; ++x) {
    // 1280 x 3 / 4 = 960 rows of picture leave (1024 - 960) / 2 = 32 above and below. Row y is
    // paired with row 1023 - y, and a pair counts once even if both are lit.
    for (int y = 0; y < 32; ++y) barPixels += tall.At(x, y) != 0 || tall.At(x, 1023 - y) != 0;
    for (int y = 32; y < 992; ++y) lit += tall.At(x, y) != 0;
  }
  EXPECT_EQ(barPixels, 0);
  EXPECT_GT(lit, 1280 * 960 / 2);
}

}  // namespace
}  // namespace trevox
