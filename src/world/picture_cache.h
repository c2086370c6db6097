// Pictures of what stays still on the screen, kept in render targets of the back buffer's size and shown by one copy.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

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

class PictureCache {
 public:
  // Enough for the bricks' idle float, which takes every still brick through eight places in turn.
  static constexpr size_t kPictures = 8;

  // The picture of `key`, made by `draw` into a cleared render target when none is held. Null when the device
  // has no render targets: the caller then draws the picture itself, every frame.
  Texture* picture(RenderDevice* device, uint64_t key, const std::function<void()>& draw);
  // Forgets every picture and gives the targets back (the device is reset or released).
  void release();

  // Pictures drawn since the start, for the statistics.
  uint64_t rebuilds() const { return rebuilds_; }

  // Off, no picture is kept and callers draw everything every frame (tests compare the two).
  bool enabled = true;

 private:
  struct Slot {
    std::unique_ptr<Texture> target;
    uint64_t key = 0;
    uint64_t lastUse = 0;
    bool holds = false;
  };
  bool fits(RenderDevice* device) const;

  std::array<Slot, kPictures> slots_;
  RenderDevice* device_ = nullptr;
  uint32_t width_ = 0, height_ = 0;
  bool unsupported_ = false;
  bool full_ = false;  // the device made no more targets
  uint64_t uses_ = 0, rebuilds_ = 0;
};

}  // namespace trevox
