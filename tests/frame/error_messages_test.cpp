// ShowError: the text of every code, the suffix of every kind, the box kind and the close on fatal errors.
#include <gtest/gtest.h>

#include "test_frame.h"

namespace trevox {
namespace {

// The code is kept as a raw number rather than a frame_error constant, so the table pins the
// numeric values that ShowError maps as well as their texts.
struct CodeCase {
  uint32_t code;
  const char* text;
};

// The last three rows share one text: 0x80004005, 0x82000002 and even 0 have no message of their
// own and fall to the generic one. Line breaks belong to the expected text, since the test
// compares the whole string.
const CodeCase kCodes[] = {
    {0x8007000Eu, "Not enough memory."},
    {0x82000001u,
     "Could not initialize Direct3D. You may\nwant to check that the latest version of\nDirectX is correctly installed "
     "on your\nsystem.  Also make sure that this program\nwas compiled with header files that match\nthe installed "
     "DirectX DLLs."},
    {0x82000003u, "Could not find any compatible Direct3D\ndevices."},
    {0x82000004u,
     "This sample cannot run in a desktop\nwindow with the current display settings.\nPlease change your desktop "
     "settings to a\n16- or 32-bit display mode and re-run this\nsample."},
    {0x82000005u, "No hardware-accelerated Direct3D devices\nwere found."},
    {0x82000006u, "This sample requires functionality that is\nnot available on your Direct3D hardware\naccelerator."},
    {0x82000007u,
     "Your Direct3D hardware accelerator cannot\nrender into a window.\nPress F2 while the app is running to see "
     "a\nlist of available devices and modes."},
    {0x82000008u,
     "Your Direct3D hardware accelerator cannot\nrender into a window with the current\ndesktop display "
     "settings.\nPress F2 while the app is running to see a\nlist of available devices and modes."},
    {0x82000009u,
     "This sample requires functionality that is\nnot available on your Direct3D hardware\naccelerator with the "
     "current desktop display\nsettings.\nPress F2 while the app is running to see a\nlist of available devices "
     "and modes."},
    {0x8200000Au, "A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned up)."},
    {0x8200000Bu, "Could not load required media."},
    {0x8200000Cu, "Could not reset the Direct3D device."},
    {0x8876017Cu, "Not enough video memory."},
    {0x80004005u, "Generic application error. Enable\ndebug output for detailed information."},
    {0x82000002u, "Generic application error. Enable\ndebug output for detailed information."},
    {0x00000000u, "Generic application error. Enable\ndebug output for detailed information."},
};

struct KindCase {
  ErrorKind kind;
  const char* suffix;
  MessageBoxKind box;
};

// Switching and Warning open the same kind of box, so the suffix is what tells them apart; the
// empty suffix means a plain warning shows the code's text unchanged.
const KindCase kKinds[] = {
    {ErrorKind::Fatal, "\n\nThis sample will now exit.", MessageBoxKind::Error},
    {ErrorKind::Switching,
     "\n\nSwitching to the reference rasterizer,\na software device that implements the entire\nDirect3D feature "
     "set, but runs very slowly.",
     MessageBoxKind::Warning},
    {ErrorKind::Warning, "", MessageBoxKind::Warning},
};

class ShowErrorTest : public ::testing::TestWithParam<std::tuple<CodeCase, KindCase>> {};

// No window is created and the graphics pointer is null, so ShowError has to work, even for Fatal,
// on a frame that was never created.
TEST_P(ShowErrorTest, ShowsTheCodesTextWithItsKindsSuffix) {
  auto [code, kind] = GetParam();
  testing::FakeWindowSystem windows;
  testing::TestFrame frame(&windows, nullptr);
  Status status = static_cast<Status>(code.code);
  // The status comes back unchanged, so a caller can report and return an error in one statement.
  EXPECT_EQ(frame.ShowError(status, kind.kind), status);
  // Stops here when no box was shown, because the lines below index boxes[0].
  ASSERT_EQ(windows.boxes.size(), 1u);
  EXPECT_EQ(windows.boxes[0].text, std::string(code.text) + kind.suffix);
  EXPECT_EQ(windows.boxes[0].kind, kind.box);
  EXPECT_EQ(windows.boxes[0].title, "Test");
}

// Sixteen codes times three kinds gives 48 tests.
INSTANTIATE_TEST_SUITE_P(EveryCodeAndKind, ShowErrorTest,
                         ::testing::Combine(::testing::ValuesIn(kCodes), ::testing::ValuesIn(kKinds)));

TEST(ShowErrorCloseTest, OnlyFatalErrorsCloseTheWindow) {
  testing::ScratchFolder folder("ShowErrorClose");
  testing::FakeGraphics graphics;
  graphics.adapters = {testing::StandardAdapter()};
  testing::FakeWindowSystem windows;
  // Declared after the fakes, because it works on pointers to them and must be destroyed first.
  testing::TestFrame frame(&windows, &graphics);
  ASSERT_EQ(frame.Create(), kOk);
  frame.ShowError(frame_error::kMediaNotFound, ErrorKind::Warning);
  frame.ShowError(frame_error::kNoHardwareDevice, ErrorKind::Switching);
  // Neither message may have touched the window or the scene so far, which ties the change further
  // down to the fatal one.
  EXPECT_TRUE(frame.MainWindow()->Exists());
  EXPECT_EQ(frame.Count("ShutdownScene"), 0);
  frame.ShowError(frame_error::kResizeFailed, ErrorKind::Fatal);
  // The frame keeps the window object after closing it, so MainWindow() can still be asked; what
  // changes is the answer of Exists().
  EXPECT_FALSE(frame.MainWindow()->Exists());
  EXPECT_EQ(frame.Count("ShutdownScene"), 1);
}

}  // namespace
}  // namespace trevox
