// ScreenState: which screen is current, how screens switch, and the client-area size the screens lay out in.
#pragma once

#include <cstdint>
#include <functional>

namespace trevox {

// The screen numbers every screen switch passes.
enum ScreenId : int {
  MainMenu = 0,
  PlayerSelect = 1,
  Welcome = 2,
  Game = 3,
  PauseMenu = 4,
  HighScores = 5,
  Options = 6,
  Logo = 7,
  Help = 8,
  Editor = 9,  // the level editor, only with --edit
};
constexpr int kScreenCount = 10;

extern int ScreenState;  // 0 at process start; changed only by SetScreen

// Makes value current, remembers the screen left, nudges the cursor (and centres it for the game).
void SetScreen(int value);
int PreviousScreen();
// How many switches SetScreen has made: a screen that sees it changed knows it has been entered anew.
unsigned ScreenSwitchCount();
// Called with every new screen (the play trace); an empty function stops it.
void SetScreenObserver(std::function<void(int)> observer);

// The client-area size of the game window in pixels.
void ClientSize(uint32_t* width, uint32_t* height);

}  // namespace trevox
