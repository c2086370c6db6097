// The game scene of a loaded level on the OpenGL device: backdrop, walls, panel and a brick where they belong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/random.h"
#include "gl_fixture.h"
#include "support/solid_bmp.h"
#include "objects/effects.h"
#include "objects/brick_kinds.h"
#include "objects/game_object.h"
#include "world/particle_system.h"
#include "media/texture_registry.h"
#include "world/game_world.h"

namespace trevox {
namespace {

// A solid 24-bit BMP, written here so the test needs no generated content.
void writeBmp(const std::string& path, uint8_t r, uint8_t g, uint8_t b) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << test::SolidBmp(r, g, b);
}

// A solid 32-bit TGA with the given alpha, stored top row first.
void writeTga(const std::string& path, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const int w = 16, h = 16;
  std::string d(18, '\0');
  d[2] = 2;
  d[12] = w;
  d[14] = h;
  d[16] = 32;
  d[17] = 0x28;
  for (int i = 0; i < w * h; ++i) {
    d += static_cast<char>(b);
    d += static_cast<char>(g);
    d += static_cast<char>(r);
    d += static_cast<char>(a);
  }
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << d;
}

// The visible face of a 5 x 3 brick, glowing red so the lights hardly matter.
const char* kBrickModel = R"(xof 0302txt 0032
Frame Brick {
  FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0;; }
  Mesh {
    4; -2.5;-1.5;-1.5;, -2.5;1.5;-1.5;, 2.5;1.5;-1.5;, 2.5;-1.5;-1.5;;
    1; 4;0,1,2,3;;
    MeshNormals { 1; 0.0;0.0;-1.0;; 1; 4;0,0,0,0;; }
    MeshMaterialList { 1; 1; 0;; Material { 0.8;0.0;0.0;1.0;; 5.0; 0.0;0.0;0.0;; 0.8;0.0;0.0;; } }
  }
}
)";

class SceneGlTest : public test::GlDeviceTest {
 protected:
  void SetUp() override {
    test::GlDeviceTest::SetUp();
    // One folder per test: CTest runs the tests of this binary side by side.
    folder_ = std::string(TREVOX_TEST_TMP) + "/world_gl/" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    SetWorld(nullptr);
    std::filesystem::current_path(previous_);
  }
  std::string folder_, previous_;
};

TEST_F(SceneGlTest, BackdropWallsPanelAndBrickStandWhereTheSceneRectanglesSay) {
  ASSERT_TRUE(window_ && window_->Ok());
  std::ofstream("config.ini") << "[VIDEO]\nBrightness=1.000000\n";
  writeBmp("Graphics/Mission1/background.bmp", 40, 60, 200);
  writeBmp("Graphics/Mission1/topwall.bmp", 200, 200, 40);
  writeBmp("Graphics/Mission1/leftwall.bmp", 40, 200, 40);
  writeBmp("Graphics/Mission1/stats.bmp", 200, 40, 200);
  std::ofstream("Graphics/Mission1/brick.x") << kBrickModel;
  std::filesystem::create_directories("Levels");
  std::ofstream("Levels/mission1.txt") << "LEVEL (1)\n{\nBrick (9, 10) - (9, 10) Usual\n}\n";

  SeedRandom(1);
  GameWorld world;
  SetWorld(&world);
  RenderDevice& device = Device();
  world.renderDevice = &device;
  device.SetRenderState(RenderState::ZEnable, 1);
  device.SetRenderState(RenderState::ZFunc, static_cast<uint32_t>(CompareFunc::LessEqual));
  world.loadLevel();
  ASSERT_EQ(world.bricks.size(), 1u);
  ASSERT_NE(static_cast<ModelObject*>(world.bricks[0])->model, nullptr);

  device.Clear(true, true, false, 0xFF000000u, 1.0f, 0);
  device.BeginScene();
  world.drawScene(&device);
  device.EndScene();
  test::Picture p = test::Read(device);
  ASSERT_EQ(p.width, 1152u);

  auto at = [&](float fx, float fy) { return p.At(static_cast<uint32_t>(fx * 1152), static_cast<uint32_t>(fy * 864)); };
  EXPECT_LE(test::ColorDistance(at(0.2f, 0.3f), 0xFF283CC8u), 2) << std::hex << at(0.2f, 0.3f);   // background
  EXPECT_LE(test::ColorDistance(at(0.4f, 0.005f), 0xFFC8C828u), 2) << std::hex << at(0.4f, 0.005f);  // top wall
  EXPECT_LE(test::ColorDistance(at(0.005f, 0.6f), 0xFF28C828u), 2) << std::hex << at(0.005f, 0.6f);  // left wall
  EXPECT_LE(test::ColorDistance(at(0.95f, 0.9f), 0xFFC828C8u), 2) << std::hex << at(0.95f, 0.9f);    // panel
  EXPECT_LE(test::ColorDistance(at(0.795f, 0.5f), 0xFFC828C8u), 2) << "the panel covers the right edge";
  // The brick stands at the converted level point (9, 10): the centre of the view, 5 x 3 units across.
  uint32_t brick = p.At(576, 432);
  EXPECT_GT(test::Channel(brick, 2), 150) << std::hex << brick;
  EXPECT_LT(test::Channel(brick, 1), 60) << std::hex << brick;
  EXPECT_LT(test::Channel(brick, 0), 60) << std::hex << brick;
  EXPECT_LE(test::ColorDistance(p.At(576 - 40, 432), 0xFF283CC8u), 2) << "left of the brick: background";
  EXPECT_LE(test::ColorDistance(p.At(576, 432 - 30), 0xFF283CC8u), 2) << "above the brick: background";
  world.clearLevel();
}

TEST_F(SceneGlTest, BottomWallBlendsByItsAlphaAndExplosionsLieOverTheWalls) {
  ASSERT_TRUE(window_ && window_->Ok());
  std::ofstream("config.ini") << "[VIDEO]\nBrightness=1.000000\n";
  writeBmp("Graphics/Mission1/background.bmp", 0, 0, 200);
  writeBmp("Graphics/Mission1/leftwall.bmp", 0, 200, 0);
  writeTga("Graphics/Mission1/bottomwall.tga", 200, 0, 0, 128);
  writeBmp("Graphics/explosion.bmp", 200, 0, 0);
  writeBmp("Graphics/particle.bmp", 255, 255, 255);

  SeedRandom(1);
  GameWorld world;
  SetWorld(&world);
  RenderDevice& device = Device();
  world.renderDevice = &device;
  device.SetRenderState(RenderState::ZEnable, 1);
  device.SetRenderState(RenderState::ZFunc, static_cast<uint32_t>(CompareFunc::LessEqual));
  world.setTheme(true);
  world.walls.push_back(5.0f);
  // An explosion at the left edge, half over the wall strip, as a bomb brick beside the wall makes.
  world.addEffect(new ExplosionEffect(1.0f, 45.0f, 60.0f, "explosion.bmp", 10.0f, 0.01f));
  // A still spark, green at birth, adds its colour to the background.
  const float green[4] = {0, 1, 0, 1}, end[4] = {0, 0, 0, 0};
  world.particleSystems.push_back(new ParticleSystem(Vec3{55, 30, 65}, 4, 0, 1, 1, end, green, "particle.bmp"));

  device.Clear(true, true, false, 0xFF000000u, 1.0f, 0);
  device.BeginScene();
  world.drawScene(&device);
  device.EndScene();
  test::Picture p = test::Read(device);
  auto at = [&](float fx, float fy) { return p.At(static_cast<uint32_t>(fx * 1152), static_cast<uint32_t>(fy * 864)); };

  uint32_t bottom = at(0.4f, 0.97f);  // half red over the blue background
  EXPECT_NEAR(test::Channel(bottom, 2), 100, 4) << std::hex << bottom;
  EXPECT_NEAR(test::Channel(bottom, 0), 100, 4) << std::hex << bottom;
  EXPECT_LE(test::ColorDistance(at(0.4f, 0.93f), 0xFF0000C8u), 2) << "above the strip: background";
  uint32_t wall = at(0.005f, 0.5f);  // the explosion adds its red to the green wall
  EXPECT_GT(test::Channel(wall, 2), 150) << std::hex << wall;
  EXPECT_GT(test::Channel(wall, 1), 150) << std::hex << wall;
  EXPECT_LE(test::ColorDistance(at(0.005f, 0.2f), 0xFF00C800u), 2) << "the wall away from the explosion";
  EXPECT_LE(test::ColorDistance(at(0.5f, 1.0f - 30.0f / 90.0f), 0xFF00FFC8u), 2) << std::hex << at(0.5f, 0.667f);
  EXPECT_LE(test::ColorDistance(at(0.5f + 3.0f / 110.0f, 1.0f - 30.0f / 90.0f), 0xFF0000C8u), 2)
      << "beyond the spark's square: background";
  world.clearLevel();
}


// The kept picture of the still layers against the frame drawn whole, frame by frame, while the bricks float, one
// is struck and changes its model, sparks cross the panel, the bottom wall comes and the brightness changes.
TEST_F(SceneGlTest, FramesShownFromTheKeptPictureMatchFramesDrawnWhole) {
  ASSERT_TRUE(window_ && window_->Ok());
  std::ofstream("config.ini") << "[VIDEO]\nBrightness=1.000000\n";
  writeBmp("Graphics/Mission1/background.bmp", 40, 60, 200);
  writeBmp("Graphics/Mission1/topwall.bmp", 200, 200, 40);
  writeBmp("Graphics/Mission1/leftwall.bmp", 40, 200, 40);
  writeBmp("Graphics/Mission1/stats.bmp", 200, 40, 200);
  writeTga("Graphics/Mission1/bottomwall.tga", 200, 0, 0, 128);
  writeBmp("Graphics/particle.bmp", 255, 255, 255);
  std::ofstream("Graphics/Mission1/brick.x") << kBrickModel;
  std::ofstream("Graphics/Mission1/brick2.x") << std::string(kBrickModel).replace(
      std::string(kBrickModel).find("0.8;0.0;0.0;1.0"), 15, "0.0;0.8;0.0;1.0");
  std::filesystem::create_directories("Levels");
  std::ofstream("Levels/mission1.txt") << "LEVEL (1)\n{\nBrick (3, 4) - (9, 4) Usual\nBrick (3, 8) - (9, 8) Hard\n}\n";

  SeedRandom(1);
  GameWorld world;
  SetWorld(&world);
  RenderDevice& device = Device();
  world.renderDevice = &device;
  device.SetRenderState(RenderState::ZEnable, 1);
  device.SetRenderState(RenderState::ZFunc, static_cast<uint32_t>(CompareFunc::LessEqual));
  world.loadLevel();
  world.applyCamera(&device);
  ASSERT_GE(world.bricks.size(), 10u);
  const float white[4] = {1, 1, 1, 1}, end[4] = {0, 0, 0, 0};

  auto frame = [&](bool kept) {
    world.pictures.enabled = kept;
    device.Clear(true, true, false, 0x00000000u, 1.0f, 0);
    device.BeginScene();
    world.drawScene(&device);
    device.EndScene();
    return test::Read(device);
  };
  // After the first eight frames every place of the float has its picture, and a change to a few bricks mends
  // the picture of the place the float is at around them.
  auto* added = new HardBrick(30, 60, 65, "", 1);
  for (int f = 0; f < 24; ++f) {
    for (Target* brick : world.bricks) brick->step(0.1f);  // the idle float moves every brick one place on
    if (f == 3) static_cast<ModelObject*>(world.bricks[2])->setModel("brick2.x");
    if (f == 5) world.particleSystems.push_back(
        new ParticleSystem(Vec3{86, 50, 65}, 6, 0, 0.1f, 1, end, white, "particle.bmp"));
    if (f == 7) world.walls.push_back(5.0f);
    if (f == 12) static_cast<ModelObject*>(world.bricks[4])->setModel("brick2.x");
    if (f == 14) world.bricks[6]->x += 7.0f;  // from its place to another: both are mended
    if (f == 16) {
      world.addBrick(added);
      added->setModel("brick.x");
    }
    if (f == 18) world.bricks.erase(world.bricks.begin());  // still listed in allObjects, which deletes it
    if (f == 21) SetBrightness(0.7f);
    const test::Picture kept = frame(true), whole = frame(false);
    ASSERT_EQ(kept.pixels.size(), whole.pixels.size());
    int differing = 0, largest = 0;
    for (size_t i = 0; i < kept.pixels.size(); ++i) {
      const int d = test::ColorDistance(kept.pixels[i], whole.pixels[i]);
      largest = std::max(largest, d);
      if (d > 1) ++differing;
    }
    EXPECT_EQ(differing, 0) << "frame " << f << ", largest difference " << largest;
  }
  EXPECT_GE(world.pictures.rebuilds(), 8u) << "the float's places, the new model, the brightness";
  EXPECT_GE(world.pictures.mends(), 4u) << "a new model, a brick moved, one added and one gone";
  SetBrightness(1.0f);
  world.clearLevel();
}

}  // namespace
}  // namespace trevox
