// The current screen, the screen switch and the client size, over the bound input source.
#include "app/screen_state.h"

#include "platform/input.h"

namespace trevox {

int ScreenState = MainMenu;

namespace {
int previousScreen = MainMenu;
unsigned switchCount = 0;
std::function<void(int)> screenObserver;
}  // namespace

void SetScreenObserver(std::function<void(int)> observer) { screenObserver = std::move(observer); }

void SetScreen(int value) {
  previousScreen = ScreenState;
  ScreenState = value;
  ++switchCount;
  // A one-pixel move makes the new screen see a mouse move at once, so its hover state is right.
  int x = 0, y = 0;
  Input().GetCursorPos(&x, &y);
  Input().SetCursorPos(x, y + 1);
  if (value == Game) {
    uint32_t width = 0, height = 0;
    ClientSize(&width, &height);
    Input().SetCursorPos(static_cast<int>(width * 0.5f), static_cast<int>(height / 2));
  }
  if (screenObserver) screenObserver(value);
}

int PreviousScreen() { return previousScreen; }

unsigned ScreenSwitchCount() { return switchCount; }

void ClientSize(uint32_t* width, uint32_t* height) { Input().ClientSize(width, height); }

}  // namespace trevox
