// Pictures of what stays still on the screen, kept in render targets of the back buffer's size and shown by one copy.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/render_device.h"

namespace trevox {

// A key for a picture, built from everything the picture shows: two pictures with one key must look alike.
class PictureKey {
 public:
  PictureKey& add(uint64_t value) {
    hash_ = (hash_ ^ value) * 0x100000001B3ull;
    hash_ ^= hash_ >> 29;
    return *this;
  }
  PictureKey& add(const void* pointer) { return add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer))); }
  PictureKey& add(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return add(static_cast<uint64_t>(bits));
  }
  PictureKey& add(const Matrix& m) {
    for (const auto& row : m.m)
      for (float v : row) add(v);
    return *this;
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xCBF29CE484222325ull;
};

// A rectangle of pixels, [left, right) x [top, bottom), rows from the top.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return left >= right || top >= bottom; }
  PixelRect& add(const PixelRect& r);
  long area() const { return empty() ? 0 : static_cast<long>(right - left) * (bottom - top); }
};

// One thing a picture shows that changes on its own (a brick): known by `id`, looking as `look` says, and drawing
// only inside `area`. Where a kept picture differs from the one asked for by a few parts, only their areas are
// drawn again.
struct PicturePart {
  uint64_t id = 0;
  uint64_t look = 0;
  PixelRect area;
};

class PictureCache {
 public:
  // Enough for the bricks' idle float, which takes every still brick through eight places in turn.
  static constexpr size_t kPictures = 8;

  // The picture of `key`, made by `draw` into a cleared render target when none is held. Null when the device
  // has no render targets: the caller then draws the picture itself, every frame.
  Texture* picture(RenderDevice* device, uint64_t key, const std::function<void()>& draw);
  // The same for a picture made of `parts` over what `key` stands for: a kept picture of the same key whose parts
  // differ in a small area is mended there (drawn again inside it by `draw`, which draws everything, clipped).
  Texture* picture(RenderDevice* device, uint64_t key, const std::vector<PicturePart>& parts,
                   const std::function<void()>& draw);
  // Forgets every picture and gives the targets back (the device is reset or released).
  void release();

  // Pictures drawn since the start, whole or mended, for the statistics; and of those, the mended ones.
  uint64_t rebuilds() const { return rebuilds_; }
  uint64_t mends() const { return mends_; }

  // Off, no picture is kept and callers draw everything every frame (tests compare the two).
  bool enabled = true;

 private:
  struct Slot {
    std::unique_ptr<Texture> target;
    uint64_t key = 0;      // of the whole picture, parts and all
    uint64_t baseKey = 0;  // without the parts
    std::vector<PicturePart> parts;
    uint64_t lastUse = 0;
    bool holds = false;
  };
  bool fits(RenderDevice* device) const;
  Slot* freeSlot(RenderDevice* device);
  // Where a held picture differs from `parts` (the area around the parts gone, changed or new) and how many
  // parts differ; null when it is not a picture of `baseKey` made of parts.
  struct Difference {
    PixelRect area;
    size_t parts = 0;
  };
  bool differ(const Slot& slot, uint64_t baseKey, const std::vector<PicturePart>& parts, Difference* out) const;
  Texture* draw(RenderDevice* device, Slot* slot, const PixelRect* clip, const std::function<void()>& draw);

  std::array<Slot, kPictures> slots_;
  RenderDevice* device_ = nullptr;
  uint32_t width_ = 0, height_ = 0;
  bool unsupported_ = false;
  bool full_ = false;  // the device made no more targets
  uint64_t uses_ = 0, rebuilds_ = 0, mends_ = 0;
};

}  // namespace trevox
