// Render targets of the OpenGL device: a texture with a framebuffer object, drawn into and copied by a blit.
#include <epoxy/gl.h>

#include <algorithm>

#include "core/app_log.h"
#include "platform/gl/gl_pipeline.h"
#include "platform/gl/gl_presentation.h"
#include "platform/gl/gl_render_device.h"
#include "platform/gl/gl_texture.h"

namespace trevox {

// Makes a colour texture with its own framebuffer. `out` is emptied before the size checks, so it
// holds null after every later failure, and it receives the texture only once the framebuffer has
// proved complete.
Status GlRenderDevice::CreateRenderTarget(uint32_t width, uint32_t height, std::unique_ptr<Texture>* out) {
  if (out == nullptr) return kInvalidCall;
  out->reset();
  if (width == 0 || height == 0 || width > pipeline_->MaxTextureSize() || height > pipeline_->MaxTextureSize())
    return kInvalidCall;
  // Draws still batched belong to the framebuffer bound now, so they go out before the new one is
  // bound.
  Flush();
  // A blit cannot draw into a multisampled back buffer; such a device draws every frame whole instead.
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
  if (samples > 0) return kInvalidCall;
  const uint32_t name = pipeline_->CreateTexture(width, height, 1);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  auto texture = std::make_unique<GlTexture>(this, name, width, height, 1);
  texture->SetFramebuffer(framebuffer);
  texture->SetOpaque(true);
  texture->SetSerial(++targetSerials_);
  texture->SetVersion(++versions_);
  texture->Changes().Resize(static_cast<int>(width), static_cast<int>(height));
  if (!complete) {
    LogFormat(kLogTimeStamp, "OpenGL render device: no %u x %u render target", width, height);
    // The texture was never entered in textures_, so its GL objects are deleted by hand. Detach
    // then clears the device pointer, which keeps the destructor from releasing them a second
    // time. Deleting a bound framebuffer leaves binding 0, hence the rebind.
    DeleteTargetBuffers(*texture);
    pipeline_->DeleteTexture(name);
    texture->Detach();
    BindDrawTarget();
    return kFail;
  }
  textures_.insert(texture.get());
  BindDrawTarget();
  *out = std::move(texture);
  return kOk;
}

// Null selects the back buffer. The set lookup compares the pointer alone and comes first, so a
// texture this device does not know is refused before it is dereferenced.
Status GlRenderDevice::SetRenderTarget(Texture* target) {
  auto* own = static_cast<GlTexture*>(target);
  if (target != nullptr && (textures_.count(own) == 0 || own->Framebuffer() == 0)) return kInvalidCall;
  if (own == target_) return kOk;
  // Both calls run while target_ still names the old target, which the pending batch was meant
  // for.
  Flush();
  LeaveTarget();
  target_ = own;
  BindDrawTarget();
  return kOk;
}

void GlRenderDevice::BindDrawTarget() {
  if (!target_) {
    presentation_->BindBackBuffer();
    pipeline_->SetViewport(width_, height_, left_, bottom_);
    return;
  }
  const uint32_t w = target_->Width(), h = target_->Height();
  // OpenGL draws only in the area all attachments share, so a depth buffer smaller in either
  // dimension would cut the target's picture off.
  if (w > targetDepthWidth_ || h > targetDepthHeight_) {
    DeleteTargetDepth();
    GLuint depth = 0;
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    targetDepthWidth_ = std::max(w, targetDepthWidth_);
    targetDepthHeight_ = std::max(h, targetDepthHeight_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(targetDepthWidth_),
                          static_cast<GLsizei>(targetDepthHeight_));
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    targetDepth_ = depth;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target_->Framebuffer());
  // Attached once: a framebuffer whose attachments change is checked and set up anew by the driver.
  if (target_->AttachedDepth() != targetDepth_) {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, targetDepth_);
    target_->SetAttachedDepth(targetDepth_);
  }
  ApplyTargetClip();
  pipeline_->SetViewport(w, h, 0, 0);
}

void GlRenderDevice::ApplyTargetClip() {
  if (!targetClipOn_) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // Clip rows count from the top, scissor rows from the bottom: with height 256, rows 10 to 60
  // give y = 196 and a height of 50.
  const int h = static_cast<int>(target_->Height());
  glEnable(GL_SCISSOR_TEST);
  glScissor(targetClip_[0], h - targetClip_[3], targetClip_[2] - targetClip_[0], targetClip_[3] - targetClip_[1]);
}

Status GlRenderDevice::CopyRenderTarget(Texture* source, int left, int top, int right, int bottom) {
  auto* own = static_cast<GlTexture*>(source);
  // A target cannot be copied onto itself: a blit whose source and destination overlap in one
  // image is undefined.
  if (source == nullptr || textures_.count(own) == 0 || own->Framebuffer() == 0 || own == target_)
    return kInvalidCall;
  const int sw = static_cast<int>(own->Width()), sh = static_cast<int>(own->Height());
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, sw);
  bottom = std::min(bottom, sh);
  // An empty rectangle succeeds and is not counted as a draw call.
  if (left >= right || top >= bottom) return kOk;
  ++drawCalls_;
  // The copy may be held as the frame's base, recorded for later, or blitted at once. The batch is
  // flushed before the last two, so that earlier draws stay beneath it.
  if (HoldBaseCopy(own, left, top, right, bottom)) return kOk;
  Flush();
  if (target_) {
    BeforeTextureChange(target_);
    targetTouched_ = true;
  } else if (RecordBlit(own, left, top, right, bottom)) {
    return kOk;
  }
  BlitFromTarget(own, left, top, right, bottom, target_);
  return kOk;
}

// Into `into` (null: the back buffer), which is bound for drawing; the rectangle is inside the source.
void GlRenderDevice::BlitFromTarget(GlTexture* source, int left, int top, int right, int bottom, GlTexture* into) {
  const int sh = static_cast<int>(source->Height());
  // OpenGL counts rows from the bottom, of the source and of the destination alike.
  const GLuint destination = into ? into->Framebuffer() : presentation_->Framebuffer();
  const int dx = into ? 0 : static_cast<int>(left_), dy = into ? 0 : static_cast<int>(bottom_);
  const int dh = into ? static_cast<int>(into->Height()) : static_cast<int>(height_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source->Framebuffer());
  // Top edges line up even when heights differ: rows 10 to 60 of a 256-high source are y 196 to
  // 246, and land at 540 to 590 in a 600-high destination with dy 0. The scissor test limits blits
  // too, so a target's clip holds here.
  glBlitFramebuffer(left, sh - bottom, right, sh - top, dx + left, dy + dh - bottom, dx + right, dy + dh - top,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Reading and drawing name the same framebuffer again, as after BindDrawTarget.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, destination);
  ++glDraws_;
}

Status GlRenderDevice::SetTargetClip(int left, int top, int right, int bottom) {
  if (!target_) return kInvalidCall;
  target_->Changes().Add({left, top, right, bottom});
  if (!targetTouched_) targetClipped_ = true;
  // The pending batch was issued under the old clip and must be drawn before the scissor changes.
  Flush();
  const int h = static_cast<int>(target_->Height());
  left = std::max(left, 0);
  top = std::max(top, 0);
  // Keeps the width from going negative, which glScissor rejects. On a 256-wide target, 300 to 400
  // becomes 300 to 300, and nothing is drawn.
  right = std::max(std::min(right, static_cast<int>(target_->Width())), left);
  bottom = std::max(std::min(bottom, h), top);
  targetClipOn_ = true;
  targetClip_[0] = left;
  targetClip_[1] = top;
  targetClip_[2] = right;
  targetClip_[3] = bottom;
  ApplyTargetClip();
  return kOk;
}

// Leaves the texture object and the shared depth buffer alone. The zeroed name makes a second call
// harmless.
void GlRenderDevice::DeleteTargetBuffers(GlTexture& texture) {
  if (!texture.Framebuffer()) return;
  GLuint framebuffer = texture.Framebuffer();
  glDeleteFramebuffers(1, &framebuffer);
  texture.SetFramebuffer(0);
}

void GlRenderDevice::DeleteTargetDepth() {
  if (!targetDepth_) return;
  GLuint depth = targetDepth_;
  glDeleteRenderbuffers(1, &depth);
  targetDepth_ = 0;
  // With zero sizes, the next target bound is larger than the record and gets a new depth buffer.
  targetDepthWidth_ = targetDepthHeight_ = 0;
}

}  // namespace trevox
