// A frame over the fake platform that records which hooks ran, for the frame's own tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "frame/app_frame.h"

namespace trevox::testing {

class TestFrame : public AppFrame {
 public:
  // MakePlatform is static because it runs before the object's own members exist. A null graphics
  // is allowed and leaves the frame without a graphics system.
  explicit TestFrame(FakeWindowSystem* windows, FakeGraphics* graphics)
      : AppFrame(MakePlatform(windows, graphics)) {
    windowTitle_ = "Test";
    createWidth_ = 1152;
    createHeight_ = 864;
  }
  static FramePlatform MakePlatform(FakeWindowSystem* windows, FakeGraphics* graphics) {
    FramePlatform p;
    p.windows = windows;
    // The frame owns what it creates; hand it a forwarding copy so the test keeps inspecting the fake.
    p.createGraphics = [graphics]() -> std::unique_ptr<GraphicsSystem> {
      if (!graphics) return nullptr;
      // The lambda keeps the raw pointer, so the fake must outlive the frame; the wrapper can be
      // destroyed without touching it.
      return std::make_unique<Forwarding>(graphics);
    };
    return p;
  }

  Status AcceptDevice(const DeviceCaps& caps, uint32_t flags, uint32_t format) override {
    // Refuses just the combinations with the hardware flag, so a device can still be accepted with
    // other flags.
    if (rejectHardwareVertexProcessing && (flags & behavior::kHardwareVertexProcessing)) return kFail;
    return kOk;
  }
  // The hooks log their name whatever they return, so calls also holds the ones that failed. A
  // test makes InitScene, RestoreDeviceResources or UpdateFrame fail through the result fields.
  Status InitScene() override { return Record("InitScene", initSceneResult); }
  Status CreateDeviceResources() override { return Record("CreateDeviceResources", kOk); }
  Status RestoreDeviceResources() override { return Record("RestoreDeviceResources", restoreResult); }
  Status UpdateFrame() override { return Record("UpdateFrame", updateResult); }
  Status RenderFrame() override { return Record("RenderFrame", kOk); }
  Status ReleaseDeviceResources() override { return Record("ReleaseDeviceResources", kOk); }
  Status DestroyDeviceResources() override { return Record("DestroyDeviceResources", kOk); }
  Status ShutdownScene() override { return Record("ShutdownScene", kOk); }

  int Count(const std::string& hook) const {
    int n = 0;
    for (const auto& c : calls) n += c == hook;
    return n;
  }
  void SetUseDepthBuffer(bool use, uint32_t depthBits, uint32_t stencilBits) {
    useDepthBuffer_ = use;
    minDepthBits_ = depthBits;
    minStencilBits_ = stencilBits;
  }
  // The cast holds because this frame's devices come from FakeGraphics::CreateDevice; with no
  // device it yields null.
  FakeDevice* Fake() const { return static_cast<FakeDevice*>(Device()); }
  FakeWindow* FakeMain() const { return static_cast<FakeWindow*>(MainWindow()); }

  std::vector<std::string> calls;
  bool rejectHardwareVertexProcessing = false;
  Status initSceneResult = kOk, restoreResult = kOk, updateResult = kOk;

 private:
  Status Record(const char* hook, Status result) {
    calls.push_back(hook);
    return result;
  }

  // Passes each call through to the fake, so what CreateDevice records (createdTypes, lastDevice,
  // presents) lands in the object the test holds and outlives the frame's wrapper.
  class Forwarding final : public GraphicsSystem {
   public:
    explicit Forwarding(FakeGraphics* g) : g_(g) {}
    uint32_t AdapterCount() const override { return g_->AdapterCount(); }
    bool AdapterDisplayMode(uint32_t a, DisplayMode* o) const override { return g_->AdapterDisplayMode(a, o); }
    uint32_t AdapterModeCount(uint32_t a) const override { return g_->AdapterModeCount(a); }
    bool EnumAdapterMode(uint32_t a, uint32_t i, DisplayMode* o) const override { return g_->EnumAdapterMode(a, i, o); }
    Status GetDeviceCaps(uint32_t a, DeviceType t, DeviceCaps* o) const override { return g_->GetDeviceCaps(a, t, o); }
    bool CanRenderWindowed(uint32_t a, DeviceType t) const override { return g_->CanRenderWindowed(a, t); }
    bool CheckDeviceType(uint32_t a, DeviceType t, uint32_t d, uint32_t b, bool w) const override {
      return g_->CheckDeviceType(a, t, d, b, w);
    }
    bool CheckDepthFormat(uint32_t a, DeviceType t, uint32_t d, uint32_t z) const override {
      return g_->CheckDepthFormat(a, t, d, z);
    }
    Status CreateDevice(uint32_t a, DeviceType t, Window& w, uint32_t f, const PresentParams& p,
                        std::unique_ptr<RenderDevice>* o) override {
      return g_->CreateDevice(a, t, w, f, p, o);
    }

   private:
    FakeGraphics* g_;
  };
};

// Runs each test in a fresh, empty folder (config.ini and app.log land there).
class ScratchFolder {
 public:
  // The name must differ between tests that may run at the same time, since the folder is wiped
  // first. The working directory belongs to the whole process, so relative paths in the code under
  // test resolve here.
  explicit ScratchFolder(const std::string& name) {
    path_ = std::filesystem::path(TREVOX_TEST_TMP) / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    // Saved before the switch, because the destructor returns to it.
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  // Goes back but deletes nothing; the folder and its files stay on disk for a look after the
  // test.
  ~ScratchFolder() { std::filesystem::current_path(old_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_, old_;
};

}  // namespace trevox::testing
