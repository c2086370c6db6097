// AppFrame: the reusable base of the application — window, device list, rendering device and the frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/device_list.h"
#include "platform/graphics_system.h"
#include "platform/render_device.h"
#include "platform/window.h"

namespace trevox {

// The frame's own failure codes.
namespace frame_error {
constexpr Status kNoDirect3D = static_cast<Status>(0x82000001u);
constexpr Status kNoCompatibleDevices = static_cast<Status>(0x82000003u);
constexpr Status kNoWindowableDevices = static_cast<Status>(0x82000004u);
constexpr Status kNoHardwareDevice = static_cast<Status>(0x82000005u);
constexpr Status kHalNotCompatible = static_cast<Status>(0x82000006u);
constexpr Status kNoWindowedHal = static_cast<Status>(0x82000007u);
constexpr Status kNoDesktopHal = static_cast<Status>(0x82000008u);
constexpr Status kNoHalThisMode = static_cast<Status>(0x82000009u);
constexpr Status kNonZeroRefCount = static_cast<Status>(0x8200000Au);
constexpr Status kMediaNotFound = static_cast<Status>(0x8200000Bu);
constexpr Status kResizeFailed = static_cast<Status>(0x8200000Cu);
}  // namespace frame_error

enum class ErrorKind { Fatal, Switching, Warning };

// The message text ShowError shows for a code, with the suffix of its kind.
std::string ErrorMessageText(Status code, ErrorKind kind);

// What the frame runs on: where windows and boxes come from, and how the graphics system is made.
struct FramePlatform {
  WindowSystem* windows = nullptr;
  std::function<std::unique_ptr<GraphicsSystem>()> createGraphics;  // nullptr result: no graphics system
};

// Told about every frame that actually runs (harness scripts, screenshots, frame limits).
class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  virtual void BeforeFrame(uint64_t frame) {}
  virtual void AfterRender(uint64_t frame, RenderDevice& device) {}  // drawn, not yet presented
  // False keeps the drawn frame off the screen (a replay running several frames per picture shown).
  virtual bool ShowFrame(uint64_t frame) { return true; }
  virtual void AfterFrame(uint64_t frame) {}
  virtual void BeforeDeviceRelease(RenderDevice& device) {}  // the last frame has been presented
};

struct HalReport;  // what enumeration learned about the hardware devices, for the fallback warning

class AppFrame {
 public:
  explicit AppFrame(FramePlatform platform);
  virtual ~AppFrame();
  AppFrame(const AppFrame&) = delete;
  AppFrame& operator=(const AppFrame&) = delete;

  // The hooks and operations, in their fixed slot order.
  virtual void AdjustWindowStyle();
  virtual Status AcceptDevice(const DeviceCaps& caps, uint32_t behaviorFlags, uint32_t displayFormat);
  virtual Status InitScene();
  virtual Status CreateDeviceResources();
  virtual Status RestoreDeviceResources();
  virtual Status UpdateFrame();
  virtual Status RenderFrame();
  virtual Status ReleaseDeviceResources();
  virtual Status DestroyDeviceResources();
  virtual Status ShutdownScene();
  virtual Status Create();
  virtual int Run();
  virtual intptr_t HandleMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
  virtual void SetPaused(bool pause);

  Status EnumerateDevices();
  bool ChooseDepthFormat(uint32_t adapter, DeviceType type, uint32_t displayFormat, uint32_t* depthFormat) const;
  Status InitDevice();
  Status ResetDevice();
  Status RenderStep();
  void ReleaseDevice();
  Status ShowError(Status code, ErrorKind kind);

  // Builds the video mode list of the current device and applies config.ini VIDEO/Mode to it.
  void MatchConfiguredMode();
  const std::vector<std::string>& ModeList() const { return modeList_; }
  // The display's own size as a mode text ("1920 x 1080"); "" before enumeration.
  std::string DisplayModeText() const;

  // Full screen or a window for this run only, whatever config.ini says (nullopt: as config.ini says).
  void SetFullscreenForRun(std::optional<bool> fullscreen) { fullscreenForRun_ = fullscreen; }
  // The window's client area at creation (before Create).
  void SetCreateSize(uint32_t width, uint32_t height) {
    createWidth_ = width;
    createHeight_ = height;
  }
  // Alt+Enter: between window and full screen, remembered as VIDEO/Fullscreen; VIDEO/Mode stays as it is.
  Status ToggleFullscreen();
  // The back buffer of the current choice: the 4:3 picture inside the window's client area, or inside the
  // configured mode (the display's own size when none matched) in full screen.
  void PictureSize(uint32_t* width, uint32_t* height) const;

  const FramePlatform& Platform() const { return platform_; }
  void SetFrameObserver(FrameObserver* observer) { observer_ = observer; }

  bool Windowed() const { return windowed_; }
  bool Active() const { return active_; }
  bool Ready() const { return ready_; }
  bool FrameMoving() const { return frameMoving_; }
  int PauseCount() const { return pauseCount_; }
  RenderDevice* Device() const { return device_.get(); }
  Window* MainWindow() const { return window_.get(); }
  GraphicsSystem* Graphics() const { return graphics_.get(); }
  const std::vector<AdapterEntry>& Adapters() const { return adapters_; }
  std::vector<AdapterEntry>& Adapters() { return adapters_; }
  uint32_t CurrentAdapter() const { return currentAdapter_; }
  const PresentParams& Presentation() const { return presentParams_; }
  PresentParams& Presentation() { return presentParams_; }
  uint32_t BehaviorFlags() const { return behaviorFlags_; }
  const std::string& WindowTitle() const { return windowTitle_; }
  uint32_t BackBufferWidth() const { return backBufferWidth_; }
  uint32_t BackBufferHeight() const { return backBufferHeight_; }
  uint64_t FramesRun() const { return framesRun_; }
  // Lets a caller that made its own graphics system (the stand-alone video setup) hand it to the frame.
  void AdoptGraphics(std::unique_ptr<GraphicsSystem> graphics) { graphics_ = std::move(graphics); }
  void ReleaseGraphics() { graphics_.reset(); }

 protected:
  // Creation settings, set by the derived class's constructor.
  std::string windowTitle_;
  uint32_t createWidth_ = 400, createHeight_ = 300;
  bool useDepthBuffer_ = false;
  uint32_t minDepthBits_ = 16, minStencilBits_ = 0;

  DeviceEntry& CurrentDevice();
  FramePlatform platform_;

 private:
  uint32_t ChooseBehavior(const DeviceCaps& caps, uint32_t displayFormat);
  void EnumerateAdapter(uint32_t adapter, HalReport* report);
  Status ChooseStartDevice(const HalReport& report);
  void ReadBackBuffer();
  void CloseWindowNow();
  void ApplyWindowChoice();
  intptr_t HandleExitSizeMove(Window* window);

  bool windowed_ = true;
  bool active_ = false;
  bool ready_ = false;
  bool frameMoving_ = true;
  bool singleStep_ = false;
  int pauseCount_ = 0;

  std::unique_ptr<GraphicsSystem> graphics_;
  std::unique_ptr<RenderDevice> device_;
  DeviceCaps caps_;
  uint32_t behaviorFlags_ = 0;
  PresentParams presentParams_;
  uint32_t backBufferWidth_ = 0, backBufferHeight_ = 0, backBufferFormat_ = 0;

  std::unique_ptr<Window> window_;
  uint32_t windowStyle_ = 0;
  Rect windowRect_, clientRect_;

  std::vector<AdapterEntry> adapters_;
  uint32_t currentAdapter_ = 0;
  std::vector<std::string> modeList_;
  bool modeMatched_ = false;
  std::optional<bool> fullscreenForRun_;

  FrameObserver* observer_ = nullptr;
  uint64_t framesRun_ = 0;
};

}  // namespace trevox
