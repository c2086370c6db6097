// Fake window, graphics system and rendering device for driving the frame and the application without SDL or GL.
#pragma once

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics_system.h"
#include "platform/render_device.h"
#include "platform/window.h"

namespace trevox::testing {

// Records what it is told and answers from public fields, so a test sets a result before a call
// and reads the counters after it. Nothing is drawn.
class FakeDevice final : public RenderDevice {
 public:
  explicit FakeDevice(const PresentParams& params) : params_(params) {}
  DeviceCaps Caps() const override { return caps; }
  DeviceState TestCooperativeLevel() override { return state; }
  // Counts attempts, not successes. A failing resetResult returns before params_ and state change,
  // so a lost device stays lost and Presentation() keeps the old parameters; a successful reset
  // also makes the device usable again.
  Status Reset(const PresentParams& params) override {
    ++resets;
    if (Failed(resetResult)) return resetResult;
    params_ = params;
    state = DeviceState::Usable;
    return kOk;
  }
  const PresentParams& Presentation() const override { return params_; }
  // Keeps just the colour, whichever flags are passed; ReadPixels later returns it.
  Status Clear(bool, bool, bool, Color color, float, uint32_t) override {
    ++clears;
    clearColor = color;
    return kOk;
  }
  // A scene is counted even when beginResult makes the call fail.
  Status BeginScene() override {
    ++scenes;
    return beginResult;
  }
  Status EndScene() override { return kOk; }
  Status Present() override {
    ++presents;
    if (presentSink) ++*presentSink;
    return kOk;
  }
  Status SetTransform(TransformType type, const Matrix& m) override {
    transforms[static_cast<int>(type)] = m;
    return kOk;
  }
  // A transform that was never set reads as a default Matrix and not as an error.
  Status GetTransform(TransformType type, Matrix* out) const override {
    auto it = transforms.find(static_cast<int>(type));
    *out = it == transforms.end() ? Matrix{} : it->second;
    return kOk;
  }
  Status SetRenderState(RenderState s, uint32_t v) override {
    renderStates[static_cast<int>(s)] = v;
    return kOk;
  }
  // An unset state reads as 0, the same as one set to 0; look in renderStates to tell the two
  // apart.
  uint32_t GetRenderState(RenderState s) const override {
    auto it = renderStates.find(static_cast<int>(s));
    return it == renderStates.end() ? 0 : it->second;
  }
  Status SetTextureStageState(uint32_t stage, TextureStageState s, uint32_t v) override {
    // Stage and state share one map key: state 5 of stage 1 is stored under 105. Keys stay
    // distinct as long as state values are below 100.
    stageStates[stage * 100 + static_cast<int>(s)] = v;
    return kOk;
  }
  uint32_t GetTextureStageState(uint32_t stage, TextureStageState s) const override {
    auto it = stageStates.find(stage * 100 + static_cast<int>(s));
    return it == stageStates.end() ? 0 : it->second;
  }
  Status SetLight(uint32_t, const Light&) override { return kOk; }
  Status LightEnable(uint32_t, bool) override { return kOk; }
  Status SetMaterial(const Material&) override { return kOk; }
  Status GetMaterial(Material* out) const override {
    *out = Material{};
    return kOk;
  }
  // Fails without touching the out pointer, so code under test has to run without textures;
  // GetTexture likewise returns null whatever was set.
  Status CreateTexture(uint32_t, uint32_t, uint32_t, std::unique_ptr<Texture>*) override { return kFail; }
  Status SetTexture(uint32_t, Texture*) override { return kOk; }
  Texture* GetTexture(uint32_t) const override { return nullptr; }
  Status SetVertexLayout(VertexLayout) override { return kOk; }
  Status DrawTriangles(uint32_t, const void*, uint32_t) override { return kOk; }
  Status DrawIndexedTriangles(uint32_t, uint32_t, const uint16_t*, const void*, uint32_t) override { return kOk; }
  Status BeginStateBlock() override { return kOk; }
  Status EndStateBlock(StateBlockId* out) override {
    *out = 1;
    return kOk;
  }
  Status CaptureStateBlock(StateBlockId) override { return kOk; }
  Status ApplyStateBlock(StateBlockId) override { return kOk; }
  Status DeleteStateBlock(StateBlockId) override { return kOk; }
  // The picture is one flat colour, the last clear's, at back buffer size: 1152 x 864 gives 995328
  // pixels.
  Status ReadPixels(std::vector<uint32_t>* out, uint32_t* w, uint32_t* h) override {
    *w = params_.backBufferWidth;
    *h = params_.backBufferHeight;
    out->assign(static_cast<size_t>(*w) * *h, clearColor);
    return kOk;
  }
  uint32_t DrawCallsThisFrame() const override { return 0; }

  DeviceCaps caps;
  int* presentSink = nullptr;  // outlives the device: counts presents for whoever created it
  DeviceState state = DeviceState::Usable;
  Status resetResult = kOk;
  Status beginResult = kOk;
  int resets = 0, clears = 0, scenes = 0, presents = 0;
  Color clearColor = 0xDEADBEEF;
  std::map<int, Matrix> transforms;
  std::map<int, uint32_t> renderStates;
  std::map<int, uint32_t> stageStates;

 private:
  PresentParams params_;
};

class FakeWindow final : public Window {
 public:
  // An empty queue returns false and leaves out untouched. Without remove the message stays at the
  // front and the next call sees it again.
  bool PeekMessage(WindowMessage* out, bool remove) override {
    if (queue.empty()) return false;
    *out = queue.front();
    if (remove) queue.pop_front();
    return true;
  }
  // Returns at once even on an empty queue, where it makes up a quit, so a message loop under test
  // ends instead of hanging.
  void WaitMessage(WindowMessage* out) override {
    if (queue.empty()) {
      *out = {wm::kQuit, 99, 0};  // a test that waits on an empty queue ends with a recognisable code
      return;
    }
    *out = queue.front();
    queue.pop_front();
  }
  void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    queue.push_back({message, wParam, lParam});
  }
  Rect ClientRect() const override { return {0, 0, clientWidth, clientHeight}; }
  // The frame adds 8 to the width and 30 to the height, from an offset of 10: a 1152 x 864 client
  // area gives 10, 10, 1170, 904.
  Rect WindowRect() const override { return {10, 10, 10 + clientWidth + 8, 10 + clientHeight + 30}; }
  void SetWindowRect(const Rect&) override {}
  void Show() override { shown = true; }
  // The counter behind destroySink goes up just for the first call, while destroyed counts repeats
  // too, so exists must be tested before it is cleared. The object itself stays valid until its
  // owner drops it.
  void Destroy() override {
    if (exists && destroySink) ++*destroySink;
    exists = false;
    ++destroyed;
  }
  bool Exists() const override { return exists; }
  // Records the flag and reports success; the client size does not follow the requested one.
  bool SetFullscreen(bool f, uint32_t, uint32_t) override {
    fullscreen = f;
    return true;
  }
  void SetPictureSize(uint32_t w, uint32_t h) override {
    pictureWidth = w;
    pictureHeight = h;
  }
  uint32_t Style() const override { return style; }
  void SetStyle(uint32_t s) override { style = s; }
  bool SetCursorImage(const std::string&) override { return false; }
  bool SetIcon(const std::string&) override { return false; }

  std::deque<WindowMessage> queue;
  int clientWidth = 1152, clientHeight = 864;
  bool shown = false, exists = true, fullscreen = false;
  uint32_t pictureWidth = 0, pictureHeight = 0;
  int destroyed = 0;
  int* destroySink = nullptr;  // outlives the window
  uint32_t style = 0;
};

struct ShownBox {
  std::string title, text;
  MessageBoxKind kind;
};

class FakeWindowSystem final : public WindowSystem {
 public:
  // A new window takes over the messages a test put in nextQueue, so they have to be queued before
  // the code under test creates the window.
  std::unique_ptr<Window> CreateMainWindow(const WindowDesc& desc) override {
    created = desc;
    auto window = std::make_unique<FakeWindow>();
    window->clientWidth = static_cast<int>(desc.clientWidth);
    window->clientHeight = static_cast<int>(desc.clientHeight);
    window->style = desc.style;
    window->queue.swap(nextQueue);
    // Points into this object, so the window system has to outlive the windows it hands out.
    window->destroySink = &windowsDestroyed;
    nextQueue.clear();
    lastWindow = window.get();
    ++windowsCreated;
    return window;
  }
  void ShowMessageBox(const std::string& title, const std::string& text, MessageBoxKind kind) override {
    boxes.push_back({title, text, kind});
  }
  WindowDesc created;
  FakeWindow* lastWindow = nullptr;  // may be gone once its owner ended it
  int windowsCreated = 0;
  int windowsDestroyed = 0;
  std::deque<WindowMessage> nextQueue;  // handed to the next window created
  std::vector<ShownBox> boxes;
};

// A device type on an adapter as the fake graphics system describes it.
struct FakeDeviceType {
  // False makes GetDeviceCaps answer kInvalidCall, which is how a missing device type shows up.
  bool exists = true;
  DeviceCaps caps;
  bool canRenderWindowed = true;
  std::vector<uint32_t> formats;  // formats the device can use; empty: all
  Status createResult = kOk;
};

struct FakeAdapter {
  DisplayMode desktop{1152, 864, 60, format::kX8R8G8B8};
  std::vector<DisplayMode> modes;
  FakeDeviceType hal, ref;
};

// Answers queries from the adapters list. Adapter and mode indices are not checked, so callers
// must stay below AdapterCount and AdapterModeCount.
class FakeGraphics final : public GraphicsSystem {
 public:
  uint32_t AdapterCount() const override { return static_cast<uint32_t>(adapters.size()); }
  bool AdapterDisplayMode(uint32_t a, DisplayMode* out) const override {
    *out = adapters[a].desktop;
    return true;
  }
  uint32_t AdapterModeCount(uint32_t a) const override { return static_cast<uint32_t>(adapters[a].modes.size()); }
  bool EnumAdapterMode(uint32_t a, uint32_t i, DisplayMode* out) const override {
    *out = adapters[a].modes[i];
    return true;
  }
  Status GetDeviceCaps(uint32_t a, DeviceType t, DeviceCaps* out) const override {
    const FakeDeviceType& d = Type(a, t);
    if (!d.exists) return kInvalidCall;
    *out = d.caps;
    return kOk;
  }
  bool CanRenderWindowed(uint32_t a, DeviceType t) const override { return Type(a, t).canRenderWindowed; }
  // Just the display format is looked up; the other format and the last flag play no part. An
  // empty list accepts anything, while a list holding kR5G6B5 alone would refuse kX8R8G8B8.
  bool CheckDeviceType(uint32_t a, DeviceType t, uint32_t display, uint32_t, bool) const override {
    const auto& f = Type(a, t).formats;
    return f.empty() || std::find(f.begin(), f.end(), display) != f.end();
  }
  bool CheckDepthFormat(uint32_t, DeviceType, uint32_t, uint32_t depth) const override {
    return std::find(depthFormats.begin(), depthFormats.end(), depth) != depthFormats.end();
  }
  Status CreateDevice(uint32_t a, DeviceType t, Window&, uint32_t flags, const PresentParams& params,
                      std::unique_ptr<RenderDevice>* out) override {
    // Logged before the result is known, so a failed Hal attempt followed by a Ref one leaves both
    // in createdTypes, in order.
    createdTypes.push_back(t);
    createdFlags.push_back(flags);
    Status result = Type(a, t).createResult;
    if (Failed(result)) return result;
    auto device = std::make_unique<FakeDevice>(params);
    // The count lives here and not in the device, so a test can still read it after the device is
    // gone.
    device->presentSink = &presents;
    lastDevice = device.get();
    *out = std::move(device);
    return kOk;
  }
  const FakeDeviceType& Type(uint32_t a, DeviceType t) const {
    return t == DeviceType::Hal ? adapters[a].hal : adapters[a].ref;
  }

  std::vector<FakeAdapter> adapters;
  std::vector<uint32_t> depthFormats{format::kD16, format::kD24S8};
  std::vector<DeviceType> createdTypes;
  std::vector<uint32_t> createdFlags;
  FakeDevice* lastDevice = nullptr;  // may be gone: read it only while its owner keeps it
  int presents = 0;                  // by every device this system created
};

// One adapter with a desktop of 1152 x 864 X8R8G8B8 and a few classic modes in two formats.
inline FakeAdapter StandardAdapter() {
  FakeAdapter a;
  // The 16-bit modes come before the 32-bit ones: four sizes in two formats make eight modes, and
  // the last equals the desktop.
  for (uint32_t f : {format::kR5G6B5, format::kX8R8G8B8}) {
    // The first pair names its type so that the plain braces after it can be deduced.
    for (auto [w, h] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}, {1152u, 864u}}) {
      a.modes.push_back({w, h, 60, f});
    }
  }
  return a;
}

}  // namespace trevox::testing
