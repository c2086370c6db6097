// The video setup: the list of full-screen modes offered, the dialog's rules, and its stand-alone run.
#pragma once

#include <string>
#include <vector>

#include "frame/device_list.h"
#include "platform/render_device.h"

namespace trevox {

class AppFrame;

// Whether a device mode is offered: a 16-bit format in one of the five classic sizes, or the display's own size
// (desktopWidth x desktopHeight; 0 x 0 for none), which today's displays may offer alone.
bool IsVideoSetupMode(const ModeEntry& mode, uint32_t desktopWidth = 0, uint32_t desktopHeight = 0);
std::string ModeText(uint32_t width, uint32_t height);  // "800 x 600"

// The dialog's state and rules, apart from how it is drawn.
class VideoSetupModel {
 public:
  // displayMode: the display's own size as a mode text, preselected when none of the classic sizes is listed.
  explicit VideoSetupModel(std::vector<std::string> entries, std::string displayMode = "");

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
  // The system asks the program to end (a termination signal): the dialog closes, nothing is written.
  bool Terminate() { return terminated_ = true; }
  bool Terminated() const { return terminated_; }

 private:
  std::vector<std::string> entries_;
  std::string displayMode_;
  bool terminated_ = false;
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

// What ended the stand-alone dialog.
constexpr Status kVideoSetupTerminated = 1;  // the system asked the program to end: it ends, as from the game

// The stand-alone dialog: its own graphics system and device list, the mode matching, the dialog.
// Fails silently without a graphics system; a failed device list shows the frame's fatal message.
Status RunVideoSetup(AppFrame& frame, VideoSetupPresenter& presenter);

}  // namespace trevox
