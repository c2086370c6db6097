// The device list: which mode is current, which device the frame starts on, and the failure codes.
#include <gtest/gtest.h>

#include "test_frame.h"

namespace trevox {
namespace {

using testing::FakeAdapter;
using testing::FakeGraphics;
using testing::FakeWindowSystem;
using testing::TestFrame;

// One list of adapter modes and the mode that must be current after enumeration. The refresh rate
// in `expected` is 0 because only width, height and format are compared.
struct CurrentModeCase {
  const char* name;
  std::vector<DisplayMode> modes;
  DisplayMode expected;
};

class CurrentModeTest : public ::testing::TestWithParam<CurrentModeCase> {};

TEST_P(CurrentModeTest, PicksTheDocumentedMode) {
  FakeGraphics graphics;
  FakeAdapter adapter;
  adapter.modes = GetParam().modes;
  graphics.adapters.push_back(adapter);
  FakeWindowSystem windows;
  TestFrame frame(&windows, &graphics);
  // The frame takes ownership of a copy, made after the adapters were filled in; later changes to
  // `graphics` would not reach it.
  frame.AdoptGraphics(std::make_unique<FakeGraphics>(graphics));
  ASSERT_EQ(frame.EnumerateDevices(), kOk);
  const DeviceEntry& device = frame.Adapters()[0].devices[0];
  const ModeEntry& mode = device.modes[device.currentMode];
  EXPECT_EQ(mode.width, GetParam().expected.width);
  EXPECT_EQ(mode.height, GetParam().expected.height);
  EXPECT_EQ(mode.format, GetParam().expected.format);
}

// The cases cover three choices made on the sorted list: the first 16-bit 640 x 480 mode, else the
// last 640 x 480 mode, else the first mode of all. In "firstWithout640" the adapter lists 1024 x
// 768 first, but sorting by width puts 800 x 600 ahead of it. In "smallModesDropped" the 320 x 240
// and 640 x 350 modes are left out although they are 16-bit, so 1024 x 768 remains.
INSTANTIATE_TEST_SUITE_P(
    Rules, CurrentModeTest,
    ::testing::Values(
        CurrentModeCase{"first16Bit640",
                        {{640, 480, 60, format::kX8R8G8B8}, {640, 480, 60, format::kX1R5G5B5},
                         {640, 480, 60, format::kR5G6B5}, {800, 600, 60, format::kR5G6B5}},
                        {640, 480, 0, format::kX1R5G5B5}},  // sorted higher format first: X1R5G5B5 (24) before 23
        CurrentModeCase{"last640WithoutSixteenBit",
                        {{640, 480, 60, format::kX8R8G8B8}, {640, 480, 60, format::kA8R8G8B8},
                         {800, 600, 60, format::kX8R8G8B8}},
                        {640, 480, 0, format::kA8R8G8B8}},  // A8R8G8B8 (21) sorts after X8R8G8B8 (22)
        CurrentModeCase{"firstWithout640",
                        {{1024, 768, 60, format::kX8R8G8B8}, {800, 600, 60, format::kX8R8G8B8}},
                        {800, 600, 0, format::kX8R8G8B8}},
        CurrentModeCase{"smallModesDropped",
                        {{320, 240, 60, format::kR5G6B5}, {640, 350, 60, format::kR5G6B5},
                         {1024, 768, 75, format::kX8R8G8B8}, {1024, 768, 60, format::kX8R8G8B8}},
                        {1024, 768, 0, format::kX8R8G8B8}}),
    [](const auto& info) { return std::string(info.param.name); });

class EnumerationTest : public ::testing::Test {
 protected:
  // Copies graphics_ anew on each call, so a test first sets up the adapters and then calls this.
  // It may change them and call again: the new list replaces the old one.
  Status Enumerate() {
    frame_.AdoptGraphics(std::make_unique<FakeGraphics>(graphics_));
    return frame_.EnumerateDevices();
  }
  FakeGraphics graphics_;
  FakeWindowSystem windows_;
  TestFrame frame_{&windows_, &graphics_};
};

TEST_F(EnumerationTest, ModesAreUniqueAndSortedByFormatWidthHeight) {
  FakeAdapter a;
  // The two 800 x 600 modes differ only in refresh rate and count as one, so six modes become
  // five.
  a.modes = {{800, 600, 60, format::kR5G6B5},   {640, 480, 60, format::kX8R8G8B8}, {800, 600, 85, format::kR5G6B5},
             {640, 480, 60, format::kR5G6B5},   {800, 480, 60, format::kR5G6B5},   {800, 400, 60, format::kR5G6B5}};
  graphics_.adapters = {a};
  ASSERT_EQ(Enumerate(), kOk);
  std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> got;
  for (const ModeEntry& m : frame_.Adapters()[0].devices[0].modes) got.emplace_back(m.format, m.width, m.height);
  std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> want{{format::kR5G6B5, 640, 480},
                                                             {format::kR5G6B5, 800, 400},
                                                             {format::kR5G6B5, 800, 480},
                                                             {format::kR5G6B5, 800, 600},
                                                             {format::kX8R8G8B8, 640, 480}};
  // Formats go from the higher number to the lower, then width and height rise. R5G6B5 (23)
  // therefore comes before X8R8G8B8 (22), and 800 x 400 before 800 x 480.
  std::sort(want.begin(), want.end(), [](auto& x, auto& y) {
    if (std::get<0>(x) != std::get<0>(y)) return std::get<0>(x) > std::get<0>(y);
    return std::make_pair(std::get<1>(x), std::get<2>(x)) < std::make_pair(std::get<1>(y), std::get<2>(y));
  });
  EXPECT_EQ(got, want);
}

TEST_F(EnumerationTest, NoAdapterWithDevicesFailsWithNoCompatibleDevices) {
  FakeAdapter a = testing::StandardAdapter();
  // An adapter without devices and, below, no adapter at all must give the same code.
  a.hal.exists = a.ref.exists = false;
  graphics_.adapters = {a};
  EXPECT_EQ(Enumerate(), frame_error::kNoCompatibleDevices);
  graphics_.adapters.clear();
  EXPECT_EQ(Enumerate(), frame_error::kNoCompatibleDevices);
}

TEST_F(EnumerationTest, DesktopFormatNoDeviceCanUseFailsWithNoWindowableDevices) {
  FakeAdapter a = testing::StandardAdapter();
  // Both devices exist and keep their 16-bit modes, so the failure is about running in a window
  // and has a code of its own.
  a.hal.formats = a.ref.formats = {format::kR5G6B5};  // the desktop is X8R8G8B8
  graphics_.adapters = {a};
  EXPECT_EQ(Enumerate(), frame_error::kNoWindowableDevices);
  // Enumeration only returns this failure; it shows no box itself.
  EXPECT_TRUE(windows_.boxes.empty());
}

TEST_F(EnumerationTest, HardwareDeviceThatCanWindowIsChosenWithoutWarning) {
  graphics_.adapters = {testing::StandardAdapter()};
  ASSERT_EQ(Enumerate(), kOk);
  EXPECT_TRUE(frame_.Windowed());
  const AdapterEntry& adapter = frame_.Adapters()[0];
  EXPECT_EQ(adapter.devices[adapter.currentDevice].type, DeviceType::Hal);
  EXPECT_TRUE(windows_.boxes.empty());
}

// One reason for starting on REF. setUp spoils the HAL device of a standard adapter and leaves REF
// intact, so enumeration still succeeds and the reason appears only as a warning.
struct FallbackCase {
  const char* name;
  void (*setUp)(FakeAdapter&);
  Status warning;
};

class FallbackTest : public EnumerationTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(FallbackTest, ReferenceStartShowsTheReasonAsSwitchingWarning) {
  FakeAdapter a = testing::StandardAdapter();
  GetParam().setUp(a);
  graphics_.adapters = {a};
  ASSERT_EQ(Enumerate(), kOk);
  const AdapterEntry& adapter = frame_.Adapters()[frame_.CurrentAdapter()];
  EXPECT_EQ(adapter.devices[adapter.currentDevice].type, DeviceType::Ref);
  ASSERT_EQ(windows_.boxes.size(), 1u);
  EXPECT_EQ(windows_.boxes[0].text, ErrorMessageText(GetParam().warning, ErrorKind::Switching));
  EXPECT_EQ(windows_.boxes[0].kind, MessageBoxKind::Warning);
}

// The cases go from no HAL at all to one that is almost good enough: no device, no usable mode, no
// support for windows, and finally a device that works in R5G6B5 but not in the desktop's
// X8R8G8B8. Each has its own warning code.
INSTANTIATE_TEST_SUITE_P(
    Reasons, FallbackTest,
    ::testing::Values(FallbackCase{"noHal", [](FakeAdapter& a) { a.hal.exists = false; },
                                   frame_error::kNoHardwareDevice},
                      FallbackCase{"halWithoutModes", [](FakeAdapter& a) { a.hal.formats = {format::kA1R5G5B5}; },
                                   frame_error::kHalNotCompatible},
                      FallbackCase{"halCannotWindow", [](FakeAdapter& a) { a.hal.canRenderWindowed = false; },
                                   frame_error::kNoWindowedHal},
                      FallbackCase{"halNotInDesktopFormat", [](FakeAdapter& a) { a.hal.formats = {format::kR5G6B5}; },
                                   frame_error::kNoDesktopHal}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnumerationTest, BehaviourIsTheFirstAcceptedVertexProcessing) {
  FakeAdapter a = testing::StandardAdapter();
  // HAL offers everything, so the first choice, hardware processing on a pure device, is accepted.
  // REF lacks hardware transform and light and ends with software processing.
  a.hal.caps.hardwareTransformAndLight = true;
  a.hal.caps.pureDevice = true;
  a.ref.caps.hardwareTransformAndLight = false;
  graphics_.adapters = {a};
  ASSERT_EQ(Enumerate(), kOk);
  EXPECT_EQ(frame_.Adapters()[0].devices[0].modes[0].behavior,
            behavior::kHardwareVertexProcessing | behavior::kPureDevice);
  EXPECT_EQ(frame_.Adapters()[0].devices[1].modes[0].behavior, behavior::kSoftwareVertexProcessing);

  // The frame's own check now refuses hardware processing, pure or not, and the search moves on to
  // mixed processing. The capabilities of the device have not changed.
  frame_.rejectHardwareVertexProcessing = true;
  ASSERT_EQ(Enumerate(), kOk);
  EXPECT_EQ(frame_.Adapters()[0].devices[0].modes[0].behavior, behavior::kMixedVertexProcessing);
}

// Minimum depth and stencil bits, the formats the fake adapter supports, and the one to be chosen.
struct DepthCase {
  uint32_t depthBits, stencilBits;
  std::vector<uint32_t> supported;
  uint32_t expected;  // 0: the format is rejected, no device
};

class DepthFormatTest : public EnumerationTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(DepthFormatTest, FirstSupportedFormatMeetingTheMinimums) {
  graphics_.adapters = {testing::StandardAdapter()};
  graphics_.depthFormats = GetParam().supported;
  frame_.SetUseDepthBuffer(true, GetParam().depthBits, GetParam().stencilBits);
  frame_.AdoptGraphics(std::make_unique<FakeGraphics>(graphics_));
  // Starts at 0, the value that stands for "rejected" in the cases; it is compared only when a
  // format was found.
  uint32_t chosen = 0;
  bool ok = frame_.ChooseDepthFormat(0, DeviceType::Hal, format::kX8R8G8B8, &chosen);
  EXPECT_EQ(ok, GetParam().expected != 0);
  if (ok) {
    EXPECT_EQ(chosen, GetParam().expected);
  }
}

// The order of preference is the frame's own, not the adapter's: with D32 listed before D24X8, a
// minimum of 16 bits still picks D24X8. Both minimums must hold: one stencil bit rules out D16 and
// leads to D24S8, and in the last case D32 has depth enough for 24 bits but no stencil, so nothing
// fits.
INSTANTIATE_TEST_SUITE_P(
    Minimums, DepthFormatTest,
    ::testing::Values(DepthCase{16, 0, {format::kD16, format::kD24S8}, format::kD16},
                      DepthCase{16, 0, {format::kD32, format::kD24X8}, format::kD24X8},
                      DepthCase{16, 1, {format::kD16, format::kD24S8}, format::kD24S8},
                      DepthCase{15, 1, {format::kD15S1, format::kD24S8}, format::kD15S1},
                      DepthCase{24, 4, {format::kD24X4S4}, format::kD24X4S4},
                      DepthCase{32, 0, {format::kD16, format::kD24S8, format::kD32}, format::kD32},
                      DepthCase{24, 8, {format::kD16, format::kD32}, 0}));

TEST_F(EnumerationTest, DepthBufferWithoutAnyDepthFormatRejectsEveryMode) {
  graphics_.adapters = {testing::StandardAdapter()};
  graphics_.depthFormats.clear();
  // With a depth buffer required, a mode without a depth format is dropped. That leaves the
  // devices without modes and the adapter without devices, hence the same code as for no device at
  // all.
  frame_.SetUseDepthBuffer(true, 16, 0);
  EXPECT_EQ(Enumerate(), frame_error::kNoCompatibleDevices);
}

}  // namespace
}  // namespace trevox
