// How the back buffer reaches the window: drawn in place when it fits the window's picture area at its own
// size, or drawn offscreen and scaled into it; the rest of the window is black.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window.h"

namespace trevox {

class GlPresentation {
 public:
  GlPresentation() = default;
  ~GlPresentation();
  GlPresentation(const GlPresentation&) = delete;
  GlPresentation& operator=(const GlPresentation&) = delete;

  // Sets up drawing of a back buffer of backWidth x backHeight for a drawable of drawWidth x drawHeight and
  // binds the framebuffer to draw into; left and bottom are the back buffer's origin in it.
  void Configure(uint32_t backWidth, uint32_t backHeight, uint32_t drawWidth, uint32_t drawHeight, uint32_t* left,
                 uint32_t* bottom);
  // Puts the finished picture into the drawable's back buffer: the bars black, a scaled picture scaled.
  void Compose();
  // After the buffer swap: the next frame draws where this one did.
  void Rebind();
  // Draws go to the back buffer again (after a render target), clipped to it as after Configure.
  void BindBackBuffer();
  uint32_t Framebuffer() const { return framebuffer_; }
  // The drawable as the next swap shows it, rows from the top (composes first).
  void ReadScreen(std::vector<uint32_t>* out, uint32_t* width, uint32_t* height);

  bool Scaled() const { return framebuffer_ != 0; }
  // The back buffer is the drawable's own, filling it: no bars, no offscreen buffer.
  bool InPlace() const { return framebuffer_ == 0 && !bars_; }
  const Rect& Shown() const { return shown_; }  // the picture's place in the drawable, rows from the top
  uint32_t DrawWidth() const { return drawWidth_; }
  uint32_t DrawHeight() const { return drawHeight_; }

 private:
  bool MakeFramebuffer(uint32_t width, uint32_t height);
  void DeleteFramebuffer();
  void ClearBars();

  uint32_t framebuffer_ = 0, colour_ = 0, depth_ = 0;
  uint32_t backWidth_ = 0, backHeight_ = 0, drawWidth_ = 0, drawHeight_ = 0;
  Rect shown_;
  bool bars_ = false;
};

}  // namespace trevox
