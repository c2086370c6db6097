// The picture cache: render targets reused least recently used first, dropped with the device or its size.
#include "world/picture_cache.h"

namespace trevox {
namespace {

// What a frame starts from (the application clears to it): a picture starts from it too, so that what it does
// not cover, or covers with some transparency, comes out as in a frame drawn whole.
constexpr Color kFrameClear = 0x00000000u;

}  // namespace

bool PictureCache::fits(RenderDevice* device) const {
  const PresentParams& p = device->Presentation();
  return device == device_ && p.backBufferWidth == width_ && p.backBufferHeight == height_;
}

Texture* PictureCache::picture(RenderDevice* device, uint64_t key, const std::function<void()>& draw) {
  if (device == nullptr || !enabled) return nullptr;
  if (!fits(device)) {
    release();
    device_ = device;
    width_ = device->Presentation().backBufferWidth;
    height_ = device->Presentation().backBufferHeight;
  }
  if (unsupported_ || width_ == 0 || height_ == 0) return nullptr;
  ++uses_;
  for (Slot& slot : slots_) {
    if (slot.holds && slot.key == key) {
      slot.lastUse = uses_;
      return slot.target.get();
    }
  }
  // A new target while there is room for one, else the picture used least recently gives up its target.
  Slot* slot = nullptr;
  for (Slot& s : slots_) {
    if (!s.target && !full_) {
      if (!Failed(device->CreateRenderTarget(width_, height_, &s.target))) {
        slot = &s;
        break;
      }
      full_ = true;
    }
  }
  if (slot == nullptr) {
    for (Slot& s : slots_)
      if (s.target && (slot == nullptr || s.lastUse < slot->lastUse)) slot = &s;
  }
  if (slot == nullptr) {
    unsupported_ = true;  // not even one target: this device draws every frame whole
    return nullptr;
  }
  if (Failed(device->SetRenderTarget(slot->target.get()))) {
    unsupported_ = true;
    return nullptr;
  }
  device->Clear(true, true, false, kFrameClear, 1.0f, 0);
  draw();
  device->SetRenderTarget(nullptr);
  slot->key = key;
  slot->holds = true;
  slot->lastUse = uses_;
  ++rebuilds_;
  return slot->target.get();
}

void PictureCache::release() {
  for (Slot& slot : slots_) slot = Slot{};
  device_ = nullptr;
  width_ = height_ = 0;
  unsupported_ = false;
  full_ = false;
}

}  // namespace trevox
