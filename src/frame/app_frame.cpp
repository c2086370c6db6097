// AppFrame start-up, message loop, the frame's own message handling and the nestable pause.
#include "frame/app_frame.h"

#include "frame/frame_timer.h"

namespace trevox {

AppFrame::AppFrame(FramePlatform platform) : platform_(std::move(platform)) {}

AppFrame::~AppFrame() {
  // The device draws through the window's context: it goes first, the window last.
  device_.reset();
  graphics_.reset();
  window_.reset();
}

void AppFrame::AdjustWindowStyle() {
  if (!window_) return;
  // windowStyle_ is the style Create read back from the window, so returning from full screen
  // restores the caption and border it had then.
  window_->SetStyle(windowed_ ? windowStyle_ : ws::kPopup | ws::kSysMenu | ws::kVisible);
}

// The default hooks succeed without doing anything, so a derived class overrides just the ones it
// needs. Accepting every device here makes ChooseBehavior settle on its first candidate.
Status AppFrame::AcceptDevice(const DeviceCaps&, uint32_t, uint32_t) { return kOk; }
Status AppFrame::InitScene() { return kOk; }
Status AppFrame::CreateDeviceResources() { return kOk; }
Status AppFrame::RestoreDeviceResources() { return kOk; }
Status AppFrame::UpdateFrame() { return kOk; }
Status AppFrame::RenderFrame() { return kOk; }
Status AppFrame::ReleaseDeviceResources() { return kOk; }
Status AppFrame::DestroyDeviceResources() { return kOk; }
Status AppFrame::ShutdownScene() { return kOk; }

Status AppFrame::Create() {
  graphics_ = platform_.createGraphics ? platform_.createGraphics() : nullptr;
  if (!graphics_) return ShowError(frame_error::kNoDirect3D, ErrorKind::Fatal);

  Status hr = EnumerateDevices();
  if (Failed(hr)) {
    graphics_.reset();
    return ShowError(hr, ErrorKind::Fatal);
  }

  // A window that already exists is kept. Failures later in Create drop the graphics system but
  // leave the window in place.
  if (!window_) {
    WindowDesc desc;
    desc.title = windowTitle_;
    desc.clientWidth = createWidth_;
    desc.clientHeight = createHeight_;
    desc.style = ws::kPopup | ws::kVisible | ws::kCaption | ws::kSysMenu | ws::kThickFrame | ws::kMinimizeBox;
    window_ = platform_.windows ? platform_.windows->CreateMainWindow(desc) : nullptr;
    if (!window_) {
      graphics_.reset();
      return ShowError(kFail, ErrorKind::Fatal);
    }
    window_->SetIcon("Resources/icon.tga");  // missing: the window simply has no icon
  }
  windowStyle_ = window_->Style();
  windowRect_ = window_->WindowRect();
  clientRect_ = window_->ClientRect();

  hr = InitScene();
  if (Failed(hr)) {
    graphics_.reset();
    return ShowError(hr, ErrorKind::Fatal);
  }

  // The mode list belongs to the current device, so this has to come after EnumerateDevices has
  // chosen one.
  MatchConfiguredMode();
  ApplyWindowChoice();

  hr = InitDevice();
  if (Failed(hr)) {
    graphics_.reset();
    return ShowError(hr, ErrorKind::Fatal);
  }

  FrameTimer(TimerStart);
  // Set last, once the device exists, because Run renders only while both active_ and ready_ hold.
  // active_ starts false and is set by a kSize message.
  ready_ = true;
  return kOk;
}

int AppFrame::Run() {
  WindowMessage message;
  window_->PeekMessage(&message, false);
  for (;;) {
    bool got = true;
    if (active_) {
      got = window_->PeekMessage(&message, true);
    } else {
      // An inactive window blocks here until something arrives instead of spinning. got stays
      // true, so the message is dispatched below and may make the frame active again.
      window_->WaitMessage(&message);
    }
    if (got) {
      if (message.message == wm::kQuit) return static_cast<int>(message.wParam);
      HandleMessage(window_.get(), message.message, message.wParam, message.lParam);
    } else if (active_ && ready_) {
      // A failed frame ends the game quietly through the usual close path.
      if (Failed(RenderStep())) CloseWindowNow();
    }
  }
}

// Goes through the virtual HandleMessage, so a derived class that overrides it also sees this
// close.
void AppFrame::CloseWindowNow() { HandleMessage(window_.get(), wm::kClose, 0, 0); }

intptr_t AppFrame::HandleExitSizeMove(Window* window) {
  // Undoes the TimerStop of kEnterSizeMove. It comes before the early returns; otherwise a plain
  // move, which leaves the size unchanged, would keep the timer stopped.
  if (frameMoving_) FrameTimer(TimerStart);
  if (!active_ || !windowed_ || !window) return 0;
  Rect oldClient = clientRect_;
  windowRect_ = window->WindowRect();
  clientRect_ = window->ClientRect();
  if (oldClient.Width() == clientRect_.Width() && oldClient.Height() == clientRect_.Height()) return 0;
  // Holds rendering off while the back buffer is resized. If the reset fails, ready_ stays false
  // and Run draws no further frames.
  ready_ = false;
  PictureSize(&presentParams_.backBufferWidth, &presentParams_.backBufferHeight);
  if (device_ && Failed(ResetDevice())) {
    ShowError(frame_error::kResizeFailed, ErrorKind::Fatal);
    return 0;
  }
  ready_ = true;
  return 0;
}

intptr_t AppFrame::HandleMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case wm::kSize:
      active_ = !(wParam == wm::kSizeMinimized || wParam == wm::kSizeMaxHide);
      return 0;
    case wm::kPaint:
      // While ready_ is false Run does not render, so a repaint of the window presents the
      // device's picture again.
      if (device_ && !ready_ && windowed_) device_->Present();
      return 0;
    case wm::kSysKeyDown:
      if (wParam == static_cast<uintptr_t>(0x0D)) ToggleFullscreen();  // Alt+Enter
      return 0;
    case wm::kClose:
    case wm::kEndSession:  // the system ends the program the same way the player does
      // The device goes before the window because it draws through the window's context. The quit
      // message posted afterwards is what ends Run.
      ReleaseDevice();
      if (window) {
        window->Destroy();
        window->PostQuit(0);
      }
      return 0;
    case wm::kSysCommand: {
      // The system uses the low four bits of a system command internally, so they are masked off
      // before comparing.
      uintptr_t command = wParam & 0xFFF0u;
      bool swallowed = command == wm::kScSize || command == wm::kScMove || command == wm::kScMaximize ||
                       command == wm::kScKeyMenu || command == wm::kScMonitorPower;
      // Sizing, moving, maximizing, the key menu and monitor power-off are swallowed in full
      // screen only; in a window they return 0 like any other command.
      return (swallowed && !windowed_) ? 1 : 0;
    }
    case wm::kNcHitTest:
      return windowed_ ? 0 : 1;
    case wm::kEnterMenuLoop:
      SetPaused(true);
      return 0;
    case wm::kExitMenuLoop:
      SetPaused(false);
      return 0;
    case wm::kPowerBroadcast:
      return (wParam == wm::kPbtQuerySuspend || wParam == wm::kPbtResumeSuspend) ? 1 : 0;
    case wm::kEnterSizeMove:
      if (frameMoving_) FrameTimer(TimerStop);
      return 0;
    case wm::kExitSizeMove:
      return HandleExitSizeMove(window);
    default:
      return 0;
  }
}

// Pauses nest, and each one needs its matching resume: pause, pause, resume, resume counts 1, 2,
// 1, 0. The timer stops on the first and restarts on the last, and ready_ returns only at 0. One
// resume too many gives -1, which also leaves ready_ false.
void AppFrame::SetPaused(bool pause) {
  pauseCount_ += pause ? 1 : -1;
  ready_ = pauseCount_ == 0;
  if (pause && pauseCount_ == 1 && frameMoving_) FrameTimer(TimerStop);
  if (pauseCount_ == 0 && frameMoving_) FrameTimer(TimerStart);
}

}  // namespace trevox
