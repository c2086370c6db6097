// The full-screen backdrop of the menus, with the shower of falling balls behind the main menu.
#include <cmath>
#include <cstring>

#include "core/random.h"
#include "media/sprites.h"
#include "media/texture_registry.h"
#include "objects/ball.h"
#include "world/game_world.h"
#include "world/particle_system.h"

namespace trevox {
namespace {

constexpr float kTrailInterval = 0.007f;
constexpr size_t kShowerBalls = 4;
constexpr float kShowerSlope = 0.5f;
constexpr float kShowerTop = 90.0f;
constexpr float kShowerBottom = -5.0f;
// Falling down-left, a ball leaves the screen by its left edge long before it is below the bottom one.
constexpr float kShowerLeft = -5.0f;

}  // namespace

void GameWorld::drawMenuBackdrop(RenderDevice* device, const char* textureName) {
  // The front end always keeps a level loaded behind the menus.
  ensureLevelLoaded();
  Texture* picture = (textureName && *textureName) ? FindTexture(textureName) : nullptr;
  auto draw = [device, picture] {
    device->SetRenderState(RenderState::ZWriteEnable, 0);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    DrawSprite(device, picture, 0.5f, 0.5f, 1.0f, 1.0f, 0, 0, 1, 1, 0xFFFFFFFFu);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    device->SetRenderState(RenderState::ZWriteEnable, 1);
  };
  // The picture over the cleared frame is kept and shown by one copy; what moves is drawn over it.
  PictureKey key;
  key.add(uint64_t{2}).add(picture).add(GetBrightness());
  Texture* still = pictures.picture(device, key.value(), draw);
  if (still) {
    const PresentParams& p = device->Presentation();
    device->CopyRenderTarget(still, 0, 0, static_cast<int>(p.backBufferWidth), static_cast<int>(p.backBufferHeight));
    // What follows finds the blend factors the picture's drawing leaves.
    device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
  } else {
    draw();
  }
  if (textureName && std::strcmp(textureName, "menuback.bmp") == 0) drawBallShower(device);
}

void GameWorld::drawBallShower(RenderDevice* device) {
  bindModels();
  tickClock();
  const float dt = static_cast<float>(frameDelta);
  if (balls.size() < kShowerBalls && RandomInt(1, 100) == 1) {
    const float x0 = static_cast<float>(RandomInt(0, 100));
    auto* ball = new Ball(x0, kShowerTop, kShowerSlope, kShowerTop - kShowerSlope * x0, 1.0f, 0, 0);
    ball->reverseDirection();  // toward decreasing x, so down the line
    if (addObject(ball)) {
      balls.push_back(ball);
      ball->bindModel(models.get());
    } else {
      delete ball;
    }
  }
  for (size_t i = 0; i < balls.size();) {
    Ball* ball = balls[i];
    // A ball left from play (or bounced off a wall) starts over from the top edge where it is.
    if (ball->slope != kShowerSlope) {
      ball->slope = kShowerSlope;
      ball->intercept = kShowerTop - kShowerSlope * ball->x;
      ball->direction = -1;
    }
    const float d = ball->speed.advance(dt);
    ball->x += d * static_cast<float>(ball->direction) / std::sqrt(1.0f + ball->slope * ball->slope);
    ball->y = ball->slope * ball->x + ball->intercept;
    showerTrailTime_ += dt;
    if (showerTrailTime_ >= kTrailInterval) {
      ball->emitTrail();
      showerTrailTime_ -= kTrailInterval;
      if (showerTrailTime_ > kTrailInterval) showerTrailTime_ = 0;
    }
    ball->render(device);
    if (ball->y < kShowerBottom || ball->x < kShowerLeft) {
      removeBall(ball);  // the same index now holds the next ball
    } else {
      ++i;
    }
  }
  for (ParticleSystem* system : particleSystems) system->step(dt);
  for (ParticleSystem* system : particleSystems) system->render(device);
  // Burnt-out trails go at once: the menu can stay open for hours and nothing else sweeps them here.
  for (size_t i = 0; i < particleSystems.size();) {
    if (particleSystems[i]->dead) {
      delete particleSystems[i];
      particleSystems.erase(particleSystems.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

}  // namespace trevox
