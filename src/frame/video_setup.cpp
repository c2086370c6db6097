// Video setup: the offered modes, matching config.ini VIDEO/Mode against them, and the dialog's rules.
#include "frame/video_setup.h"

#include <cstdio>
#include <cstring>

#include "core/settings.h"
#include "frame/app_frame.h"

namespace trevox {

// Builds the list of full-screen modes on offer, finds the configured one and keeps the dialog's
// choices until they are written to the settings. RunVideoSetup enumerates the devices, lets
// MatchConfiguredMode fill the list and hands a model of it to the presenter. Modes are compared
// as texts, so list, settings and fallbacks must share one spelling. The format test comes before
// the size tests, so the three formats it names are refused even at the desktop's size.
bool IsVideoSetupMode(const ModeEntry& mode, uint32_t desktopWidth, uint32_t desktopHeight) {
  if (mode.format == format::kR8G8B8 || mode.format == format::kA8R8G8B8 || mode.format == format::kX8R8G8B8) {
    return false;
  }
  if (desktopWidth && mode.width == desktopWidth && mode.height == desktopHeight) return true;
  static constexpr uint32_t kSizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};
  for (const auto& size : kSizes) {
    if (mode.width == size[0] && mode.height == size[1]) return true;
  }
  return false;
}

// Saved settings are compared with this text, so another spelling would stop them matching. Two
// ints of at most 11 characters and the separator need 25 characters plus the terminator, which
// fits.
std::string ModeText(uint32_t width, uint32_t height) {
  char text[32];
  std::snprintf(text, sizeof text, "%d x %d", static_cast<int>(width), static_cast<int>(height));
  return text;
}

std::string AppFrame::DisplayModeText() const {
  if (adapters_.empty()) return "";
  const DisplayMode& desktop = adapters_[currentAdapter_].desktopMode;
  return ModeText(desktop.width, desktop.height);
}

// Without a match the device keeps its current mode and windowed flag; only the list and
// modeMatched_ change.
void AppFrame::MatchConfiguredMode() {
  modeList_.clear();
  modeMatched_ = false;
  if (adapters_.empty()) return;
  char configured[kSettingSize] = "";
  ReadSetting("VIDEO", "Mode", configured);
  DeviceEntry& device = CurrentDevice();
  const DisplayMode& desktop = adapters_[currentAdapter_].desktopMode;
  for (uint32_t i = 0; i < device.modes.size() && modeList_.size() < kMaxModesPerDevice; ++i) {
    if (!IsVideoSetupMode(device.modes[i], desktop.width, desktop.height)) continue;
    modeList_.push_back(ModeText(device.modes[i].width, device.modes[i].height));
    if (modeList_.back() == configured) {  // a later equal text wins
      // Takes i, not the list position: if mode 0 is refused and mode 1 offered, list entry 0
      // stands for device mode 1.
      device.currentMode = i;
      device.windowed = false;
      windowed_ = false;
      modeMatched_ = true;
    }
  }
}

VideoSetupModel::VideoSetupModel(std::vector<std::string> entries, std::string displayMode)
    : entries_(std::move(entries)), displayMode_(std::move(displayMode)) {}

void VideoSetupModel::Open() {
  char mode[kSettingSize] = "";
  char vsync[kSettingSize] = "";
  ReadSetting("VIDEO", "Mode", mode);
  ReadSetting("VIDEO", "VSync", vsync);
  vsync_ = std::strcmp(vsync, "Off") != 0;
  selection_ = -1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (mode[0] != '\0' && entries_[i] == mode) selection_ = static_cast<int>(i);
  }
  // Today's displays may offer none of the classic sizes: then their own size, so "OK" always has a choice.
  for (const std::string& fallback : {std::string("800 x 600"), std::string("1024 x 768"), std::string("640 x 480"),
                                      displayMode_}) {
    // The order of the fallbacks is their priority, as the first hit ends the search. With "640 x
    // 480" and "1024 x 768" listed, "800 x 600" finds nothing and "1024 x 768" is selected.
    for (size_t i = 0; i < entries_.size() && selection_ < 0 && !fallback.empty(); ++i) {
      if (entries_[i] == fallback) selection_ = static_cast<int>(i);
    }
  }
}

void VideoSetupModel::Select(int index) {
  // An index outside the list clears the selection, which makes Ok refuse to close.
  selection_ = (index >= 0 && index < static_cast<int>(entries_.size())) ? index : -1;
}

void VideoSetupModel::MoveSelection(int delta) {
  if (entries_.empty()) return;
  int last = static_cast<int>(entries_.size()) - 1;
  // With nothing selected, either direction lands on entry 0. Otherwise the result is clamped:
  // with five entries, +1 from entry 4 stays at 4.
  int next = selection_ < 0 ? 0 : selection_ + delta;
  selection_ = next < 0 ? 0 : (next > last ? last : next);
}

bool VideoSetupModel::Ok() {
  if (selection_ < 0) return false;
  WriteSetting("VIDEO", "Mode", entries_[selection_].c_str());
  WriteSetting("VIDEO", "VSync", vsync_ ? "On" : "Off");
  return true;
}

// Unlike Ok, this leaves VIDEO/VSync unwritten and closes in every case.
bool VideoSetupModel::Cancel() {
  char mode[kSettingSize] = "";
  // On a first run Cancel still stores the selected mode, so the dialog is not shown at every start.
  // With nothing to select it closes without writing: a dialog that cannot be left would hang the game.
  if (!ReadSetting("VIDEO", "Mode", mode) && selection_ >= 0) {
    WriteSetting("VIDEO", "Mode", entries_[selection_].c_str());
  }
  return true;
}

Status RunVideoSetup(AppFrame& frame, VideoSetupPresenter& presenter) {
  const FramePlatform& platform = frame.Platform();
  std::unique_ptr<GraphicsSystem> graphics = platform.createGraphics ? platform.createGraphics() : nullptr;
  if (!graphics) return frame_error::kNoDirect3D;
  frame.AdoptGraphics(std::move(graphics));
  Status hr = frame.EnumerateDevices();
  if (Failed(hr)) {
    frame.ReleaseGraphics();
    return frame.ShowError(hr, ErrorKind::Fatal);
  }
  frame.MatchConfiguredMode();
  VideoSetupModel model(frame.ModeList(), frame.DisplayModeText());
  model.Open();
  presenter.Run(model, *frame.Graphics());
  frame.ReleaseGraphics();
  // Ok and Cancel both give kOk; only a request to end the program is reported apart.
  return model.Terminated() ? kVideoSetupTerminated : kOk;
}

}  // namespace trevox
