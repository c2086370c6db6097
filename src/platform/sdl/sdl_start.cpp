// SDL start-up and shutdown for the game process.
#include "platform/sdl/sdl_start.h"

#include <SDL.h>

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
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    LogFormat(0, "SDL cannot start its video: %s", SDL_GetError());
    return false;
  }
  return true;
}

void StopSdl() { SDL_Quit(); }

bool SdlDisplayInvisible() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

}  // namespace trevox
