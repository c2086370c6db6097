// The picture cache: render targets reused least recently used first, dropped with the device or its size.
#include "world/picture_cache.h"

#include <algorithm>
#include <unordered_map>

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

PixelRect& PixelRect::add(const PixelRect& r) {
  if (r.empty()) return *this;
  if (empty()) return *this = r;
  left = std::min(left, r.left);
  top = std::min(top, r.top);
  right = std::max(right, r.right);
  bottom = std::max(bottom, r.bottom);
  return *this;
}

namespace {

uint64_t WholeKey(uint64_t key, const std::vector<PicturePart>& parts) {
  PictureKey whole;
  whole.add(key);
  for (const PicturePart& part : parts) whole.add(part.id).add(part.look);
  return whole.value();
}

// A mend of more than this share of the picture (one in four) draws it whole: the clip would save little.
constexpr long kMendShare = 4;

}  // namespace

Texture* PictureCache::picture(RenderDevice* device, uint64_t key, const std::function<void()>& draw) {
  return picture(device, key, {}, draw);
}

Texture* PictureCache::picture(RenderDevice* device, uint64_t key, const std::vector<PicturePart>& parts,
                               const std::function<void()>& draw) {
  if (device == nullptr || !enabled) return nullptr;
  if (!fits(device)) {
    release();
    device_ = device;
    width_ = device->Presentation().backBufferWidth;
    height_ = device->Presentation().backBufferHeight;
  }
  if (unsupported_ || width_ == 0 || height_ == 0) return nullptr;
  ++uses_;
  const uint64_t whole = WholeKey(key, parts);
  for (Slot& slot : slots_) {
    if (slot.holds && slot.key == whole) {
      slot.lastUse = uses_;
      return slot.target.get();
    }
  }
  // A picture that differs in a few parts is mended: the one of those nearest to what is asked for. One that
  // differs in most of them (the bricks' float at another place) is another picture, kept beside it while there
  // is room; else the one used least recently is mended if that is cheaper than drawing it whole.
  const long mendable = static_cast<long>(width_) * height_ / kMendShare;
  Slot* slot = nullptr;
  PixelRect changed;
  for (Slot& s : slots_) {
    Difference d;
    if (!differ(s, key, parts, &d)) continue;
    const bool another = d.parts > 2 && d.parts * 2 > parts.size();
    if (another || d.area.area() > mendable) continue;
    if (slot == nullptr || d.area.area() < changed.area()) {
      slot = &s;
      changed = d.area;
    }
  }
  bool mend = slot != nullptr;
  if (!mend) {
    slot = freeSlot(device);
    Difference d;
    if (slot && differ(*slot, key, parts, &d) && d.area.area() <= mendable) {
      mend = true;
      changed = d.area;
    }
  }
  if (slot == nullptr) {
    unsupported_ = true;  // not even one target: this device draws every frame whole
    return nullptr;
  }
  slot->key = whole;
  slot->baseKey = key;
  slot->parts = parts;
  return this->draw(device, slot, mend ? &changed : nullptr, draw);
}

PictureCache::Slot* PictureCache::freeSlot(RenderDevice* device) {
  // A new target while there is room for one, else the picture used least recently gives up its target.
  for (Slot& s : slots_) {
    if (!s.target && !full_) {
      if (!Failed(device->CreateRenderTarget(width_, height_, &s.target))) return &s;
      full_ = true;
    }
  }
  Slot* slot = nullptr;
  for (Slot& s : slots_)
    if (s.target && (slot == nullptr || s.lastUse < slot->lastUse)) slot = &s;
  return slot;
}

bool PictureCache::differ(const Slot& slot, uint64_t baseKey, const std::vector<PicturePart>& parts,
                          Difference* out) const {
  if (!slot.holds || slot.baseKey != baseKey || slot.parts.empty() || parts.empty()) return false;
  std::unordered_map<uint64_t, const PicturePart*> now, kept;
  for (const PicturePart& part : parts) now.emplace(part.id, &part);
  *out = Difference{};
  for (const PicturePart& old : slot.parts) {
    kept.emplace(old.id, &old);
    auto it = now.find(old.id);
    if (it == now.end()) {
      out->area.add(old.area);  // gone
      ++out->parts;
    } else if (it->second->look != old.look) {
      out->area.add(old.area).add(it->second->area);  // changed, perhaps moved
      ++out->parts;
    }
  }
  for (const PicturePart& part : parts) {
    if (kept.count(part.id)) continue;
    out->area.add(part.area);  // new
    ++out->parts;
  }
  return true;
}

Texture* PictureCache::draw(RenderDevice* device, Slot* slot, const PixelRect* clip,
                            const std::function<void()>& draw) {
  slot->holds = false;
  if (Failed(device->SetRenderTarget(slot->target.get()))) {
    unsupported_ = true;
    return nullptr;
  }
  // A device that cannot clip draws the picture whole: slower, the same picture.
  const bool mended = clip && !Failed(device->SetTargetClip(clip->left, clip->top, clip->right, clip->bottom));
  device->Clear(true, true, false, kFrameClear, 1.0f, 0);
  draw();
  device->SetRenderTarget(nullptr);
  slot->holds = true;
  slot->lastUse = uses_;
  ++rebuilds_;
  if (mended) ++mends_;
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
