// Script playback: events become the window messages and held keys the game would see from a player.
#include "app/harness.h"

#include <algorithm>

#include "app/screen_state.h"
#include "app/screenshot.h"
#include "core/app_log.h"
#include "core/text_util.h"
#include "platform/pad_keys.h"
#include "platform/recording/scripted_input.h"

namespace trevox {

Harness::Harness(AppFrame& frame, ScriptedInput* input, std::vector<ScriptEvent> events,
                 std::optional<uint64_t> frames, PadDriver* pad, TextDriver* text)
    : frame_(frame), input_(input), pad_(pad), text_(text), events_(std::move(events)), frames_(frames) {
  std::stable_sort(events_.begin(), events_.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
}

void Harness::BeforeFrame(uint64_t frame) {
  while (next_ < events_.size() && events_[next_].frame <= frame) Apply(events_[next_++]);
}

void Harness::Deliver(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // Sent, not queued: the event takes effect in the frame it is scripted for.
  if (frame_.MainWindow() && frame_.MainWindow()->Exists()) {
    frame_.HandleMessage(frame_.MainWindow(), message, wParam, lParam);
  }
}

void Harness::Apply(const ScriptEvent& event) {
  uint32_t width = 0, height = 0;
  // The script's own input, not the game's: what the game asks is recorded for replays, the script's steps not.
  if (input_)
    input_->ClientSize(&width, &height);
  else
    ClientSize(&width, &height);
  int x = 0, y = 0;
  if (input_) input_->GetCursorPos(&x, &y);
  switch (event.kind) {
    case ScriptEvent::Kind::KeyDown:
      if (input_) input_->SetKey(event.key, true);
      Deliver(wm::kKeyDown, static_cast<uintptr_t>(event.key), 1);
      break;
    case ScriptEvent::Kind::KeyUp:
      if (input_) input_->SetKey(event.key, false);
      Deliver(wm::kKeyUp, static_cast<uintptr_t>(event.key), 1);
      break;
    case ScriptEvent::Kind::MouseMove:
      x = static_cast<int>(event.x * width);
      y = static_cast<int>(event.y * height);
      if (input_) input_->SetCursorPos(x, y);
      Deliver(wm::kMouseMove, 0, MakeLParam(x, y));
      break;
    case ScriptEvent::Kind::MouseDown:
      if (input_) input_->SetKey(event.right ? 0x02 : 0x01, true);
      Deliver(event.right ? wm::kRButtonDown : wm::kLButtonDown, event.right ? 0x02 : 0x01, MakeLParam(x, y));
      break;
    case ScriptEvent::Kind::MouseUp:
      if (input_) input_->SetKey(event.right ? 0x02 : 0x01, false);
      Deliver(event.right ? wm::kRButtonUp : wm::kLButtonUp, 0, MakeLParam(x, y));
      break;
    // Through the pad, not sent: the game hears them when it next reads its events, as from a real pad.
    case ScriptEvent::Kind::PadButton:
      if (pad_) pad_->SetButton(static_cast<PadButton>(event.padControl), event.down);
      break;
    case ScriptEvent::Kind::PadAxis:
      if (pad_) pad_->SetAxis(static_cast<PadAxis>(event.padControl), event.x);
      break;
    // Through the platform's text events when there is one, so the road typing takes is the one tested.
    case ScriptEvent::Kind::Text:
      if (text_) {
        text_->SendText(event.text);
      } else if (std::u32string typed; DecodeUtf8(event.text, &typed)) {
        for (char32_t c : typed) Deliver(wm::kChar, static_cast<uintptr_t>(c), 1);
      }
      break;
    case ScriptEvent::Kind::Screenshot:
      screenshots_.push_back(event.file);
      break;
    case ScriptEvent::Kind::Quit:
      RequestClose();
      break;
  }
}

void Harness::AfterRender(uint64_t, RenderDevice& device) {
  if (screenshots_.empty()) return;
  std::vector<uint32_t> pixels;
  uint32_t width = 0, height = 0;
  // What is on screen, the bars around the picture included.
  if (Failed(device.ReadScreen(&pixels, &width, &height))) {
    Log("Screenshot: the frame cannot be read back");
  } else {
    for (const std::string& file : screenshots_) WritePng(file, pixels, width, height);
  }
  screenshots_.clear();
}

void Harness::AfterFrame(uint64_t frame) {
  if (frames_ && frame + 1 >= *frames_) RequestClose();
}

void Harness::RequestClose() {
  // Queued like a player's click on the close box, and only once, so the closing path runs once.
  if (closeRequested_ || !frame_.MainWindow()) return;
  closeRequested_ = true;
  frame_.MainWindow()->PostMessage(wm::kClose);
}

}  // namespace trevox
