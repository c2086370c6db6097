// Shots and robots on a fresh world: their sounds, models and textures, and a log of the events they report.
#pragma once

#include <string>
#include <vector>

#include "game_fixture.h"
#include "media/model_registry.h"
#include "media/sound_registry.h"
#include "objects/device.h"
#include "objects/projectile.h"
#include "media/texture_registry.h"
#include "support/solid_bmp.h"
#include "support/tiny_wave.h"

namespace trevox {

// The shot, robot and paddle-hit events as short lines, in order.
struct ShotEvents : GameObserver {
  std::vector<std::string> lines;
  void onShot(const char* shotClass, bool byRobot, float, float) override {
    lines.push_back(std::string("shot ") + shotClass + (byRobot ? " robot" : " paddle"));
  }
  void onRobotDestroyed(const char* robotClass, int points) override {
    lines.push_back(std::string("robotDestroyed ") + robotClass + " " + std::to_string(points));
  }
  void onPaddleHit(bool shielded) override { lines.push_back(shielded ? "paddleHit shielded" : "paddleHit"); }
  void onLives(int lives) override { lines.push_back("lives " + std::to_string(lives)); }
};

class ShotsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    for (const char* name : {"bullet.wav", "missile.wav", "supermissile.wav", "enemybullet.wav", "enemybomb.wav",
                             "ballrobot.wav", "robotexplode.wav", "robotappear.wav", "ballalwaysbrick.wav",
                             "deviceexplode.wav"})
      writeFile(std::string("Sound/") + name, test::TinyWave());
    LoadSoundFolder("Sound\\");
    // Robot models are boxes of their collision size, so the mesh tests of balls meet them where the box is.
    writeFile("Graphics/robot-okrs.x", BoxModel(7, 3.7f, 3));
    writeFile("Graphics/robot-bombs.x", BoxModel(7, 3.7f, 3));
    writeFile("Graphics/redrect.bmp", test::SolidBmp(255, 0, 0));
    world_->models->LoadModelFolder(nullptr, "Graphics\\");
    LoadTextureFolder(&device_, "Graphics\\");
    world_->observer = &events_;
    world_->gameMode = ModePlay;
  }
  void TearDown() override {
    world_->observer = nullptr;
    world_->clearLevel();
    ReleaseTextures();
    GameTest::TearDown();
  }

  // Steps every object once, then sweeps, as one playing frame does.
  void playFrame(float dt) {
    stepAll(dt);
    if (world_->device) {
      Device* paddle = world_->device;
      world_->forEach(world_->allObjects, [paddle](GameObject* o) {
        if (auto* m = dynamic_cast<ModelObject*>(o)) m->collideDevice(paddle);
      });
    }
    world_->sweepDead();
  }

  template <typename T>
  T* addShot(T* shot) {
    EXPECT_TRUE(world_->addProjectile(shot));
    return shot;
  }
  bool inPlay(const Projectile* shot) const {
    for (const Projectile* p : world_->projectiles)
      if (p == shot) return true;
    return false;
  }

  ShotEvents events_;
};

}  // namespace trevox
