// A texture of the OpenGL device: one GL texture object with its mip chain, ARGB8 texels.
#pragma once

#include <cstdint>

#include "platform/gl/damage_region.h"
#include "platform/render_device.h"

namespace trevox {

class GlRenderDevice;

class GlTexture final : public Texture {
 public:
  GlTexture(GlRenderDevice* device, uint32_t name, uint32_t width, uint32_t height, uint32_t levels)
      : device_(device), name_(name), width_(width), height_(height), levels_(levels) {}
  ~GlTexture() override;
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;

  uint32_t Width() const override { return width_; }
  uint32_t Height() const override { return height_; }
  uint32_t Levels() const override { return levels_; }
  Status SetLevel(uint32_t level, const uint32_t* texels) override;

  uint32_t Name() const { return name_; }
  // Every texel of the top level has alpha 255 (the level most recently given).
  bool Opaque() const { return opaque_; }
  void SetOpaque(bool opaque) { opaque_ = opaque; }
  uint32_t LevelWidth(uint32_t level) const { return width_ >> level ? width_ >> level : 1; }
  uint32_t LevelHeight(uint32_t level) const { return height_ >> level ? height_ >> level : 1; }
  // A render target's framebuffer object (0 for a picture loaded from texels).
  uint32_t Framebuffer() const { return framebuffer_; }
  void SetFramebuffer(uint32_t framebuffer) { framebuffer_ = framebuffer; }
  // The depth buffer attached to that framebuffer last.
  uint32_t AttachedDepth() const { return attachedDepth_; }
  void SetAttachedDepth(uint32_t depth) { attachedDepth_ = depth; }
  // A render target's number, never given twice by its device, and what was drawn into it since the back buffer
  // last started a frame from it.
  uint64_t Serial() const { return serial_; }
  void SetSerial(uint64_t serial) { serial_ = serial; }
  DamageRegion& Changes() { return changes_; }
  // Changes whenever the texels do (given, or drawn into); never the same for two textures of a device.
  uint64_t Version() const { return version_; }
  void SetVersion(uint64_t version) { version_ = version; }
  // The device went away first: the GL object went with its context.
  void Detach() {
    device_ = nullptr;
    name_ = 0;
    framebuffer_ = 0;
  }

 private:
  GlRenderDevice* device_;
  uint32_t name_;
  uint32_t width_, height_, levels_;
  uint32_t framebuffer_ = 0, attachedDepth_ = 0;
  bool opaque_ = false;
  uint64_t serial_ = 0, version_ = 0;
  DamageRegion changes_;
};

}  // namespace trevox
