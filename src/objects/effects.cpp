// Sprite effects: one sheet cell per tick, drawn additively facing the viewer; the bobbing level banner.
#include "objects/effects.h"

#include "media/sprites.h"
#include "media/texture_registry.h"
#include "objects/device.h"
#include "world/game_world.h"

namespace trevox {

SpriteEffect::SpriteEffect(float x, float y, float z, int frameTotal, const std::string& textureName, float size,
                           float period)
    : frameTotal(frameTotal), textureName(textureName), size(size) {
  this->x = x;
  this->y = y;
  this->z = z;
  this->period = period;
}

// The counter goes up before the test, so a 16-cell sheet shows cells 0 to 15 and asks for removal
// on the sixteenth tick. GameObject::step still changes elapsed after this returns, so the object
// has to outlive the call.
void SpriteEffect::onTick(float dt) {
  ++frame;
  if (frame >= frameTotal && GetWorld()) GetWorld()->removeEffect(this);
}

// With both blend factors at One the sheet's black adds nothing to the picture. Depth writes are
// off so that the quad's dark corners can't hide what is drawn behind it later, and both states
// are put back for the next object.
void SpriteEffect::render(RenderDevice* device) {
  device->SetRenderState(RenderState::ZWriteEnable, 0);
  device->SetRenderState(RenderState::AlphaBlendEnable, 1);
  device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
  device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::One));
  DrawSheetQuad(device, FindTexture(textureName.c_str()), x, y, z, 0.0f, -1.5707963f, 1.5707963f, size, frame,
                frameTotal);
  device->SetRenderState(RenderState::AlphaBlendEnable, 0);
  device->SetRenderState(RenderState::ZWriteEnable, 1);
}

void FlashEffect::render(RenderDevice* device) {
  const GameWorld* world = GetWorld();
  const ModelObject* bottom = world && world->device ? world->device->bottom : nullptr;
  if (!bottom) return;
  // x holds an offset, but the base draws at x as a position, so it is swapped for one call. With
  // the bottom part at 40 and an offset of 3 the flash draws at 43 and x returns to 3; left at 43,
  // it would drift further each frame.
  float offset = x;
  x = bottom->x + offset;
  SpriteEffect::render(device);
  x = offset;
}

DeviceExplosionEffect::DeviceExplosionEffect(float x, float y, float z)
    : SpriteEffect(x, y, z, 16, "deviceexplosion.bmp", 30.0f, 0.01f) {
  // Replaces the 0.01 given to the base: 16 cells at 0.05 s last about 0.8 s.
  period = 0.05f;
  PlaySound("deviceexplode.wav");
}

RobotAppearEffect::RobotAppearEffect(float x, float y, float z)
    : SpriteEffect(x, y, z, 16, "robotappear.bmp", 10.0f, 0.01f) {
  period = 0.05f;
  PlaySound("robotappear.wav");
}

BannerEffect::BannerEffect(float y) : SpriteEffect(0.8975f, y > 0.001f ? y : 0.3066f, 0.0f, 1, "beg.tga", 0.0082f, 0.03f) {}

// Doesn't call the base onTick, which would remove a one-cell effect on its first tick.
void BannerEffect::onTick(float dt) {
  y += bobStep;
  if (y > 0.4083f || y < 0.3066f) bobStep = -bobStep;
}

void BannerEffect::render(RenderDevice* device) {
  device->SetRenderState(RenderState::AlphaBlendEnable, 1);
  device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
  device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
  DrawSprite(device, FindTexture("beg.tga"), x, y, size * 17.0f, size * 3.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu);
  device->SetRenderState(RenderState::AlphaBlendEnable, 0);
}

void AddExplosionEffect(float x, float y, float z) {
  GameWorld* world = GetWorld();
  if (!world) return;
  auto* effect = new ExplosionEffect(x, y, z, "explosion.bmp", 10.0f, 0.01f);
  // A refused effect still belongs to this function, so it is deleted here.
  if (!world->addEffect(effect)) delete effect;
}

}  // namespace trevox
