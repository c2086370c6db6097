// Starting SDL for the game: the video driver (offscreen when headless) and the audio driver or output file.
#pragma once

#include <string>

namespace trevox {

// False (with the reason logged) when SDL's video cannot start; the frame then reports no graphics system.
bool StartSdl(bool headless, const std::string& audioOutFile);
void StopSdl();
// True when the video driver shows nothing (offscreen): dialogs there are answered at once.
bool SdlDisplayInvisible();

}  // namespace trevox
