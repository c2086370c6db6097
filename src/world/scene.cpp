// Drawing one frame of the game scene: the camera, the backdrop, every list in its order, walls and panel.
#include <algorithm>
#include <cmath>

#include "media/animated_model.h"
#include "media/model_registry.h"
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
  drawBottomWall(device);
  drawSideWalls(device);
}

namespace {

// The opaque strips around the playfield, drawn after everything that moves on it: top wall, left wall, panel.
struct Strip {
  const char* texture;
  float cx, cy, w, h, uLeft;
};
constexpr Strip kSideWalls[] = {{"topwall.bmp", 0.4f, 0.011f, 0.78f, 0.022f, 0.0f},
                                {"leftwall.bmp", 0.0075f, 0.5f, 0.015f, 1.0f, 0.0f},
                                {"stats.bmp", 0.8925f, 0.5f, 0.215f, 1.0f, 0.005f}};

// The part of the screen the side walls leave free, when they cover all the rest: a frame shown from the picture
// copies only that before what moves, since the walls' own pixels are copied again after it anyway.
bool playfieldArea(int width, int height, SpriteArea* out) {
  SpriteArea wall[3];
  for (int i = 0; i < 3; ++i) wall[i] = SpritePixels(kSideWalls[i].cx, kSideWalls[i].cy, kSideWalls[i].w, kSideWalls[i].h);
  const SpriteArea &top = wall[0], &left = wall[1], &panel = wall[2];
  *out = SpriteArea{left.right, top.bottom, panel.left, height};
  return left.left <= 0 && left.top <= 0 && left.bottom >= height && panel.top <= 0 && panel.bottom >= height &&
         panel.right >= width && top.top <= 0 && top.left <= left.right && top.right >= panel.left &&
         out->left < out->right && out->top < out->bottom;
}

}  // namespace

void GameWorld::drawBottomWall(RenderDevice* device) {
  if (walls.size() != 4) return;
  setDepthWrite(device, false);
  setAlphaBlend(device, true);
  DrawSprite(device, FindTexture("bottomwall.tga"), 0.4f, 0.97f, 0.78f, 0.014f, 0, 0, 1, 1, kWhite);
  setAlphaBlend(device, false);
  setDepthWrite(device, true);
}

void GameWorld::drawSideWalls(RenderDevice* device) {
  setDepthWrite(device, false);
  for (const Strip& s : kSideWalls) DrawSprite(device, FindTexture(s.texture), s.cx, s.cy, s.w, s.h, s.uLeft, 0, 1, 1, kWhite);
  setDepthWrite(device, true);
}

namespace {

// The pixels a still brick may cover: a box as large as the bricks' models, with a unit to spare, projected as
// the scene is. A brick model reaches 2.5 units to each side and 1.5 up and down.
PixelRect brickPixels(const Matrix& viewProjection, const Target& brick, int width, int height) {
  constexpr float kSpare = 1.0f;
  const float across = std::max(brick.halfWidth, 2.5f) + kSpare;
  const float up = std::max(brick.extentUp, 1.5f) + kSpare, down = std::max(brick.extentDown, 1.5f) + kSpare;
  const auto& m = viewProjection.m;
  float left = 1e30f, right = -1e30f, top = 1e30f, bottom = -1e30f;
  for (int i = 0; i < 8; ++i) {
    const float x = brick.x + ((i & 1) ? across : -across), y = brick.y + ((i & 2) ? up : -down);
    const float z = brick.z + ((i & 4) ? kSpare : -kSpare);
    const float w = x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3];
    if (!(w > 0.0f)) return PixelRect{0, 0, width, height};  // behind the eye: anywhere
    const float sx = (x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0]) / w;
    const float sy = (x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1]) / w;
    left = std::min(left, sx);
    right = std::max(right, sx);
    top = std::min(top, -sy);
    bottom = std::max(bottom, -sy);
  }
  auto pixel = [](float ndc, int size) {
    return std::clamp((ndc + 1.0f) * 0.5f * static_cast<float>(size), -1.0f, static_cast<float>(size) + 1.0f);
  };
  return PixelRect{static_cast<int>(std::floor(pixel(left, width))) - 1,
                   static_cast<int>(std::floor(pixel(top, height))) - 1,
                   static_cast<int>(std::ceil(pixel(right, width))) + 1,
                   static_cast<int>(std::ceil(pixel(bottom, height))) + 1};
}

}  // namespace

bool GameWorld::drawnInPicture(const Target* brick) const {
  return brick->holdsStill() && !(brick->model && !brick->model->Tracks().empty());
}

// The backdrop with the still bricks over it and the walls and panel over them, as one picture. Its key holds
// all it shows and all the device state it is drawn with, so a struck, destroyed, added, remodelled or
// floating brick, a theme, a brightness or a camera of its own each give another picture. The bottom wall is
// not in it: it blends over the balls.
Texture* GameWorld::stillPicture(RenderDevice* device) {
  PictureKey key;
  key.add(uint64_t{1});  // the scene's pictures, not the menus'
  key.add(FindTexture("background.bmp"));
  for (const Strip& s : kSideWalls) key.add(FindTexture(s.texture));
  key.add(GetBrightness());
  key.add(models.get()).add(models ? models->Generation() : 0);
  Matrix view, projection;
  device->GetTransform(TransformType::View, &view);
  device->GetTransform(TransformType::Projection, &projection);
  key.add(view).add(projection);
  for (int i = 0; i < static_cast<int>(RenderState::Count); ++i)
    key.add(uint64_t{device->GetRenderState(static_cast<RenderState>(i))});
  for (int i = 0; i < static_cast<int>(TextureStageState::Count); ++i)
    key.add(uint64_t{device->GetTextureStageState(0, static_cast<TextureStageState>(i))});
  // The bricks are the parts: one struck or gone is mended in its place, not drawn again with all the rest.
  const Matrix viewProjection = view * projection;
  const PresentParams& p = device->Presentation();
  const int width = static_cast<int>(p.backBufferWidth), height = static_cast<int>(p.backBufferHeight);
  pictureParts_.clear();
  for (const Target* brick : bricks) {
    if (!drawnInPicture(brick)) continue;
    PictureKey look;
    look.add(brick->model).add(brick->x).add(brick->y).add(brick->z);
    pictureParts_.push_back(PicturePart{PictureKey().add(brick).value(), look.value(),
                                        brickPixels(viewProjection, *brick, width, height)});
  }
  return pictures.picture(device, key.value(), pictureParts_, [this, device] {
    drawBackground(device);
    for (size_t i = 0; i < bricks.size(); ++i)
      if (drawnInPicture(bricks[i])) bricks[i]->render(device);
    drawSideWalls(device);
  });
}

void GameWorld::drawScene(RenderDevice* device) {
  bindModels();
  Texture* still = stillPicture(device);
  if (!still) {
    drawBackground(device);
    renderAll(device, removedObjects);
    renderAll(device, bricks);
  } else {
    const PresentParams& p = device->Presentation();
    const int width = static_cast<int>(p.backBufferWidth), height = static_cast<int>(p.backBufferHeight);
    SpriteArea field;
    // A device that draws over its last frame copies only what changed, so the whole picture costs it no more.
    if (!device->DrawsOverLastFrame() && playfieldArea(width, height, &field))
      device->CopyRenderTarget(still, field.left, field.top, field.right, field.bottom);
    else
      device->CopyRenderTarget(still, 0, 0, width, height);
    setAlphaBlend(device, true);  // what follows finds the blend factors the bricks' drawing leaves
    setAlphaBlend(device, false);
    renderAll(device, removedObjects);
    for (size_t i = 0; i < bricks.size(); ++i)
      if (!drawnInPicture(bricks[i])) bricks[i]->render(device);
  }
  renderAll(device, robots);
  if (this->device) this->device->render(device);
  renderAll(device, bonuses);
  renderAll(device, projectiles);
  renderAll(device, particleSystems);
  renderAll(device, balls);
  if (!still) {
    drawWalls(device);
  } else {
    // What moved over the walls and the panel is covered again by them, as they come out of the picture.
    drawBottomWall(device);
    for (const Strip& s : kSideWalls) CopySpriteArea(device, still, s.cx, s.cy, s.w, s.h);
  }
  renderAll(device, effects);
  drawHud(device);
}

}  // namespace trevox
