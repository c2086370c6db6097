// Frames drawn over the one before: the base a frame starts from is restored only where the last frame drew
// over it, and only the rectangles that changed are shown.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gl/gl_pipeline.h"
#include "platform/gl/gl_presentation.h"
#include "platform/gl/gl_render_device.h"
#include "platform/gl/gl_texture.h"

namespace trevox {
namespace {

// Rasterizing rounds to pixel centres and smooth edges reach a little further: a draw's box is widened by this.
constexpr int kDrawMargin = 2;

}  // namespace

// After a reset or a new size: the next frame's base is held back, and nothing is known of what the back buffer
// holds until a frame has been drawn whole.
void GlRenderDevice::StartReuse() {
  reuse_ = static_cast<bool>(host_.presentRects) && presentation_->InPlace();
  collecting_ = reuse_;
  base_ = FrameBase{};
  lastBaseKnown_ = false;
  for (DamageRegion* r : {&overBase_, &shownOver_, &toShow_})
    r->Resize(static_cast<int>(width_), static_cast<int>(height_));
  shownOver_.AddWhole();
  toShow_.AddWhole();
}

bool GlRenderDevice::HoldBaseClear(bool target, bool depth, bool stencil, Color color, float z,
                                   uint32_t stencilValue) {
  if (!collecting_ || target_ || !target || base_.cleared) return false;
  base_.cleared = true;
  base_.depth = depth;
  base_.stencil = stencil;
  base_.color = color;
  base_.z = z;
  base_.stencilValue = stencilValue;
  return true;
}

bool GlRenderDevice::HoldBaseCopy(GlTexture* source, int left, int top, int right, int bottom) {
  if (!collecting_ || target_ || !base_.cleared || base_.picture) return false;
  base_.picture = source;
  base_.pictureSerial = source->Serial();
  base_.rect[0] = left;
  base_.rect[1] = top;
  base_.rect[2] = right;
  base_.rect[3] = bottom;
  return true;
}

void GlRenderDevice::ResolveBase() {
  collecting_ = false;
  // What differs from the base: what the last frame drew over it, and what was drawn into its picture since.
  DamageRegion restore = shownOver_;
  const bool same = lastBaseKnown_ && base_.cleared && base_ == lastBase_;
  if (!same) restore.AddWhole();
  if (base_.picture) {
    if (same) restore.Add(base_.picture->Changes());
    base_.picture->Changes().Clear();
  }
  lastBase_ = base_;
  lastBaseKnown_ = base_.cleared;
  toShow_.Add(restore);
  if (!base_.cleared) {
    overBase_.AddWhole();  // a frame that does not start from a clear is drawn over what was there
    return;
  }
  presentation_->BindBackBuffer();
  pipeline_->SetViewport(width_, height_, left_, bottom_);
  glEnable(GL_SCISSOR_TEST);
  const int h = static_cast<int>(height_);
  for (const DamageRect& r : restore.Rects()) {
    glScissor(r.left, h - r.bottom, r.right - r.left, r.bottom - r.top);
    pipeline_->Clear(true, base_.depth, base_.stencil, base_.color, base_.z, base_.stencilValue);
    if (!base_.picture) continue;
    const DamageRect copy{std::max(r.left, base_.rect[0]), std::max(r.top, base_.rect[1]),
                          std::min(r.right, base_.rect[2]), std::min(r.bottom, base_.rect[3])};
    if (!copy.Empty()) BlitFromTarget(base_.picture, copy.left, copy.top, copy.right, copy.bottom, nullptr);
  }
  glDisable(GL_SCISSOR_TEST);
  BindDrawTarget();
}

// A copy from the frame's base picture into a part of the base: where nothing was drawn over the base this frame
// the back buffer holds those pixels already, so only the parts drawn over are copied (walls and panel put back
// over the sparks that crossed them, and none crossed them in most frames).
bool GlRenderDevice::CopyOverBase(GlTexture* source, int left, int top, int right, int bottom) {
  if (!reuse_ || collecting_ || target_ || !base_.cleared || source != base_.picture || !source->Changes().Empty())
    return false;
  if (left < base_.rect[0] || top < base_.rect[1] || right > base_.rect[2] || bottom > base_.rect[3]) return false;
  Flush();
  for (const DamageRect& r : overBase_.Rects()) {
    const DamageRect part{std::max(r.left, left), std::max(r.top, top), std::min(r.right, right),
                          std::min(r.bottom, bottom)};
    if (!part.Empty()) BlitFromTarget(source, part.left, part.top, part.right, part.bottom, nullptr);
  }
  return true;
}

void GlRenderDevice::NoteBackBufferDamage(DamageRect r) {
  overBase_.Add(r);
  toShow_.Add(r);
}

void GlRenderDevice::NoteDrawDamage(const uint8_t* vertices, uint32_t count, bool baked) {
  if (count == 0) return;
  const size_t stride = LayoutSize(state_.layout);
  float left = 1e30f, top = 1e30f, right = -1e30f, bottom = -1e30f;
  const bool screen = state_.layout == VertexLayout::Screen || state_.layout == VertexLayout::ScreenNoSpecular;
  if (screen) {
    for (uint32_t i = 0; i < count; ++i) {
      float p[2];
      std::memcpy(p, vertices + i * stride, sizeof p);
      left = std::min(left, p[0]);
      right = std::max(right, p[0]);
      top = std::min(top, p[1]);
      bottom = std::max(bottom, p[1]);
    }
  } else {
    // Blended matrices are not followed here: such a draw may reach anywhere.
    if (!baked && state_.layout == VertexLayout::Mesh && state_.Get(RenderState::VertexBlend) != 0) {
      NoteBackBufferDamage({0, 0, static_cast<int>(width_), static_cast<int>(height_)});
      return;
    }
    Matrix m = state_.Get(TransformType::View) * state_.Get(TransformType::Projection);
    if (!baked) m = state_.Get(World) * m;
    const auto& a = m.m;
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    for (uint32_t i = 0; i < count; ++i) {
      Vec3 p;
      std::memcpy(&p, vertices + i * stride, sizeof p);
      const float cw = p.x * a[0][3] + p.y * a[1][3] + p.z * a[2][3] + a[3][3];
      if (!(cw > 1e-6f)) {  // at or behind the eye: the projection does not bound it
        NoteBackBufferDamage({0, 0, static_cast<int>(width_), static_cast<int>(height_)});
        return;
      }
      const float x = ((p.x * a[0][0] + p.y * a[1][0] + p.z * a[2][0] + a[3][0]) / cw + 1.0f) * 0.5f * w;
      const float y = (1.0f - (p.x * a[0][1] + p.y * a[1][1] + p.z * a[2][1] + a[3][1]) / cw) * 0.5f * h;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  auto pixel = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
  NoteBackBufferDamage({pixel(std::floor(left)) - kDrawMargin, pixel(std::floor(top)) - kDrawMargin,
                        pixel(std::ceil(right)) + kDrawMargin, pixel(std::ceil(bottom)) + kDrawMargin});
}

void GlRenderDevice::PresentDamage() {
  host_.presentRects(toShow_.Rects());
  shownOver_ = overBase_;
  overBase_.Clear();
  toShow_.Clear();
  collecting_ = true;
  base_ = FrameBase{};
}

// Leaving a render target: drawn into without a clip, all of it may have changed.
void GlRenderDevice::LeaveTarget() {
  if (target_ && targetTouched_ && !targetClipped_) target_->Changes().AddWhole();
  targetTouched_ = targetClipped_ = false;
}

}  // namespace trevox
