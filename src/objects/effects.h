// Visual effect objects: sprite-sheet animations played once (explosions, flashes, appearances) and the level banner.
#pragma once

#include <string>

#include "objects/game_object.h"

namespace trevox {

class SpriteEffect : public ModelObject {
 public:
  SpriteEffect(float x, float y, float z, int frameTotal, const std::string& textureName, float size, float period);
  void onTick(float dt) override;
  void render(RenderDevice* device) override;
  void bindModel(const ModelRegistry*) override {}

  int frame = 0;
  int frameTotal = 0;
  std::string textureName;
  float size = 0.0f;
};

class ExplosionEffect : public SpriteEffect {
 public:
  ExplosionEffect(float x, float y, float z, const std::string& textureName, float size, float period)
      : SpriteEffect(x, y, z, 16, textureName, size, period) {}
};

// Plays under the paddle; its x is an offset from the paddle's bottom part, so it follows the paddle.
class FlashEffect : public SpriteEffect {
 public:
  FlashEffect(float xOffset, float y, float z) : SpriteEffect(xOffset, y, z, 9, "flash.bmp", 1.65f, 0.01f) {}
  void render(RenderDevice* device) override;
};

class DeviceExplosionEffect : public SpriteEffect {
 public:
  DeviceExplosionEffect(float x, float y, float z);
};

class RobotAppearEffect : public SpriteEffect {
 public:
  RobotAppearEffect(float x, float y, float z);
};

// The level's picture in the side panel, bobbing between two heights for as long as the level is loaded.
class BannerEffect : public SpriteEffect {
 public:
  explicit BannerEffect(float y);
  void onTick(float dt) override;
  void render(RenderDevice* device) override;

  float bobStep = 0.001f;
};

// Makes an explosion of "explosion.bmp" (size 10, 0.01 s a cell) and hands it to the world.
void AddExplosionEffect(float x, float y, float z);

}  // namespace trevox
