// SDL start-up and shutdown for the game process.
#include "platform/sdl/sdl_start.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/app_log.h"
#include "platform/audio.h"

namespace trevox {

bool StartSdl(bool headless, const std::string& audioOutFile) {
  if (headless) {
    // Set before SDL_Init, which is when SDL picks its drivers.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (audioOutFile.empty()) setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  if (!audioOutFile.empty()) SetAudioOutputFile(audioOutFile);
  // The desktop matches windows to the installed entry by this class (X11) or application id (Wayland).
  setenv("SDL_VIDEO_X11_WMCLASS", "io.github.trevox.Trevox", 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", "io.github.trevox.Trevox", 0);
  SDL_SetHint(SDL_HINT_APP_NAME, "Trevox");
  // Closing the last window is the game's own business (the video setup dialog closes before the game's
  // window opens); a quit event then means the system asks the program to end.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    LogFormat(0, "SDL cannot start its video: %s", SDL_GetError());
    return false;
  }
  // Without pads the game plays on; the session's log says why once it has started.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GamepadError() = SDL_GetError();
  return true;
}

std::string& GamepadError() {
  static std::string error;
  return error;
}

void StopSdl() { SDL_Quit(); }

void ShowStartMessage(const std::string& title, const std::string& text, bool headless) {
  std::fprintf(stderr, "trevox: %s\n", text.c_str());
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (headless || invisible || ((!x11 || !*x11) && (!wayland || !*wayland))) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr);
}

bool SdlDisplayInvisible() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

}  // namespace trevox
