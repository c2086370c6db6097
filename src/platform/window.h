// The game window as the frame sees it: a message queue with Windows message numbers, rectangles, boxes, cursor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace trevox {

// Window messages by their Windows numbers, so handlers written for them keep their meaning.
namespace wm {
constexpr uint32_t kNull = 0x0000, kSize = 0x0005, kSetFocus = 0x0007, kKillFocus = 0x0008, kPaint = 0x000F,
                   kClose = 0x0010, kQuit = 0x0012, kEndSession = 0x0016, kSysKeyDown = 0x0104, kGetMinMaxInfo = 0x0024, kNcHitTest = 0x0084,
                   kKeyDown = 0x0100, kKeyUp = 0x0101, kChar = 0x0102, kSysCommand = 0x0112,
                   kMouseMove = 0x0200, kLButtonDown = 0x0201, kLButtonUp = 0x0202, kRButtonDown = 0x0204,
                   kRButtonUp = 0x0205, kMouseWheel = 0x020A, kEnterMenuLoop = 0x0211, kExitMenuLoop = 0x0212,
                   kPowerBroadcast = 0x0218, kEnterSizeMove = 0x0231, kExitSizeMove = 0x0232;
// kChar carries one typed character as its Unicode code point in wParam (the keyboard layout, dead keys and
// input methods have already decided it); the keys that typed it still arrive as kKeyDown.
// wParam of kSize.
constexpr uintptr_t kSizeRestored = 0, kSizeMinimized = 1, kSizeMaximized = 2, kSizeMaxShow = 3, kSizeMaxHide = 4;
// wParam of kSysCommand (the low four bits are the system's own).
constexpr uintptr_t kScSize = 0xF000, kScMove = 0xF010, kScMaximize = 0xF030, kScKeyMenu = 0xF100,
                    kScMonitorPower = 0xF170;
// wParam of kPowerBroadcast.
constexpr uintptr_t kPbtQuerySuspend = 0x0000, kPbtResumeSuspend = 0x0007;
}  // namespace wm

// lParam packing of mouse and size messages: x (or width) in the low 16 bits, y (or height) in the high 16.
inline intptr_t MakeLParam(int low, int high) {
  return static_cast<intptr_t>(static_cast<uint32_t>((static_cast<uint32_t>(high) & 0xFFFFu) << 16 |
                                                     (static_cast<uint32_t>(low) & 0xFFFFu)));
}
inline int LParamX(intptr_t lParam) { return static_cast<int16_t>(static_cast<uint32_t>(lParam) & 0xFFFFu); }
inline int LParamY(intptr_t lParam) { return static_cast<int16_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFFu); }

struct WindowMessage {
  uint32_t message = wm::kNull;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

enum class MessageBoxKind { Error, Warning };

class Window {
 public:
  virtual ~Window() = default;
  // Takes (or with remove=false only looks at) the next message; false when none waits.
  virtual bool PeekMessage(WindowMessage* out, bool remove) = 0;
  // Blocks until a message arrives.
  virtual void WaitMessage(WindowMessage* out) = 0;
  // Queues a message for the loop (close requests from screens, the quit message).
  virtual void PostMessage(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) = 0;
  virtual void PostQuit(int exitCode) { PostMessage(wm::kQuit, static_cast<uintptr_t>(exitCode), 0); }

  virtual Rect ClientRect() const = 0;   // client area, origin 0, 0
  virtual Rect WindowRect() const = 0;   // outer frame on the desktop
  virtual void SetWindowRect(const Rect& rect) = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;            // the queue outlives the window, so the quit message still arrives
  virtual bool Exists() const = 0;
  // Full screen over the display as it is, or back to the window.
  virtual bool SetFullscreen(bool fullscreen, uint32_t width, uint32_t height) = 0;
  // The size of the picture the game draws: shown scaled to fit the client area, centred, and the size that
  // screen positions and the client size are given in. 0 x 0: the whole client area.
  virtual void SetPictureSize(uint32_t width, uint32_t height) {}
  virtual uint32_t Style() const = 0;
  virtual void SetStyle(uint32_t style) = 0;

  // A 32-bit RGBA image file; false (system cursor / no icon kept) when it cannot be used.
  virtual bool SetCursorImage(const std::string& path) = 0;
  virtual bool SetIcon(const std::string& path) = 0;
};

// Window styles the frame asks for (the Windows bit values).
namespace ws {
constexpr uint32_t kPopup = 0x80000000u, kVisible = 0x10000000u, kCaption = 0x00C00000u, kSysMenu = 0x00080000u,
                   kThickFrame = 0x00040000u, kMinimizeBox = 0x00020000u;
}  // namespace ws

struct WindowDesc {
  std::string title;
  uint32_t clientWidth = 400, clientHeight = 300;
  uint32_t style = 0;
};

// Where windows and message boxes come from.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  virtual std::unique_ptr<Window> CreateMainWindow(const WindowDesc& desc) = 0;
  // Shown at once (or, headless, written to stderr and app.log); returns when the player has seen it.
  virtual void ShowMessageBox(const std::string& title, const std::string& text, MessageBoxKind kind) = 0;
};

}  // namespace trevox
