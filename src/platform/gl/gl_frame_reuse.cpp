// Frames drawn over the one before: a frame's draws into the back buffer are held until it is shown, compared
// with the last frame's, and drawn again only where the two differ; only those rectangles are shown.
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

// After a reset or a new size: nothing is known of what the back buffer holds until a frame has been drawn whole.
void GlRenderDevice::StartReuse() {
  reuse_ = static_cast<bool>(host_.presentRects) && presentation_->InPlace();
  phase_ = FramePhase::Base;
  base_ = FrameBase{};
  lastKnown_ = false;
  frame_.Clear();
  lastFrame_.Clear();
  pendingBoxes_.clear();
  toShow_.Resize(static_cast<int>(width_), static_cast<int>(height_));
  toShow_.AddWhole();
}

bool GlRenderDevice::HoldBaseClear(const ClearValues& clear) {
  if (!Holding() || target_ || !clear.target || base_.cleared) return false;
  base_.cleared = true;
  base_.clear = clear;
  return true;
}

bool GlRenderDevice::HoldBaseCopy(GlTexture* source, int left, int top, int right, int bottom) {
  if (!Holding() || target_ || !base_.cleared || base_.picture) return false;
  base_.picture = source;
  base_.pictureSerial = source->Serial();
  base_.rect = {left, top, right, bottom};
  return true;
}

// The base is complete once anything else reaches the back buffer. A frame that does not start from a clear is
// drawn as it comes, over whatever the back buffer held.
void GlRenderDevice::EndBase() {
  if (!Holding()) return;
  if (base_.cleared) {
    phase_ = FramePhase::Recording;
    return;
  }
  phase_ = FramePhase::Drawn;
  toShow_.AddWhole();
}

// Draws what the frame has recorded where it differs from the last one: there the base is restored and every
// op that reaches the rectangle is drawn again inside it. Elsewhere the back buffer holds those pixels already.
void GlRenderDevice::Realize() {
  // Before its first clear a frame has given nothing yet: the back buffer still shows the last one.
  if (!reuse_ || (Holding() && !base_.cleared)) return;
  EndBase();
  if (phase_ != FramePhase::Recording) return;
  phase_ = FramePhase::Drawn;
  DamageRegion damage(static_cast<int>(width_), static_cast<int>(height_));
  if (!lastKnown_ || !(base_ == lastBase_)) {
    damage.AddWhole();
  } else {
    frame_.AddDifferences(lastFrame_, &damage);
    if (base_.picture) damage.Add(base_.picture->Changes());
  }
  if (base_.picture) base_.picture->Changes().Clear();
  toShow_.Add(damage);
  if (damage.Empty()) return;
  // An op that reaches several rectangles is drawn once in each: past half again the frame's own work, the
  // rectangles nearest each other are drawn as one (more pixels, fewer ops drawn over again).
  auto work = [this](const DamageRegion& region) {
    size_t sum = 0;
    for (const DamageRect& r : region.Rects())
      for (size_t i = 0; i < frame_.Size(); ++i)
        if (Overlap(frame_[i].bounds, r)) sum += OpWork(frame_[i]);
    return sum;
  };
  size_t frameWork = 0;
  for (size_t i = 0; i < frame_.Size(); ++i) frameWork += OpWork(frame_[i]);
  while (work(damage) * 2 > frameWork * 3 && damage.MergeTwo()) {
  }
  presentation_->BindBackBuffer();
  pipeline_->SetViewport(width_, height_, left_, bottom_);
  glEnable(GL_SCISSOR_TEST);
  const int h = static_cast<int>(height_);
  for (const DamageRect& r : damage.Rects()) {
    glScissor(r.left, h - r.bottom, r.right - r.left, r.bottom - r.top);
    ClearWith(base_.clear);
    if (base_.picture) {
      const DamageRect copy = Intersection(r, base_.rect);
      if (!copy.Empty()) BlitFromTarget(base_.picture, copy.left, copy.top, copy.right, copy.bottom, nullptr);
    }
    for (size_t i = 0; i < frame_.Size(); ++i)
      if (Overlap(frame_[i].bounds, r)) Replay(frame_[i]);
  }
  glDisable(GL_SCISSOR_TEST);
  BindDrawTarget();
}

// In triangles: an op's own cost in the driver is about that of a hundred.
size_t GlRenderDevice::OpWork(const RecordedOp& op) {
  return 100 + (op.kind == RecordedOp::Kind::Draw ? op.indexCount / 3 : 0);
}

void GlRenderDevice::Replay(const RecordedOp& op) {
  switch (op.kind) {
    case RecordedOp::Kind::Draw:
      IssueDraw(op.state, frame_.Vertices(op), op.vertexBytes, frame_.Indices(op), op.indexCount);
      break;
    case RecordedOp::Kind::Blit:
      BlitFromTarget(op.source, op.rect.left, op.rect.top, op.rect.right, op.rect.bottom, nullptr);
      break;
    case RecordedOp::Kind::Clear:
      ClearWith(op.clear);
      break;
  }
}

// True when the op is only recorded, to be drawn when the frame is realized; otherwise the caller draws it now.
// A frame that started from its base keeps every op it drew, for the next frame to be compared with.
bool GlRenderDevice::RecordBackBufferOp(size_t op) {
  if (phase_ == FramePhase::Recording) return true;
  frame_.AddBoxesTo(frame_[op], &toShow_);
  return false;
}

bool GlRenderDevice::RecordClear(const ClearValues& clear) {
  if (!reuse_ || target_) return false;
  EndBase();
  if (!Tracked()) {
    if (clear.target) toShow_.AddWhole();
    return false;
  }
  const size_t op = frame_.AddClear(clear);
  frame_.AddBox(op, {0, 0, static_cast<int>(width_), static_cast<int>(height_)});
  return RecordBackBufferOp(op);
}

bool GlRenderDevice::RecordBlit(GlTexture* source, int left, int top, int right, int bottom) {
  if (!reuse_ || target_) return false;
  EndBase();
  if (!Tracked()) {
    toShow_.Add({left, top, right, bottom});
    return false;
  }
  const size_t op = frame_.AddBlit(source, TextureSeen{source, source->Version()}, left, top, right, bottom);
  frame_.AddBox(op, {left, top, right, bottom});
  return RecordBackBufferOp(op);
}

bool GlRenderDevice::RecordBatch() {
  if (!reuse_ || target_) return false;
  EndBase();
  if (!Tracked()) {
    for (const DamageRect& box : pendingBoxes_) toShow_.Add(box);
    pendingBoxes_.clear();
    return false;
  }
  TextureSeen seen[kMaxTextureStages];
  for (uint32_t i = 0; i < kMaxTextureStages; ++i) {
    const auto* t = static_cast<const GlTexture*>(pendingState_.textures[i]);
    if (t) seen[i] = TextureSeen{t, t->Version()};
  }
  const size_t op = frame_.AddDraw(pendingState_, seen, pendingVertices_.data(), pendingVertices_.size(),
                                   pendingIndices_.data(), pendingIndices_.size());
  for (const DamageRect& box : pendingBoxes_) frame_.AddBox(op, box);
  pendingBoxes_.clear();
  if (frame_.Bytes() <= recordLimit_) return RecordBackBufferOp(op);
  // A frame of this many vertices is drawn as it comes, and the next one whole: two of them kept for the
  // comparison would hold too much memory.
  const bool recorded = phase_ == FramePhase::Recording;
  if (recorded)
    Realize();
  else
    frame_.AddBoxesTo(frame_[op], &toShow_);
  overLimit_ = true;
  frame_.Clear();
  return recorded;
}

// Texels about to change or go: an op recorded but not yet drawn that reads them, or a base still held that
// copies them, is drawn first, as it would have been had it been drawn when given.
void GlRenderDevice::RealizeIfReading(const GlTexture* texture) {
  if ((phase_ == FramePhase::Recording && frame_.Reads(texture)) || (Holding() && base_.picture == texture)) {
    Realize();
    ++earlyRealizes_;
  }
}

void GlRenderDevice::BeforeTextureChange(GlTexture* texture) {
  RealizeIfReading(texture);
  texture->SetVersion(++versions_);
}

void GlRenderDevice::NoteDrawDamage(const uint8_t* vertices, uint32_t count, bool baked) {
  if (count == 0) return;
  const int w = static_cast<int>(width_), h = static_cast<int>(height_);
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
      pendingBoxes_.push_back({0, 0, w, h});
      return;
    }
    Matrix m = state_.Get(TransformType::View) * state_.Get(TransformType::Projection);
    if (!baked) m = state_.Get(World) * m;
    const auto& a = m.m;
    const float fw = static_cast<float>(width_), fh = static_cast<float>(height_);
    for (uint32_t i = 0; i < count; ++i) {
      Vec3 p;
      std::memcpy(&p, vertices + i * stride, sizeof p);
      const float cw = p.x * a[0][3] + p.y * a[1][3] + p.z * a[2][3] + a[3][3];
      if (!(cw > 1e-6f)) {  // at or behind the eye: the projection does not bound it
        pendingBoxes_.push_back({0, 0, w, h});
        return;
      }
      const float x = ((p.x * a[0][0] + p.y * a[1][0] + p.z * a[2][0] + a[3][0]) / cw + 1.0f) * 0.5f * fw;
      const float y = (1.0f - (p.x * a[0][1] + p.y * a[1][1] + p.z * a[2][1] + a[3][1]) / cw) * 0.5f * fh;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  auto pixel = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
  pendingBoxes_.push_back({pixel(std::floor(left)) - kDrawMargin, pixel(std::floor(top)) - kDrawMargin,
                           pixel(std::ceil(right)) + kDrawMargin, pixel(std::ceil(bottom)) + kDrawMargin});
}

void GlRenderDevice::PresentDamage() {
  host_.presentRects(toShow_.Rects());
  toShow_.Clear();
  std::swap(frame_, lastFrame_);
  frame_.Clear();
  lastBase_ = base_;
  lastKnown_ = Tracked();
  overLimit_ = false;
  phase_ = FramePhase::Base;
  base_ = FrameBase{};
}

// Leaving a render target: drawn into without a clip, all of it may have changed.
void GlRenderDevice::LeaveTarget() {
  if (target_ && targetTouched_ && !targetClipped_) target_->Changes().AddWhole();
  targetTouched_ = targetClipped_ = false;
  targetClipOn_ = false;
}

}  // namespace trevox
