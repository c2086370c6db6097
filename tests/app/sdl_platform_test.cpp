// The SDL layer under the offscreen driver: key and format tables, event translation, displays and a GL device.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "frame/device_list.h"
#include "platform/sdl/sdl_graphics.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_start.h"
#include "platform/sdl/sdl_window.h"

namespace trevox {
namespace {

// Runs the SDL layer against a real SDL, started once for the whole program and stopped after the
// last test. The first tests compare the key and pixel format mappings with fixed values and look
// through the displays on offer. The window tests share a fixture that creates a 320 by 240
// window, pushes raw SDL events into the queue and reads back the window messages made from them;
// the last one clears the window through a GL device and reads the pixels.
class SdlEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(StartSdl(true, "")); }
  void TearDown() override { StopSdl(); }
};
// Registered while statics are initialised, before the tests run; the variable exists only to make
// that call happen. GoogleTest takes ownership of the environment, so nothing here deletes it.
const auto* const kSdl = ::testing::AddGlobalTestEnvironment(new SdlEnvironment);

TEST(SdlKeysTest, KeysMapToVirtualKeyCodesAndBack) {
  struct Case {
    SDL_Keycode sdl;
    int vk;
  } cases[] = {{SDLK_LEFT, 0x25}, {SDLK_RIGHT, 0x27}, {SDLK_UP, 0x26},     {SDLK_DOWN, 0x28},
               {SDLK_RETURN, 0x0D}, {SDLK_ESCAPE, 0x1B}, {SDLK_SPACE, 0x20}, {SDLK_TAB, 0x09},
               {SDLK_BACKSPACE, 0x08}, {SDLK_F1, 0x70}, {SDLK_F12, 0x7B},  {SDLK_a, 'A'},
               {SDLK_z, 'Z'},       {SDLK_0, '0'},      {SDLK_9, '9'},      {SDLK_CAPSLOCK, 0x14},
               {SDLK_LSHIFT, 0xA0}, {SDLK_RSHIFT, 0xA1}, {SDLK_DELETE, 0x2E}};
  for (const Case& c : cases) {
    EXPECT_EQ(VirtualKeyFromSdl(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
    // The way back goes from virtual key to scancode, to SDL key, and to virtual key again: 0x25
    // must pass through SDLK_LEFT and come out as 0x25.
    EXPECT_EQ(VirtualKeyFromSdl(SDL_GetKeyFromScancode(ScancodeFromVirtualKey(c.vk))), c.vk) << c.vk;
  }
  // Keys without a counterpart give 0 in one direction and SDL_SCANCODE_UNKNOWN in the other.
  EXPECT_EQ(VirtualKeyFromSdl(SDLK_F13), 0);
  EXPECT_EQ(ScancodeFromVirtualKey(0xFF), SDL_SCANCODE_UNKNOWN);
}

TEST(SdlFormatsTest, PixelFormatsMapToDirect3DNumbers) {
  EXPECT_EQ(FormatFromSdl(SDL_PIXELFORMAT_RGB565), format::kR5G6B5);
  EXPECT_EQ(FormatFromSdl(SDL_PIXELFORMAT_RGB555), format::kX1R5G5B5);
  EXPECT_EQ(FormatFromSdl(SDL_PIXELFORMAT_ARGB1555), format::kA1R5G5B5);
  EXPECT_EQ(FormatFromSdl(SDL_PIXELFORMAT_RGB24), format::kR8G8B8);
  EXPECT_EQ(FormatFromSdl(SDL_PIXELFORMAT_ARGB8888), format::kA8R8G8B8);
  EXPECT_EQ(FormatFromSdl(SDL_PIXELFORMAT_RGB888), format::kX8R8G8B8);
  // Both channel orders give the same number, so the mapping cannot be reversed from the result
  // alone.
  EXPECT_EQ(FormatFromSdl(SDL_PIXELFORMAT_BGR888), format::kX8R8G8B8);
}

TEST(SdlGraphicsTest, TheOffscreenDisplayOffersAWindowableDesktopAndSixteenBitModes) {
  std::unique_ptr<GraphicsSystem> graphics = CreateSdlGraphicsSystem();
  ASSERT_NE(graphics, nullptr);
  ASSERT_GE(graphics->AdapterCount(), 1u);
  DisplayMode desktop;
  ASSERT_TRUE(graphics->AdapterDisplayMode(0, &desktop));
  EXPECT_GE(desktop.width, 640u);
  EXPECT_EQ(desktop.format, format::kX8R8G8B8);
  bool sixteen = false;
  for (uint32_t i = 0; i < graphics->AdapterModeCount(0); ++i) {
    DisplayMode mode;
    ASSERT_TRUE(graphics->EnumAdapterMode(0, i, &mode));
    EXPECT_GT(mode.width, 0u);
    // Stays true once set: a single 16-bit mode anywhere in the list is enough.
    sixteen = sixteen || IsSixteenBitFormat(mode.format);
  }
  EXPECT_TRUE(sixteen);
  EXPECT_TRUE(graphics->CheckDeviceType(0, DeviceType::Hal, desktop.format, desktop.format, true));
  EXPECT_TRUE(graphics->CanRenderWindowed(0, DeviceType::Hal));
  EXPECT_TRUE(graphics->CheckDepthFormat(0, DeviceType::Hal, desktop.format, format::kD16));
}

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowDesc desc;
    desc.title = "Trevox";
    desc.clientWidth = 320;
    desc.clientHeight = 240;
    window_ = windows_.CreateMainWindow(desc);
    ASSERT_NE(window_, nullptr);
    sdl_ = static_cast<SdlWindow*>(window_.get())->Handle();
    // Creating the window queues events of its own; they are removed so that a test sees only what
    // it pushes.
    Drain();
  }
  void Drain() {
    WindowMessage m;
    while (window_->PeekMessage(&m, true)) {
    }
  }
  // SDL_PushEvent copies the event and returns 1 when it was queued, 0 when a filter dropped it
  // and a negative number on failure.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
  // An id of 0 means the fixture's own window; any other value addresses the event to a different
  // one.
  SDL_Event WindowEvent(Uint8 kind, int a = 0, int b = 0, Uint32 id = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.windowID = id ? id : SDL_GetWindowID(sdl_);
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
  }
  std::vector<WindowMessage> Messages() {
    std::vector<WindowMessage> out;
    WindowMessage m;
    while (window_->PeekMessage(&m, true)) out.push_back(m);
    return out;
  }

  // Declared before window_ and therefore destroyed after it, so the window never outlives the
  // system that made it.
  SdlWindowSystem windows_{true};
  std::unique_ptr<Window> window_;
  SDL_Window* sdl_ = nullptr;
};

TEST_F(SdlWindowTest, ClientAreaHasTheAskedSize) {
  EXPECT_EQ(window_->ClientRect(), (Rect{0, 0, 320, 240}));
  uint32_t w = 0, h = 0;
  windows_.Input().ClientSize(&w, &h);
  EXPECT_EQ(w, 320u);
  EXPECT_EQ(h, 240u);
}

// Eight events give nine messages: the size change becomes three, since it is wrapped in the enter
// and exit messages of a resize, and the close meant for window 9999 gives none.
TEST_F(SdlWindowTest, EventsBecomeWindowMessages) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_LEFT;
  Push(key);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 17;
  motion.motion.y = 23;
  Push(motion);
  SDL_Event button{};
  button.type = SDL_MOUSEBUTTONDOWN;
  button.button.button = SDL_BUTTON_RIGHT;
  Push(button);
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  Push(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 300));
  Push(WindowEvent(SDL_WINDOWEVENT_CLOSE, 0, 0, 9999));  // another window's: dropped
  Push(WindowEvent(SDL_WINDOWEVENT_CLOSE));

  std::vector<WindowMessage> m = Messages();
  std::vector<uint32_t> ids;
  for (const WindowMessage& x : m) ids.push_back(x.message);
  EXPECT_EQ(ids, (std::vector<uint32_t>{wm::kKeyDown, wm::kMouseMove, wm::kRButtonDown, wm::kKillFocus, wm::kSize,
                                        wm::kEnterSizeMove, wm::kSize, wm::kExitSizeMove, wm::kClose}));
  ASSERT_EQ(m.size(), 9u);
  EXPECT_EQ(m[0].wParam, 0x25u);
  EXPECT_EQ(LParamX(m[1].lParam), 17);
  EXPECT_EQ(LParamY(m[1].lParam), 23);
  // The button event itself was left at x 0, so the 17 can only come from the motion before it.
  EXPECT_EQ(LParamX(m[2].lParam), 17);  // buttons carry the cursor's position
  EXPECT_EQ(m[4].wParam, wm::kSizeMinimized);
  EXPECT_EQ(LParamX(m[6].lParam), 400);
  EXPECT_EQ(LParamY(m[6].lParam), 300);
}

// Typed text arrives as one kChar a character, its code point in wParam; the scripts' text driver takes the
// same road, in pieces of whole characters when the text is longer than one event holds.
TEST_F(SdlWindowTest, TypedTextBecomesOneCharMessageACharacter) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // Characters of one, two and three bytes, which must arrive as three messages. For the second,
  // C3 B6 decodes to 0xC0 + 0x36 = 0xF6.
  std::snprintf(text.text.text, sizeof text.text.text, "J\xC3\xB6\xE2\x82\xAC");
  Push(text);
  // The whole event is dropped, even the valid "a" in front of the bad byte, so the count below
  // stays at three.
  std::snprintf(text.text.text, sizeof text.text.text, "a\xF6");  // not UTF-8: nobody's typing
  Push(text);
  std::vector<WindowMessage> m = Messages();
  ASSERT_EQ(m.size(), 3u);
  for (const WindowMessage& x : m) EXPECT_EQ(x.message, wm::kChar);
  EXPECT_EQ(m[0].wParam, static_cast<uintptr_t>('J'));
  EXPECT_EQ(m[1].wParam, 0xF6u);
  EXPECT_EQ(m[2].wParam, 0x20ACu);

  std::string longText;
  // Every character takes two bytes, so at most 15 of them, 30 bytes, fit in one event. A cut at
  // byte 31 would split the sixteenth, and the 20 equal code points expected below would not come
  // out.
  for (int i = 0; i < 20; ++i) longText += "\xC3\xBC";  // 40 bytes, more than one event's 31
  CreateSdlTextDriver()->SendText(longText);
  m = Messages();
  ASSERT_EQ(m.size(), 20u);
  for (const WindowMessage& x : m) EXPECT_EQ(x.wParam, 0xFCu);
}

// The wheel as the system sends it: 120 a notch in the high word, positive away from the player.
TEST_F(SdlWindowTest, TheWheelBecomesMouseWheelMessages) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -2;
  Push(wheel);
  std::vector<WindowMessage> m = Messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].message, wm::kMouseWheel);
  // Two notches towards the player are -2 * 120 = -240. wParam is unsigned, so the high word has
  // to be read as a signed 16-bit number to get the minus back.
  EXPECT_EQ(static_cast<int16_t>(m[0].wParam >> 16), -240);
}

TEST_F(SdlWindowTest, PostedMessagesAndTheQuitOutliveTheWindow) {
  window_->PostMessage(wm::kClose);
  WindowMessage m;
  window_->WaitMessage(&m);
  EXPECT_EQ(m.message, wm::kClose);
  // The quit is posted after the window is gone and must still be delivered, ahead of the SDL quit
  // and the paint that are queued later.
  window_->Destroy();
  window_->PostQuit(0);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  window_->PostMessage(wm::kPaint);  // nothing but the quit matters to a destroyed window
  std::vector<WindowMessage> rest = Messages();
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(rest[0].message, wm::kQuit);
  EXPECT_FALSE(window_->Exists());
}

TEST_F(SdlWindowTest, MissingCursorAndIconImagesAreRefusedQuietly) {
  EXPECT_FALSE(window_->SetCursorImage("Resources/no-such-cursor.tga"));
  EXPECT_FALSE(window_->SetIcon("Resources/no-such-icon.tga"));
}

TEST_F(SdlWindowTest, TheGlDeviceDrawsIntoTheWindow) {
  std::unique_ptr<GraphicsSystem> graphics = CreateSdlGraphicsSystem();
  ASSERT_NE(graphics, nullptr);
  PresentParams params;
  params.backBufferWidth = 320;
  params.backBufferHeight = 240;
  params.backBufferFormat = format::kX8R8G8B8;
  std::unique_ptr<RenderDevice> device;
  ASSERT_EQ(graphics->CreateDevice(0, DeviceType::Hal, *window_, behavior::kMixedVertexProcessing, params, &device),
            kOk);
  ASSERT_EQ(device->Clear(true, true, false, 0xFF3366CC, 1.0f, 0), kOk);
  std::vector<uint32_t> pixels;
  uint32_t w = 0, h = 0;
  ASSERT_EQ(device->ReadPixels(&pixels, &w, &h), kOk);
  ASSERT_EQ(w, 320u);
  ASSERT_EQ(h, 240u);
  // The top byte is masked off because the back buffer format, X8R8G8B8, has no alpha to compare.
  EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x3366CCu);
  // Index 320 * 240 - 1 = 76799 is the corner opposite pixel 0, so the clear must have reached
  // both ends of the picture.
  EXPECT_EQ(pixels[w * h - 1] & 0xFFFFFF, 0x3366CCu);
  // Releases the device while the graphics system and the window it draws into still exist.
  device.reset();
}

}  // namespace
}  // namespace trevox
