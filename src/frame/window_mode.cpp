// Window or full screen: the choice kept in config.ini or given for one run, Alt+Enter, the picture size.
#include <cstring>

#include "core/app_log.h"
#include "core/settings.h"
#include "frame/app_frame.h"
#include "platform/letterbox.h"

namespace trevox {

void AppFrame::ApplyWindowChoice() {
  std::optional<bool> fullscreen = fullscreenForRun_;
  if (!fullscreen) {
    // Set by Alt+Enter; without it the stored mode decides, as the video setup expects.
    char stored[kSettingSize] = "";
    if (ReadSetting("VIDEO", "Fullscreen", stored)) {
      if (std::strcmp(stored, "On") == 0) fullscreen = true;
      if (std::strcmp(stored, "Off") == 0) fullscreen = false;
    }
  }
  if (!fullscreen || adapters_.empty()) return;
  windowed_ = !*fullscreen;
  CurrentDevice().windowed = windowed_;
}

void AppFrame::PictureSize(uint32_t* width, uint32_t* height) const {
  uint32_t w = static_cast<uint32_t>(clientRect_.Width()), h = static_cast<uint32_t>(clientRect_.Height());
  if (!windowed_ && !adapters_.empty()) {
    const AdapterEntry& adapter = adapters_[currentAdapter_];
    const DeviceEntry& device = adapter.devices[adapter.currentDevice];
    if (modeMatched_ && device.currentMode < device.modes.size()) {
      w = device.modes[device.currentMode].width;
      h = device.modes[device.currentMode].height;
    } else {
      w = adapter.desktopMode.width;
      h = adapter.desktopMode.height;
    }
  }
  // The game is laid out for 4:3: a wider or taller size draws the largest 4:3 picture inside it.
  FourByThreeInside(w, h, width, height);
  if (*width == 0 || *height == 0) {
    *width = w;
    *height = h;
  }
}

Status AppFrame::ToggleFullscreen() {
  if (!device_ || !window_ || adapters_.empty()) return kOk;
  windowed_ = !windowed_;
  CurrentDevice().windowed = windowed_;
  AdjustWindowStyle();
  window_->SetFullscreen(!windowed_, 0, 0);
  presentParams_.windowed = windowed_;
  // Back in the window, the remembered client area gives the size: the window may not have shrunk yet.
  PictureSize(&presentParams_.backBufferWidth, &presentParams_.backBufferHeight);
  if (!windowed_) {
    char vsync[kSettingSize] = "";
    ReadSetting("VIDEO", "VSync", vsync);
    presentParams_.vsync = std::strcmp(vsync, "Off") != 0;
  }
  ready_ = false;
  Status hr = ResetDevice();
  if (Failed(hr)) return ShowError(frame_error::kResizeFailed, ErrorKind::Fatal);
  ready_ = true;
  WriteSetting("VIDEO", "Fullscreen", windowed_ ? "Off" : "On");
  LogFormat(kLogTimeStamp, "Video: %s, picture %u x %u", windowed_ ? "window" : "full screen",
            presentParams_.backBufferWidth, presentParams_.backBufferHeight);
  return kOk;
}

}  // namespace trevox
