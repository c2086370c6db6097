// Building the device list: which adapters, device types and display modes the game can start with.
#include <algorithm>

#include "frame/app_frame.h"

namespace trevox {

// What enumeration saw of the hardware devices; picks the warning when the start falls back to the reference device.
struct HalReport {
  // These flags gather over all adapters and only ever turn true, so one suitable hardware device
  // anywhere is enough to set them. ChooseStartDevice tests them in this order.
  bool halExists = false;
  bool halHasModes = false;
  bool halCanWindow = false;
  bool halDesktopFormat = false;
};

namespace {

struct ModeKey {
  uint32_t width, height, format;
};

// Modes of at least 640 x 400, one per size and format, sorted by format (higher first), width, height.
std::vector<ModeKey> CollectModes(const GraphicsSystem& graphics, uint32_t adapter, uint32_t desktopFormat,
                                  std::vector<uint32_t>* formats) {
  std::vector<ModeKey> modes;
  // The desktop format is always entry 0, even when no listed mode uses it, because
  // EnumerateAdapter must test it to decide on windowed use.
  formats->assign(1, desktopFormat);
  uint32_t count = graphics.AdapterModeCount(adapter);
  for (uint32_t i = 0; i < count; ++i) {
    DisplayMode mode;
    if (!graphics.EnumAdapterMode(adapter, i, &mode)) continue;
    if (mode.width < 640 || mode.height < 400) continue;
    bool known = std::any_of(modes.begin(), modes.end(), [&](const ModeKey& m) {
      return m.width == mode.width && m.height == mode.height && m.format == mode.format;
    });
    if (!known) modes.push_back({mode.width, mode.height, mode.format});
    if (std::find(formats->begin(), formats->end(), mode.format) == formats->end()) formats->push_back(mode.format);
  }
  // The order matters to ChooseCurrentMode, whose fallback is index 0: the narrowest mode of the
  // highest format value. Within one format 640 x 480 comes before 800 x 600.
  std::stable_sort(modes.begin(), modes.end(), [](const ModeKey& a, const ModeKey& b) {
    if (a.format != b.format) return a.format > b.format;
    if (a.width != b.width) return a.width < b.width;
    return a.height < b.height;
  });
  return modes;
}

// Prefers 640 x 480 in a sixteen-bit format, then the last 640 x 480 of any format, then index 0.
// An empty list also gives 0, but EnumerateAdapter does not keep a device without modes.
uint32_t ChooseCurrentMode(const std::vector<ModeEntry>& modes) {
  int last640 = -1;
  for (size_t i = 0; i < modes.size(); ++i) {
    if (modes[i].width != 640 || modes[i].height != 480) continue;
    if (IsSixteenBitFormat(modes[i].format)) return static_cast<uint32_t>(i);
    last640 = static_cast<int>(i);
  }
  return last640 >= 0 ? static_cast<uint32_t>(last640) : 0;
}

}  // namespace

bool AppFrame::ChooseDepthFormat(uint32_t adapter, DeviceType type, uint32_t displayFormat,
                                 uint32_t* depthFormat) const {
  struct Candidate {
    uint32_t format, maxDepth, maxStencil;
  };
  // Tried in this order; the first that meets both minimums and that the graphics system supports
  // wins. With 16 depth bits and no stencil, D16 comes first and D15S1 is passed over; asking for
  // 8 stencil bits leaves only D24S8.
  static constexpr Candidate kCandidates[] = {
      {format::kD16, 16, 0},   {format::kD15S1, 15, 1},   {format::kD24X8, 24, 0},
      {format::kD24S8, 24, 8}, {format::kD24X4S4, 24, 4}, {format::kD32, 32, 0},
  };
  for (const Candidate& c : kCandidates) {
    if (minDepthBits_ > c.maxDepth || minStencilBits_ > c.maxStencil) continue;
    if (graphics_->CheckDepthFormat(adapter, type, displayFormat, c.format)) {
      *depthFormat = c.format;
      return true;
    }
  }
  return false;
}

// The first vertex processing the application accepts; 0 when it accepts none.
uint32_t AppFrame::ChooseBehavior(const DeviceCaps& caps, uint32_t displayFormat) {
  // Candidates run from pure hardware processing down to software, which is offered for every
  // device. The hardware and mixed ones need transform and light support in the caps.
  std::vector<uint32_t> order;
  if (caps.hardwareTransformAndLight) {
    if (caps.pureDevice) order.push_back(behavior::kHardwareVertexProcessing | behavior::kPureDevice);
    order.push_back(behavior::kHardwareVertexProcessing);
    order.push_back(behavior::kMixedVertexProcessing);
  }
  order.push_back(behavior::kSoftwareVertexProcessing);
  for (uint32_t flags : order) {
    if (!Failed(AcceptDevice(caps, flags, displayFormat))) return flags;
  }
  return 0;
}

void AppFrame::EnumerateAdapter(uint32_t adapter, HalReport* report) {
  AdapterEntry entry;
  // The ordinal is the graphics system's own number and can differ from the index in adapters_: if
  // adapter 0 is skipped, adapter 1 is stored at index 0.
  entry.ordinal = adapter;
  if (!graphics_->AdapterDisplayMode(adapter, &entry.desktopMode)) return;
  std::vector<uint32_t> formats;
  std::vector<ModeKey> modes = CollectModes(*graphics_, adapter, entry.desktopMode.format, &formats);

  // Hal goes first so that it precedes Ref in entry.devices, which makes ChooseStartDevice meet
  // the hardware device of an adapter first.
  for (DeviceType type : {DeviceType::Hal, DeviceType::Ref}) {
    DeviceEntry device;
    device.type = type;
    if (Failed(graphics_->GetDeviceCaps(adapter, type, &device.caps))) continue;
    if (type == DeviceType::Hal) report->halExists = true;

    // Both run parallel to formats: behaviors[f] and depths[f] belong to formats[f]. A behavior of
    // 0 marks a format the device cannot use.
    std::vector<uint32_t> behaviors(formats.size(), 0), depths(formats.size(), 0);
    bool desktopAccepted = false;
    for (size_t f = 0; f < formats.size(); ++f) {
      if (!graphics_->CheckDeviceType(adapter, type, formats[f], formats[f], false)) continue;
      uint32_t flags = ChooseBehavior(device.caps, formats[f]);
      if (flags == 0) continue;
      if (useDepthBuffer_ && !ChooseDepthFormat(adapter, type, formats[f], &depths[f])) continue;
      // Stored only after the depth check, so a nonzero value means that the format passed every
      // test.
      behaviors[f] = flags;
      if (formats[f] == entry.desktopMode.format) desktopAccepted = true;
    }
    for (const ModeKey& mode : modes) {
      // The search always succeeds, since CollectModes adds the format of every mode it keeps to
      // formats.
      size_t f = std::find(formats.begin(), formats.end(), mode.format) - formats.begin();
      // Once the limit is reached the remaining modes are dropped; given the sort order, those are
      // the ones with the lowest format values.
      if (behaviors[f] == 0 || device.modes.size() >= kMaxModesPerDevice) continue;
      device.modes.push_back({mode.width, mode.height, mode.format, behaviors[f], depths[f]});
    }
    device.currentMode = ChooseCurrentMode(device.modes);
    bool canRenderWindowed = graphics_->CanRenderWindowed(adapter, type);
    // A window shares the desktop's format, so windowed use needs that format accepted as well as
    // the device's own ability to render in a window.
    if (desktopAccepted && canRenderWindowed) device.canWindow = device.windowed = true;
    if (type == DeviceType::Hal) {
      report->halHasModes = report->halHasModes || !device.modes.empty();
      report->halCanWindow = report->halCanWindow || canRenderWindowed;
      report->halDesktopFormat = report->halDesktopFormat || desktopAccepted;
    }
    // A device without a usable full-screen mode is left out even if it could run in a window.
    if (!device.modes.empty() && entry.devices.size() < kMaxDevicesPerAdapter) entry.devices.push_back(device);
  }
  if (!entry.devices.empty()) adapters_.push_back(std::move(entry));
}

Status AppFrame::ChooseStartDevice(const HalReport& report) {
  // The first windowed device wins, adapter by adapter, so a reference device on the first adapter
  // is taken ahead of a hardware device on the second.
  for (uint32_t a = 0; a < adapters_.size(); ++a) {
    for (uint32_t d = 0; d < adapters_[a].devices.size(); ++d) {
      if (!adapters_[a].devices[d].windowed) continue;
      currentAdapter_ = a;
      adapters_[a].currentDevice = d;
      windowed_ = true;
      if (adapters_[a].devices[d].type == DeviceType::Ref) {
        // The first missing requirement names the reason. Hardware that exists and has modes but
        // cannot render in a window gives kNoWindowedHal, whatever the desktop format flag says.
        Status why = !report.halExists          ? frame_error::kNoHardwareDevice
                     : !report.halHasModes      ? frame_error::kHalNotCompatible
                     : !report.halCanWindow     ? frame_error::kNoWindowedHal
                     : !report.halDesktopFormat ? frame_error::kNoDesktopHal
                                                : frame_error::kNoHalThisMode;
        ShowError(why, ErrorKind::Switching);
      }
      return kOk;
    }
  }
  return frame_error::kNoWindowableDevices;
}

Status AppFrame::EnumerateDevices() {
  // Cleared first, so enumerating again replaces the list instead of appending to it.
  adapters_.clear();
  HalReport report;
  uint32_t count = graphics_->AdapterCount();
  // The limit counts the adapters kept, not those examined, so a skipped adapter takes up no
  // place.
  for (uint32_t a = 0; a < count && adapters_.size() < kMaxAdapters; ++a) EnumerateAdapter(a, &report);
  if (adapters_.empty()) return frame_error::kNoCompatibleDevices;
  return ChooseStartDevice(report);
}

}  // namespace trevox
