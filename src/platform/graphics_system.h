// The graphics system behind the frame: display adapters, their modes and formats, and device creation.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/render_device.h"

namespace trevox {

class Window;

// Pixel and depth formats by their Direct3D numbers, which the device list and the video setup compare.
namespace format {
constexpr uint32_t kUnknown = 0, kR8G8B8 = 20, kA8R8G8B8 = 21, kX8R8G8B8 = 22, kR5G6B5 = 23, kX1R5G5B5 = 24,
                   kA1R5G5B5 = 25;
constexpr uint32_t kD16 = 80, kD15S1 = 73, kD24X8 = 77, kD24S8 = 75, kD24X4S4 = 79, kD32 = 71;
}  // namespace format

// Vertex processing choices for device creation (the Direct3D flag values).
namespace behavior {
constexpr uint32_t kPureDevice = 0x10, kSoftwareVertexProcessing = 0x20, kHardwareVertexProcessing = 0x40,
                   kMixedVertexProcessing = 0x80;
}  // namespace behavior

enum class DeviceType : uint32_t { Hal = 1, Ref = 2 };

struct DisplayMode {
  uint32_t width = 0, height = 0, refreshRate = 0, format = format::kUnknown;
};

class GraphicsSystem {
 public:
  virtual ~GraphicsSystem() = default;
  virtual uint32_t AdapterCount() const = 0;
  virtual bool AdapterDisplayMode(uint32_t adapter, DisplayMode* out) const = 0;
  virtual uint32_t AdapterModeCount(uint32_t adapter) const = 0;
  virtual bool EnumAdapterMode(uint32_t adapter, uint32_t index, DisplayMode* out) const = 0;

  // Failed status when the device type does not exist on the adapter.
  virtual Status GetDeviceCaps(uint32_t adapter, DeviceType type, DeviceCaps* out) const = 0;
  // Whether the device can draw into a window at all (whatever the desktop format).
  virtual bool CanRenderWindowed(uint32_t adapter, DeviceType type) const = 0;
  virtual bool CheckDeviceType(uint32_t adapter, DeviceType type, uint32_t displayFormat, uint32_t backBufferFormat,
                               bool windowed) const = 0;
  // The depth format is available with this display format and matches it as render target.
  virtual bool CheckDepthFormat(uint32_t adapter, DeviceType type, uint32_t displayFormat,
                                uint32_t depthFormat) const = 0;

  virtual Status CreateDevice(uint32_t adapter, DeviceType type, Window& window, uint32_t behaviorFlags,
                              const PresentParams& params, std::unique_ptr<RenderDevice>* out) = 0;
};

}  // namespace trevox
