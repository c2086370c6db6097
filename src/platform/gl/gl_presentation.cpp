// The letterboxed presentation of the back buffer: scissored in place, or an offscreen framebuffer blitted.
#include "platform/gl/gl_presentation.h"

#include <epoxy/gl.h>

#include <cstring>

#include "core/app_log.h"
#include "platform/letterbox.h"

namespace trevox {

// Shows a back buffer in a drawable that may have another size. Configure decides between drawing
// in place under a scissor and drawing into an offscreen framebuffer, and leaves the result in
// shown_, bars_ and framebuffer_, which the other methods read. Compose runs before the swap to
// blacken the bars or blit the picture, and Rebind runs after it. shown_ counts rows from the top
// and OpenGL from the bottom, so rows are turned over by subtracting from drawHeight_. The GL
// context must still be current on destruction.
GlPresentation::~GlPresentation() { DeleteFramebuffer(); }

void GlPresentation::DeleteFramebuffer() {
  if (!framebuffer_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLuint fb = framebuffer_, rb[2] = {colour_, depth_};
  glDeleteFramebuffers(1, &fb);
  glDeleteRenderbuffers(2, rb);
  framebuffer_ = colour_ = depth_ = 0;
}

// On success the new framebuffer stays bound for drawing; on failure its objects are freed and
// framebuffer 0 is bound.
bool GlPresentation::MakeFramebuffer(uint32_t width, uint32_t height) {
  GLuint fb = 0, rb[2] = {0, 0};
  glGenFramebuffers(1, &fb);
  glGenRenderbuffers(2, rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
  glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(width),
                        static_cast<GLsizei>(height));
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, fb);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
  // The names are stored before the check so that DeleteFramebuffer can free them when it fails.
  framebuffer_ = fb;
  colour_ = rb[0];
  depth_ = rb[1];
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
  LogFormat(kLogTimeStamp, "OpenGL render device: no %u x %u offscreen back buffer, the picture is not scaled",
            width, height);
  DeleteFramebuffer();
  return false;
}

void GlPresentation::Configure(uint32_t backWidth, uint32_t backHeight, uint32_t drawWidth, uint32_t drawHeight,
                               uint32_t* left, uint32_t* bottom) {
  backWidth_ = backWidth;
  backHeight_ = backHeight;
  drawWidth_ = drawWidth;
  drawHeight_ = drawHeight;
  shown_ = FitPicture(drawWidth, drawHeight, backWidth, backHeight);
  const bool fits = static_cast<uint32_t>(shown_.Width()) == backWidth &&
                    static_cast<uint32_t>(shown_.Height()) == backHeight;
  DeleteFramebuffer();
  // A scissor left on by an earlier in-place set-up would also clip the offscreen clears and the
  // blit.
  glDisable(GL_SCISSOR_TEST);
  *left = *bottom = 0;
  // bars_ is set here even if the scaled picture fills the drawable, because Compose does nothing
  // without it and the blit would be skipped.
  if (!fits && MakeFramebuffer(backWidth, backHeight)) {
    bars_ = true;
    return;
  }
  if (!fits) {
    // Without an offscreen buffer the back buffer hangs from the drawable's top left, unscaled.
    shown_ = {0, 0, static_cast<int>(backWidth), static_cast<int>(backHeight)};
  }
  *left = static_cast<uint32_t>(shown_.left);
  *bottom = drawHeight > static_cast<uint32_t>(shown_.bottom) ? drawHeight - static_cast<uint32_t>(shown_.bottom) : 0;
  // In place, a picture at left 100, top 50, right 900, bottom 650 in a 1000 x 700 drawable gives
  // a scissor origin of 100, 50 and sets bars_.
  bars_ = shown_.left > 0 || shown_.top > 0 || static_cast<uint32_t>(shown_.right) < drawWidth ||
          static_cast<uint32_t>(shown_.bottom) < drawHeight;
  if (bars_) {
    // Clears of the back buffer stay inside it, as they stay inside a Direct3D viewport.
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(*left), static_cast<GLint>(*bottom), static_cast<GLsizei>(backWidth),
              static_cast<GLsizei>(backHeight));
  }
}

// Needs the scissor test on, or each glClear would wipe the whole drawable. The side bars take the
// full height, so the top and bottom ones only span l to r.
void GlPresentation::ClearBars() {
  const GLint h = static_cast<GLint>(drawHeight_);
  const GLint l = shown_.left, r = shown_.right, t = shown_.top, b = shown_.bottom;
  const GLint w = static_cast<GLint>(drawWidth_);
  // Left, right, top and bottom bars in OpenGL's rows from the bottom.
  const GLint bars[4][4] = {{0, 0, l, h}, {r, 0, w - r, h}, {l, h - t, r - l, t}, {l, 0, r - l, h - b}};
  glClearColor(0, 0, 0, 1);
  for (const auto& bar : bars) {
    // glScissor rejects a negative size and keeps the old box, so the clear would hit the wrong
    // area.
    if (bar[2] <= 0 || bar[3] <= 0) continue;
    glScissor(bar[0], bar[1], bar[2], bar[3]);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // The box goes back to the picture, so the next frame's clears stay inside it.
  glScissor(l, h - b, r - l, b - t);
}

void GlPresentation::Compose() {
  if (!bars_) return;
  if (!framebuffer_) {
    ClearBars();
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const GLint h = static_cast<GLint>(drawHeight_);
  // With h 700 and a picture from row 0 to 600, the blit fills GL rows 100 to 700. Linear
  // filtering is allowed because only colour is copied.
  glBlitFramebuffer(0, 0, static_cast<GLint>(backWidth_), static_cast<GLint>(backHeight_), shown_.left,
                    h - shown_.bottom, shown_.right, h - shown_.top, GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

void GlPresentation::Rebind() {
  if (framebuffer_) glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void GlPresentation::BindBackBuffer() {
  // Name 0 is the window's own framebuffer, so one call serves both modes.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  if (!bars_ || framebuffer_) {
    glDisable(GL_SCISSOR_TEST);  // a render target's clip stays with the target
    return;
  }
  const GLint h = static_cast<GLint>(drawHeight_);
  glEnable(GL_SCISSOR_TEST);
  glScissor(shown_.left, h - shown_.bottom, shown_.right - shown_.left, shown_.bottom - shown_.top);
}

void GlPresentation::ReadScreen(std::vector<uint32_t>* out, uint32_t* width, uint32_t* height) {
  Compose();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  std::vector<uint32_t> rows(static_cast<size_t>(drawWidth_) * drawHeight_);
  // This format and type pack each pixel as a 0xAARRGGBB word.
  glReadPixels(0, 0, static_cast<GLsizei>(drawWidth_), static_cast<GLsizei>(drawHeight_), GL_BGRA,
               GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
  out->resize(rows.size());
  // OpenGL returns the bottom row first: of 3 rows, output row 0 comes from row 2.
  for (uint32_t y = 0; y < drawHeight_; ++y) {
    std::memcpy(out->data() + static_cast<size_t>(y) * drawWidth_,
                rows.data() + static_cast<size_t>(drawHeight_ - 1 - y) * drawWidth_, drawWidth_ * sizeof(uint32_t));
  }
  *width = drawWidth_;
  *height = drawHeight_;
  Rebind();
}

}  // namespace trevox
