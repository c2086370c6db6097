// Drawing one frame of the game scene: the camera, the backdrop, every list in its order, walls and panel.
#include "media/sprites.h"
#include "media/texture_registry.h"
#include "objects/ball.h"
#include "objects/bonus.h"
#include "objects/device.h"
#include "objects/projectile.h"
#include "objects/robot.h"
#include "world/camera.h"
#include "world/game_world.h"
#include "world/particle_system.h"

namespace trevox {
namespace {

// Draws the frame from back to front: the backdrop, the object lists, the walls and then the
// panel. drawScene sets no camera of its own, so applyCamera has to have set the view, projection
// and lights beforehand. Sprites and objects share one set of device states, which is why each
// helper that changes depth writing or blending for its sprites switches it back before the next
// step.
constexpr Color kWhite = 0xFFFFFFFFu;

void setDepthWrite(RenderDevice* device, bool on) { device->SetRenderState(RenderState::ZWriteEnable, on ? 1 : 0); }

void setAlphaBlend(RenderDevice* device, bool on) {
  device->SetRenderState(RenderState::AlphaBlendEnable, on ? 1 : 0);
  // Switching off leaves the factors alone; switching on sets both again, which matters after the
  // particles, whose drawing leaves them at One.
  if (!on) return;
  device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
  device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
}

// Every list is drawn front to back, its size read again at each index.
template <typename T>
void renderAll(RenderDevice* device, const std::vector<T*>& list) {
  // The entries are used unchecked, so a list must hold no null pointers.
  for (size_t i = 0; i < list.size(); ++i) list[i]->render(device);
}

}  // namespace

void GameWorld::applyCamera(RenderDevice* device) {
  device->SetRenderState(RenderState::Lighting, 1);
  SetSceneLights(device, 1.0f);
  device->SetTransform(TransformType::View, camera->view());
  device->SetTransform(TransformType::Projection, Camera::projection());
  device->SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::CCW));
}

void GameWorld::drawBackground(RenderDevice* device) {
  // The backdrop leaves no depth behind, so nothing drawn later can be hidden by it.
  setDepthWrite(device, false);
  DrawSprite(device, FindTexture("background.bmp"), 0.4f, 0.513f, 0.78f, 0.98f, 0.0f, 0.001f, 1.0f, 1.0f, kWhite);
  setDepthWrite(device, true);
}

void GameWorld::drawWalls(RenderDevice* device) {
  setDepthWrite(device, false);
  // The bottom wall is shown only while there are exactly four walls.
  if (walls.size() == 4) {
    setAlphaBlend(device, true);
    DrawSprite(device, FindTexture("bottomwall.tga"), 0.4f, 0.97f, 0.78f, 0.014f, 0, 0, 1, 1, kWhite);
    setAlphaBlend(device, false);
  }
  DrawSprite(device, FindTexture("topwall.bmp"), 0.4f, 0.011f, 0.78f, 0.022f, 0, 0, 1, 1, kWhite);
  DrawSprite(device, FindTexture("leftwall.bmp"), 0.0075f, 0.5f, 0.015f, 1.0f, 0, 0, 1, 1, kWhite);
  DrawSprite(device, FindTexture("stats.bmp"), 0.8925f, 0.5f, 0.215f, 1.0f, 0.005f, 0, 1, 1, kWhite);
  setDepthWrite(device, true);
}

void GameWorld::drawScene(RenderDevice* device) {
  // Comes first because the particle systems draw with the texture pointer they already hold,
  // which must match the current texture table.
  bindModels();
  drawBackground(device);
  renderAll(device, removedObjects);
  renderAll(device, bricks);
  renderAll(device, robots);
  if (this->device) this->device->render(device);
  renderAll(device, bonuses);
  renderAll(device, projectiles);
  renderAll(device, particleSystems);
  renderAll(device, balls);
  // The walls follow the balls and particles, so they cover what reaches over the edge of the
  // field; the effects still appear on top of them.
  drawWalls(device);
  renderAll(device, effects);
  drawHud(device);
}

}  // namespace trevox
