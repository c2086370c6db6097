// The "Video Setup" dialog drawn with the rendering device in a small window of its own.
#pragma once

#include <functional>
#include <memory>

#include "frame/video_setup.h"
#include "platform/window.h"

namespace trevox {

class FontTexture;
class RenderDevice;

// Keys: Up and Down choose the mode, Tab (with Shift: backwards) moves the focus over the list, the box and
// the two buttons, Space ticks "Vertical Synchronization" from the list or the box and presses a focused
// button, Enter is "OK" (or the focused "Cancel"), Escape and the close box are "Cancel". The mouse picks a row,
// ticks the box and presses the buttons, and gives each the focus. The focused control wears a blue frame.
class VideoSetupDialog final : public VideoSetupPresenter {
 public:
  explicit VideoSetupDialog(WindowSystem& windows) : windows_(windows) {}
  void Run(VideoSetupModel& model, GraphicsSystem& graphics) override;
  // Called with every finished drawing before it is shown (pixel checks read the dialog back here).
  void SetAfterDraw(std::function<void(RenderDevice&)> afterDraw) { afterDraw_ = std::move(afterDraw); }

  // Layout in client pixels, shared with the tests that click on it.
  static constexpr int kWidth = 380, kHeight = 250;
  static constexpr int kListLeft = 16, kListTop = 34, kListRight = 250, kRowHeight = 20, kVisibleRows = 8;
  static constexpr int kCheckLeft = 16, kCheckTop = 214, kCheckSize = 14;
  static constexpr int kButtonLeft = 268, kButtonRight = 364, kOkTop = 34, kCancelTop = 70, kButtonHeight = 28;
  enum class Focus { List, VSync, Ok, Cancel };
  Focus focus() const { return focus_; }

 private:
  // True when the dialog closes.
  bool Handle(const WindowMessage& message, VideoSetupModel& model);
  bool Click(int x, int y, VideoSetupModel& model);
  void Draw(RenderDevice& device, FontTexture* font, const VideoSetupModel& model);

  WindowSystem& windows_;
  std::function<void(RenderDevice&)> afterDraw_;
  int firstRow_ = 0;
  Focus focus_ = Focus::List;
};

}  // namespace trevox
