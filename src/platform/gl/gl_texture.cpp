// A texture of the OpenGL device: its uploads and its end go through the device that owns the GL object.
#include "platform/gl/gl_texture.h"

#include "platform/gl/gl_render_device.h"

namespace trevox {

GlTexture::~GlTexture() {
  if (device_) device_->ReleaseTexture(*this);
}

Status GlTexture::SetLevel(uint32_t level, const uint32_t* texels) {
  return device_ ? device_->UploadLevel(*this, level, texels) : kInvalidCall;
}

}  // namespace trevox
