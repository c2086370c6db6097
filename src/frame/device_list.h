// The device list the frame builds at start-up: adapters, their devices and the display modes each accepts.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics_system.h"

namespace trevox {

constexpr size_t kMaxAdapters = 10;
constexpr size_t kMaxDevicesPerAdapter = 5;
constexpr size_t kMaxModesPerDevice = 150;

struct ModeEntry {
  uint32_t width = 0, height = 0;
  uint32_t format = format::kUnknown;
  uint32_t behavior = 0;  // vertex processing flags for device creation
  uint32_t depthFormat = format::kUnknown;
};

struct DeviceEntry {
  DeviceType type = DeviceType::Hal;
  DeviceCaps caps;
  bool canWindow = false;
  uint32_t currentMode = 0;
  bool windowed = false;
  uint32_t multisampleType = 0;
  std::vector<ModeEntry> modes;  // at most kMaxModesPerDevice
};

struct AdapterEntry {
  uint32_t ordinal = 0;  // the graphics system's number of the adapter
  DisplayMode desktopMode;
  uint32_t currentDevice = 0;
  std::vector<DeviceEntry> devices;  // at most kMaxDevicesPerAdapter
};

inline bool IsSixteenBitFormat(uint32_t f) {
  return f == format::kR5G6B5 || f == format::kX1R5G5B5 || f == format::kA1R5G5B5;
}

}  // namespace trevox
