// One frame of the game scene on the recording device: the order of every list, the flat pictures and the HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "media/texture_registry.h"
#include "media/model_registry.h"
#include "objects/ball.h"
#include "objects/brick_kinds.h"
#include "objects/bonus.h"
#include "objects/bonus_factory.h"
#include "objects/effects.h"
#include "objects/projectile.h"
#include "objects/robot.h"
#include "platform/recording/recording_render_device.h"
#include "world/particle_system.h"
#include "support/solid_bmp.h"
#include "world_fixture.h"

namespace trevox {
namespace {

// Where each object was drawn: its name and the number of device calls made before it.
using DrawLog = std::vector<std::pair<std::string, size_t>>;

// Collects the order in which objects are drawn. A mark holds the length of the device's call list
// at that moment, so it can be compared directly with the call indices that drawsOf returns. The
// device pointer has to be set before the first mark, which SceneTest::SetUp does.
struct Marks {
  RecordingRenderDevice* device = nullptr;
  DrawLog log;
  void mark(const std::string& name) { log.emplace_back(name, device->calls.size()); }
};

// Turns a scene class into one whose render only logs its name. Nothing reaches the device from
// it, so the calls in the recording come from the rest of the scene, while the world still handles
// the object as a Base.
template <typename Base>
class Marked : public Base {
 public:
  // The argument types are deduced here, so a braced list without a type cannot be forwarded;
  // callers spell out Vec3{} and give float literals their suffix.
  template <typename... Args>
  Marked(Marks* marks, std::string name, Args&&... args)
      : Base(std::forward<Args>(args)...), marks_(marks), name_(std::move(name)) {}
  void render(RenderDevice*) override { marks_->mark(name_); }

 private:
  // Not owned: the Marks must outlive the object that writes to it.
  Marks* marks_;
  std::string name_;
};

const float kColour[4] = {1, 1, 1, 0};

// A solid grey BMP; the texture registry reads it whatever the file's extension says.
std::string bmp() { return test::SolidBmp(0x7f, 0x7f, 0x7f); }

// Runs the world against a recording device instead of a screen, with the theme pictures, the font
// and the symbol list on disk, so that a test can look up any draw by the texture it was made
// with.
class SceneTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    for (const char* name : {"background.bmp", "topwall.bmp", "leftwall.bmp", "stats.bmp", "bottomwall.tga"})
      writeFile(std::string("Graphics/Mission1/") + name, bmp());
    writeFile("Graphics/font_p.tga", bmp());
    writeFile("language.ini", "[ENGLISH]\nSymbolList=0123456789\n");
    // The device and the files must be in place before setTheme, which loads the pictures. The
    // calls are cleared last, so that a test's recording starts with its own frames.
    world_->renderDevice = &device_;
    world_->setTheme(true);
    marks_.device = &device_;
    device_.calls.clear();
  }
  // device_ and marks_ belong to this class and are destroyed before the base's world_, so the
  // level is cleared here, while the pointers its objects hold to them are still good.
  void TearDown() override {
    world_->clearLevel();
    ReleaseTextures();
    WorldTest::TearDown();
  }

  // Indices of the draws made with the texture of that name.
  std::vector<size_t> drawsOf(const char* name) const {
    // An unregistered name gives null, and so does slot 0 of a draw without a texture. The null
    // check in the loop keeps those two from matching, so an unknown name yields an empty list.
    Texture* texture = FindTexture(name);
    std::vector<size_t> at;
    for (size_t i = 0; i < device_.calls.size(); ++i) {
      const RecordedCall& c = device_.calls[i];
      if (texture && c.IsDraw() && c.state->textures[0] == texture) at.push_back(i);
    }
    return at;
  }
  size_t position(const std::string& name) const {
    // The first mark of that name counts. A missing one fails the test without ending it, since
    // the fatal gtest macros cannot be used in a function that returns a value; the 0 only lets
    // the caller go on.
    for (const auto& [n, at] : marks_.log)
      if (n == name) return at;
    ADD_FAILURE() << name << " was not drawn";
    return 0;
  }

  RecordingRenderDevice device_;
  Marks marks_;
};

TEST_F(SceneTest, ListsAreDrawnInTheirOrderBetweenBackgroundWallsAndHud) {
  GameWorld& w = *world_;
  auto* removed = new Marked<Target>(&marks_, "removed", 200.f, 0.f, 65.f, 1);
  w.addObject(removed);
  // An object added with addObject also has to be put in the list for its kind, as the robot and
  // the ball are below. Bricks, bonuses, projectiles and effects need a single call each.
  w.removedObjects.push_back(removed);
  w.addBrick(new Marked<Target>(&marks_, "brick1", 20.f, 40.f, 65.f, 1));
  w.addBrick(new Marked<Target>(&marks_, "brick2", 30.f, 40.f, 65.f, 1));
  const std::vector<float> noPath;
  auto* robot = new Marked<CRobot>(&marks_, "robot", 40.f, 60.f, 65.f, noPath, noPath, 0.2f, "s", 7.f, 4.f, 1);
  w.addObject(robot);
  w.robots.push_back(robot);
  w.addBonus(new Marked<Bonus>(&marks_, "bonus", *FindBonusKind("Life"), 40.0f, 40.0f));
  w.addProjectile(new Marked<Projectile>(&marks_, "projectile"));
  // This test writes neither particle.bmp nor explosion.bmp; a Marked object only logs, so it
  // needs no picture.
  w.particleSystems.push_back(
      new Marked<ParticleSystem>(&marks_, "particles", Vec3{}, 1.f, 0.f, 1.f, 1, kColour, kColour, "particle.bmp"));
  auto* ball = new Marked<Ball>(&marks_, "ball", 40.f, 20.f, 1.f, 0.f, 0.4f, 0, 0);
  w.addObject(ball);
  w.balls.push_back(ball);
  w.addEffect(new Marked<SpriteEffect>(&marks_, "effect", 5.f, 40.f, 60.f, 16, "explosion.bmp", 10.f, 0.01f));
  w.walls.push_back(5.0f);  // the bottom wall bonus

  w.drawScene(&device_);

  std::vector<std::string> names;
  for (const auto& [name, at] : marks_.log) names.push_back(name);
  // Comparing the whole list also proves that each object is rendered exactly once, including
  // those entered in two lists.
  EXPECT_EQ(names, (std::vector<std::string>{"removed", "brick1", "brick2", "robot", "bonus", "projectile",
                                             "particles", "ball", "effect"}));
  auto background = drawsOf("background.bmp"), bottom = drawsOf("bottomwall.tga"), top = drawsOf("topwall.bmp"),
       left = drawsOf("leftwall.bmp"), panel = drawsOf("stats.bmp"), hud = drawsOf("font_p.tga");
  // Each size is asserted first because the comparisons below index element 0.
  ASSERT_EQ(background.size(), 1u);
  ASSERT_EQ(bottom.size(), 1u);
  ASSERT_EQ(top.size(), 1u);
  ASSERT_EQ(left.size(), 1u);
  ASSERT_EQ(panel.size(), 1u);
  ASSERT_FALSE(hud.empty()) << "the HUD ends every scene";
  // A mark of n means that n calls came before the object. A background draw at index 4 is
  // therefore followed by an object marked 5 or more, and one marked 4 would have come first.
  EXPECT_LT(background[0], position("removed"));
  EXPECT_LT(position("ball"), bottom[0]);
  EXPECT_LT(bottom[0], top[0]);
  EXPECT_LT(top[0], left[0]);
  EXPECT_LT(left[0], panel[0]);
  EXPECT_LT(panel[0], position("effect")) << "effects lie over the walls and the panel";
  EXPECT_LT(position("effect"), hud.front());

  // The flat pictures write no depth; only the bottom wall blends, by its alpha.
  for (size_t at : {background[0], bottom[0], top[0], left[0], panel[0]}) {
    const DrawState& s = *device_.calls[at].state;
    EXPECT_EQ(s.renderStates[Index(RenderState::ZWriteEnable)], 0u) << at;
    EXPECT_EQ(s.renderStates[Index(RenderState::AlphaBlendEnable)], at == bottom[0] ? 1u : 0u) << at;
  }
  const DrawState& b = *device_.calls[bottom[0]].state;
  EXPECT_EQ(b.renderStates[Index(RenderState::SrcBlend)], static_cast<uint32_t>(Blend::SrcAlpha));
  EXPECT_EQ(b.renderStates[Index(RenderState::DestBlend)], static_cast<uint32_t>(Blend::InvSrcAlpha));
  // The flat pictures are drawn with depth writing off, so the scene has to end with it on again.
  EXPECT_EQ(device_.Current().renderStates[Index(RenderState::ZWriteEnable)], 1u);
}

// The visible face of a 5 x 3 brick.
const char* kBrickModel = R"(xof 0302txt 0032
Frame Brick {
  FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0;; }
  Mesh {
    4; -2.5;-1.5;-1.5;, -2.5;1.5;-1.5;, 2.5;1.5;-1.5;, 2.5;-1.5;-1.5;;
    1; 4;0,1,2,3;;
  }
}
)";

TEST_F(SceneTest, ThemeReloadRebindsEveryObjectAndParticleSystem) {
  auto* brick = new HardBrick(20, 40, 65, "", 1);
  auto* invisible = new TransparentBrick(30, 40, 65, "");
  world_->addBrick(brick);
  world_->addBrick(invisible);
  auto* sparks = new ParticleSystem(Vec3{}, 1, 0, 1, 1, kColour, kColour, "particle.bmp");
  world_->particleSystems.push_back(sparks);
  // Neither file exists yet, so both objects start unbound and only the reload below can bind
  // them.
  EXPECT_EQ(brick->model, nullptr);
  EXPECT_EQ(sparks->texture, nullptr);

  writeFile("Graphics/brick.x", kBrickModel);
  writeFile("Graphics/particle.bmp", bmp());
  world_->setTheme(true);
  // Without this check the next comparison would also pass with null on both sides.
  ASSERT_NE(world_->models->FindModel("brick.x"), nullptr);
  EXPECT_EQ(brick->model, world_->models->FindModel("brick.x"));
  EXPECT_EQ(invisible->model, nullptr);
  EXPECT_EQ(sparks->texture, FindTexture("particle.bmp"));
  ASSERT_NE(sparks->texture, nullptr);

  // A reload without the files (a device restore, say) leaves nothing pointing at what it released.
  std::remove("Graphics/brick.x");
  std::remove("Graphics/particle.bmp");
  world_->setTheme(true);
  EXPECT_EQ(brick->model, nullptr);
  EXPECT_EQ(sparks->texture, nullptr);
}

// The registries emptied and refilled behind the world's back (a device release, then its restore), with frames
// drawn in between: every frame's drawing binds what the registries hold at that moment, though the objects had
// bound their models and textures in the frames before.
TEST_F(SceneTest, EachFrameBindsWhatTheRegistriesHoldAfterTheyWereEmptiedOrRefilled) {
  writeFile("Graphics/brick.x", kBrickModel);
  writeFile("Graphics/particle.bmp", bmp());
  world_->setTheme(true);
  auto* brick = new HardBrick(20, 40, 65, "", 1);
  auto* missing = new HardBrick(30, 40, 65, "", 1);
  world_->addBrick(brick);
  world_->addBrick(missing);
  brick->setModel("brick.x");
  // There is no such file yet, so the model stays null, but the brick keeps the name: the third
  // frame binds it once later.x has been loaded.
  missing->setModel("later.x");
  auto* sparks = new ParticleSystem(Vec3{}, 1, 0, 1, 1, kColour, kColour, "particle.bmp");
  world_->particleSystems.push_back(sparks);
  world_->drawScene(&device_);
  ASSERT_NE(brick->model, nullptr);
  ASSERT_NE(sparks->texture, nullptr);
  EXPECT_EQ(missing->model, nullptr);

  // The registries are emptied directly and not through setTheme, so only drawScene can replace
  // the objects' old pointers, which now refer to released models and textures.
  world_->models->ClearModels();
  ReleaseTextures();
  world_->drawScene(&device_);
  EXPECT_EQ(brick->model, nullptr);
  EXPECT_EQ(sparks->texture, nullptr);

  writeFile("Graphics/later.x", kBrickModel);
  world_->models->LoadModelFolder(&device_, "Graphics\\");
  LoadTextureFolder(&device_, "Graphics\\");
  // Leaves only the next frame in the recording for the count at the end. drawsOf compares
  // addresses, and a new texture may get the address of a released one, so older draws could match
  // too.
  device_.calls.clear();
  world_->drawScene(&device_);
  ASSERT_NE(world_->models->FindModel("brick.x"), nullptr);
  EXPECT_EQ(brick->model, world_->models->FindModel("brick.x"));
  EXPECT_EQ(missing->model, world_->models->FindModel("later.x"));
  EXPECT_NE(missing->model, nullptr);
  ASSERT_NE(FindTexture("particle.bmp"), nullptr);
  EXPECT_EQ(sparks->texture, FindTexture("particle.bmp"));
  EXPECT_EQ(drawsOf("particle.bmp").size(), 1u);
}

// SetUp provides the strip's picture, so it is the empty walls list that keeps it out. The top
// wall's draw shows that the frame itself was drawn.
TEST_F(SceneTest, NoBottomStripWithoutTheWallBonus) {
  world_->drawScene(&device_);
  EXPECT_TRUE(drawsOf("bottomwall.tga").empty());
  EXPECT_EQ(drawsOf("topwall.bmp").size(), 1u);
}


// The kept picture of the still layers is drawn again exactly when something it shows changes.
TEST_F(SceneTest, TheStillPictureIsRedrawnExactlyWhenWhatItShowsChanges) {
  writeFile("Graphics/brick.x", kBrickModel);
  writeFile("Graphics/other.x", kBrickModel);
  world_->setTheme(true);
  // The kept picture is drawn into a render target, so the recording device has to offer them.
  device_.renderTargets = true;
  auto* still = new HardBrick(20, 40, 65, "", 1);
  auto* travelling = new HardBrick(40, 40, 65, "", 1);
  auto* spare = new HardBrick(60, 40, 65, "", 1);
  // The spare brick goes in last, so the pop_back of a later case removes that one and not the
  // travelling brick, whose going would not touch the still picture.
  for (HardBrick* b : {still, travelling, spare}) {
    world_->addBrick(b);
    b->setModel("brick.x");
  }
  // A moving brick is left out of the still picture, which is why its travel below causes no
  // redraw.
  travelling->makeMoving(0.5f, Vec3{80, 40, 65});
  auto* sparks = new ParticleSystem(Vec3{50, 50, 65}, 1, 0, 1, 1, kColour, kColour, "particle.bmp");
  world_->particleSystems.push_back(sparks);
  // The changes are never undone: each case is measured against the frame the previous one left,
  // so their order matters. A mend counts as a rebuild too, so a mended case is also marked
  // redrawn.
  const struct {
    const char* change;
    std::function<void()> make;
    bool redrawn;
    bool mended;  // drawn again only around the bricks that changed
  } cases[] = {
      {"nothing", [] {}, false, false},
      {"sparks move", [&] { sparks->x += 3; }, false, false},
      {"a moving brick travels", [&] { travelling->x += 0.5f; }, false, false},
      {"the bottom wall comes", [&] { world_->walls.push_back(5.0f); }, false, false},
      {"a brick floats", [&] { still->y += 0.05f; }, true, true},
      {"a brick changes its model", [&] { still->setModel("other.x"); }, true, true},
      {"a brick leaves", [&] { world_->bricks.pop_back(); }, true, true},
      {"the brightness changes", [] { SetBrightness(0.5f); }, true, false},
      {"the back buffer's size changes", [&] {
         PresentParams p = device_.Presentation();
         p.backBufferWidth = 800;
         p.backBufferHeight = 600;
         device_.Reset(p);
       }, true, false},
  };
  // The first frame leaves the device states every later frame starts from, and those states are in the key.
  world_->drawScene(&device_);
  // This second frame leaves the picture that the first case, where nothing changes, expects to
  // find kept.
  world_->drawScene(&device_);
  for (const auto& c : cases) {
    // Both counters run on over the whole test, so each case looks at the difference.
    const uint64_t before = world_->pictures.rebuilds(), mendsBefore = world_->pictures.mends();
    const size_t firstCall = device_.calls.size();
    c.make();
    world_->drawScene(&device_);
    EXPECT_EQ(world_->pictures.rebuilds() - before, c.redrawn ? 1u : 0u) << c.change;
    EXPECT_EQ(world_->pictures.mends() - mendsBefore, c.mended ? 1u : 0u) << c.change;
    for (size_t i = firstCall; i < device_.calls.size(); ++i) {
      const RecordedCall& call = device_.calls[i];
      if (call.kind != CallKind::SetTargetClip) continue;
      // Around one brick of 5 x 3 units with a unit to spare on each side, of the 110 x 90 in view.
      const PresentParams& p = device_.Presentation();
      // The clip's size relative to the expected one. In a back buffer of 800 x 600 that is 7 *
      // 800 / 110 = 50.9 by 5 * 600 / 90 = 33.3 pixels, so widths of 51 to 61 and heights of 34 to
      // 41 pass. The lower bound demands that the whole area is covered; the upper one leaves room
      // for whole pixels and for the small float between the old place and the new.
      const float w = static_cast<float>(call.rect[2] - call.rect[0]) / (7.0f * p.backBufferWidth / 110.0f);
      const float h = static_cast<float>(call.rect[3] - call.rect[1]) / (5.0f * p.backBufferHeight / 90.0f);
      EXPECT_TRUE(w >= 1.0f && w < 1.2f && h >= 1.0f && h < 1.25f) << c.change << ": " << w << ", " << h;
    }
    EXPECT_EQ(device_.RenderTarget(), nullptr) << c.change << ": the frame goes on in the back buffer";
  }
  // The brightness is not part of the world, so it would outlast this test. The cases use EXPECT
  // and not ASSERT, so a failing one still gets here.
  SetBrightness(kDefaultBrightness);
}

}  // namespace
}  // namespace trevox
