// The video setup: the list of full-screen modes offered, the dialog's rules, and its stand-alone run.
#pragma once

#include <string>
#include <vector>

#include "frame/device_list.h"
#include "platform/render_device.h"

namespace trevox {

class AppFrame;

// Whether a device mode is offered: a 16-bit format in one of the five classic sizes.
bool IsVideoSetupMode(const ModeEntry& mode);
std::string ModeText(uint32_t width, uint32_t height);  // "800 x 600"

// The dialog's state and rules, apart from how it is drawn.
class VideoSetupModel {
 public:
  explicit VideoSetupModel(std::vector<std::string> entries);

  // Reads VIDEO/Mode and VIDEO/VSync and preselects as the dialog does when it opens.
  void Open();
  const std::vector<std::string>& Entries() const { return entries_; }
  int Selection() const { return selection_; }  // -1: nothing selected
  void Select(int index);
  void MoveSelection(int delta);
  bool VSyncTicked() const { return vsync_; }
  void SetVSync(bool ticked) { vsync_ = ticked; }

  // Each returns true when the dialog closes.
  bool Ok();
  bool Cancel();

 private:
  std::vector<std::string> entries_;
  int selection_ = -1;
  bool vsync_ = true;
};

class GraphicsSystem;

// How the dialog is shown and answered; Run returns once the model says it closes.
class VideoSetupPresenter {
 public:
  virtual ~VideoSetupPresenter() = default;
  virtual void Run(VideoSetupModel& model, GraphicsSystem& graphics) = 0;
};

// Nobody can see or answer the dialog (headless runs): it is cancelled at once.
class CancellingPresenter final : public VideoSetupPresenter {
 public:
  void Run(VideoSetupModel& model, GraphicsSystem&) override { model.Cancel(); }
};

// The stand-alone dialog: its own graphics system and device list, the mode matching, the dialog.
// Fails silently without a graphics system; a failed device list shows the frame's fatal message.
Status RunVideoSetup(AppFrame& frame, VideoSetupPresenter& presenter);

}  // namespace trevox
