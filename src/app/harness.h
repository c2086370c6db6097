// The headless harness: plays an input script frame by frame, takes screenshots, ends after N frames.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/input_script.h"
#include "frame/app_frame.h"

namespace trevox {

class PadDriver;
class ScriptedInput;
class TextDriver;

class Harness final : public FrameObserver {
 public:
  // `pad` presses the script's pad events (none: they are logged and skipped); `text` types the script's text
  // (none: its characters are sent to the window as they would arrive).
  Harness(AppFrame& frame, ScriptedInput* input, std::vector<ScriptEvent> events, std::optional<uint64_t> frames,
          PadDriver* pad = nullptr, TextDriver* text = nullptr);

  void BeforeFrame(uint64_t frame) override;
  void AfterRender(uint64_t frame, RenderDevice& device) override;
  void AfterFrame(uint64_t frame) override;
  bool CloseRequested() const { return closeRequested_; }
  void RequestClose();

 private:
  void Apply(const ScriptEvent& event);
  void Deliver(uint32_t message, uintptr_t wParam, intptr_t lParam);

  AppFrame& frame_;
  ScriptedInput* input_;
  PadDriver* pad_;
  TextDriver* text_;
  std::vector<ScriptEvent> events_;  // sorted by frame
  size_t next_ = 0;
  std::vector<std::string> screenshots_;  // due after this frame's drawing
  std::optional<uint64_t> frames_;
  bool closeRequested_ = false;
};

}  // namespace trevox
