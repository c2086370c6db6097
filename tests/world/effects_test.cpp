// Visual effects: one cell per tick and removal at the last, the flash riding on the paddle, the banner's bob.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objects/device.h"
#include "objects/effects.h"
#include "platform/recording/recording_render_device.h"
#include "world_fixture.h"

namespace trevox {
namespace {

using EffectsTest = WorldTest;

// Steps the world's effects as a frame does; the number of frames until the effect has left the world.
int framesUntilRemoved(GameWorld& world, float dt) {
  for (int frames = 1; frames < 1000; ++frames) {
    world.forEach(world.effects, [dt](GameObject* e) { e->step(dt); });
    if (world.effects.empty()) return frames;
  }
  return -1;
}

TEST_F(EffectsTest, AnimationsShowOneCellPerTickAndLeaveAfterTheLast) {
  listenToSounds({"robotappear.wav", "deviceexplode.wav"});
  const struct {
    const char* name;
    std::function<SpriteEffect*()> make;
    int cells;
    float cellTime;
    float size;
    std::vector<std::string> sounds;
  } cases[] = {
      {"explosion", [] { return new ExplosionEffect(1, 2, 60, "explosion.bmp", 10, 0.01f); }, 16, 0.01f, 10, {}},
      {"flash", [] { return new FlashEffect(-2, 2, 57); }, 9, 0.01f, 1.65f, {}},
      {"device explosion", [] { return new DeviceExplosionEffect(1, 2, 3); }, 16, 0.05f, 30, {"deviceexplode.wav"}},
      {"robot appear", [] { return new RobotAppearEffect(1, 2, 3); }, 16, 0.05f, 10, {"robotappear.wav"}},
  };
  for (const auto& c : cases) {
    sounds_.clear();
    SpriteEffect* effect = c.make();
    EXPECT_EQ(sounds_, c.sounds) << c.name;
    EXPECT_EQ(effect->frameTotal, c.cells) << c.name;
    EXPECT_EQ(effect->period, c.cellTime) << c.name;
    EXPECT_EQ(effect->size, c.size) << c.name;
    EXPECT_EQ(effect->frame, 0) << c.name;
    ASSERT_TRUE(world_->addEffect(effect));
    // At 50 frames a second a 0.01 s cell still advances only once a frame; at 20 a 0.05 s cell too, so a
    // robot's appearance lasts 16 x 0.05 = 0.8 s.
    float dt = c.cellTime < 0.02f ? 0.02f : c.cellTime;
    EXPECT_EQ(framesUntilRemoved(*world_, dt), c.cells) << c.name;
    EXPECT_TRUE(world_->allObjects.empty()) << c.name;
  }
}

TEST_F(EffectsTest, FlashIsDrawnBesideThePaddlesBottomWhereverItGoes) {
  RecordingRenderDevice device;
  auto* flash = new FlashEffect(-2, 5, 57);
  world_->addEffect(flash);
  flash->render(&device);
  EXPECT_EQ(device.Count(CallKind::DrawTriangles) + device.Count(CallKind::DrawIndexedTriangles), 0u)
      << "no paddle, no flash";
  world_->device = new Device(40, 10, 65);
  auto drawnAt = [&] {
    device.calls.clear();
    flash->render(&device);
    float x = -1000;
    for (const RecordedCall& c : device.calls)
      if (c.IsDraw()) x = c.state->transforms[Index(TransformType::World0)].m[3][0];
    return x;
  };
  EXPECT_FLOAT_EQ(drawnAt(), 38.0f);
  world_->device->bottom->x = 50;
  EXPECT_FLOAT_EQ(drawnAt(), 48.0f);
  EXPECT_EQ(flash->x, -2.0f);
  EXPECT_EQ(flash->y, 5.0f);
}

TEST_F(EffectsTest, BannerBobsBetweenItsBoundsAndStays) {
  BannerEffect first(0);
  EXPECT_FLOAT_EQ(first.y, 0.3066f);
  EXPECT_EQ(first.x, 0.8975f);
  first.step(0.03f);
  EXPECT_FLOAT_EQ(first.y, 0.3076f);

  world_->addEffect(new BannerEffect(0.35f));
  auto* banner = static_cast<BannerEffect*>(world_->effects[0]);
  int ticks = 0;
  while (banner->bobStep > 0 && ticks < 1000) {
    world_->forEach(world_->effects, [](GameObject* e) { e->step(0.03f); });
    ++ticks;
  }
  EXPECT_EQ(ticks, 59);  // 0.35 + 59 x 0.001 is the first height past 0.4083
  EXPECT_GT(banner->y, 0.4083f);
  float top = banner->y;
  banner->step(0.03f);
  EXPECT_LT(banner->y, top);
  for (int i = 0; i < 300; ++i) banner->step(0.03f);
  EXPECT_GE(banner->y, 0.3066f - 0.0011f);
  EXPECT_LE(banner->y, 0.4083f + 0.0011f);
  EXPECT_EQ(world_->effects.size(), 1u) << "the banner never removes itself";
}

}  // namespace
}  // namespace trevox
