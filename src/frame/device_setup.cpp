// Creating, resetting and driving the rendering device: one frame at a time.
#include <cstring>

#include "core/settings.h"
#include "frame/app_frame.h"
#include "frame/frame_timer.h"
#include "platform/clock.h"
#include "platform/input.h"

namespace trevox {

// Turns the selected adapter, device and mode into a live rendering device and runs it one frame
// per call. InitDevice fills presentParams_ and creates the device with its resources; RenderStep
// checks the device state before each frame and, when the device can come back, goes through
// ResetDevice, which uses the same presentParams_. Resources come in two layers: one created with
// the device, one released and restored around a reset as well.
DeviceEntry& AppFrame::CurrentDevice() {
  AdapterEntry& adapter = adapters_[currentAdapter_];
  return adapter.devices[adapter.currentDevice];
}

void AppFrame::ReadBackBuffer() {
  const PresentParams& actual = device_->Presentation();
  backBufferWidth_ = actual.backBufferWidth;
  backBufferHeight_ = actual.backBufferHeight;
  backBufferFormat_ = actual.backBufferFormat;
  // Screen positions and the client size the screens lay out in are those of the picture drawn.
  if (window_) window_->SetPictureSize(backBufferWidth_, backBufferHeight_);
}

Status AppFrame::InitDevice() {
  AdapterEntry& adapter = adapters_[currentAdapter_];
  DeviceEntry& device = CurrentDevice();
  const ModeEntry& mode = device.modes[device.currentMode];
  windowed_ = device.windowed;
  AdjustWindowStyle();

  presentParams_ = PresentParams{};
  presentParams_.windowed = windowed_;
  presentParams_.multisampleType = device.multisampleType;
  presentParams_.autoDepthStencil = useDepthBuffer_;
  presentParams_.depthFormat = useDepthBuffer_ ? mode.depthFormat : 0;
  PictureSize(&presentParams_.backBufferWidth, &presentParams_.backBufferHeight);
  if (windowed_) {
    // A windowed picture takes the desktop's format; the mode's own format counts only in full
    // screen.
    presentParams_.backBufferFormat = adapter.desktopMode.format;
  } else {
    presentParams_.backBufferFormat = mode.format;
    char vsync[kSettingSize] = "";
    ReadSetting("VIDEO", "VSync", vsync);
    presentParams_.vsync = std::strcmp(vsync, "Off") != 0;  // only this exact text turns the wait off
  }

  window_->SetFullscreen(!windowed_, mode.width, mode.height);
  behaviorFlags_ = mode.behavior;
  // The new device stays in a local until creation succeeds, so a failure leaves device_
  // untouched.
  std::unique_ptr<RenderDevice> created;
  Status hr = graphics_->CreateDevice(adapter.ordinal, device.type, *window_, mode.behavior, presentParams_, &created);
  if (!Failed(hr)) {
    device_ = std::move(created);
    if (windowed_) window_->SetWindowRect(windowRect_);
    // A full-screen start shows its window too: a hidden one would leave the player looking at nothing.
    window_->Show();
    caps_ = device_->Caps();
    ReadBackBuffer();
    hr = CreateDeviceResources();
    if (!Failed(hr)) hr = RestoreDeviceResources();
    if (!Failed(hr)) {
      active_ = true;
      return kOk;
    }
    // Either set-up step may have failed or not run at all, so both calls must cope with resources
    // that are not there.
    ReleaseDeviceResources();
    DestroyDeviceResources();
    device_.reset();
  }

  // Only a Hal failure falls back. The retry uses a Ref device, whose own failure skips this
  // block, so the recursion ends after one step.
  if (device.type == DeviceType::Hal) {
    ShowError(hr, ErrorKind::Switching);
    currentAdapter_ = 0;
    AdapterEntry& first = adapters_[0];
    for (uint32_t d = 0; d < first.devices.size(); ++d) {
      if (first.devices[d].type != DeviceType::Ref) continue;
      first.currentDevice = d;
      windowed_ = first.devices[d].windowed;
      return InitDevice();
    }
  }
  return hr;
}

Status AppFrame::ResetDevice() {
  Status hr = ReleaseDeviceResources();
  if (Failed(hr)) return hr;
  hr = device_->Reset(presentParams_);
  if (Failed(hr)) return hr;
  // Must come before the restore, so that resources are rebuilt for the new picture size.
  ReadBackBuffer();
  hr = RestoreDeviceResources();
  if (Failed(hr)) return hr;
  if (!frameMoving_) {
    // Time stands still: let exactly one update run so the scene matches the new device.
    singleStep_ = true;
    // With the timer stopped at 10, base 4 and the clock at 15, the pair moves the base to 9 and
    // the stop time to 15: application time stays 6.
    FrameTimer(TimerStart);
    FrameTimer(TimerStop);
  }
  return kOk;
}

Status AppFrame::RenderStep() {
  switch (device_->TestCooperativeLevel()) {
    case DeviceState::Lost:
      return kOk;
    case DeviceState::CanReset:
      if (windowed_) {
        AdapterEntry& adapter = adapters_[currentAdapter_];
        graphics_->AdapterDisplayMode(adapter.ordinal, &adapter.desktopMode);
        presentParams_.backBufferFormat = adapter.desktopMode.format;
      }
      return ResetDevice();
    case DeviceState::Usable:
      break;
  }

  SystemClock().BeginFrame();
  float elapsed = FrameTimer(TimerGetElapsedTime);
  if (elapsed == 0.0f && frameMoving_) return kOk;

  uint64_t frame = framesRun_++;
  if (observer_) observer_->BeforeFrame(frame);
  if (frameMoving_ || singleStep_) {
    Status hr = UpdateFrame();
    if (Failed(hr)) return hr;
    singleStep_ = false;
  }
  Status hr = RenderFrame();
  if (Failed(hr)) return hr;
  if (observer_) observer_->AfterRender(frame, *device_);
  if (!observer_ || observer_->ShowFrame(frame)) device_->Present();
  if (observer_) observer_->AfterFrame(frame);
  // The frame has had its chance to see every tap since the last one.
  Input().ForgetPresses();
  return kOk;
}

void AppFrame::ReleaseDevice() {
  active_ = false;
  ready_ = false;
  if (device_) {
    // The observer comes first, while the device and its resources still exist.
    if (observer_) observer_->BeforeDeviceRelease(*device_);
    ReleaseDeviceResources();
    DestroyDeviceResources();
    device_.reset();
    graphics_.reset();
  }
  ShutdownScene();
}

}  // namespace trevox
