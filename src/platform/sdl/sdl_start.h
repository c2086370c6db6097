// Starting SDL for the game: the video driver (offscreen when headless) and the audio driver or output file.
#pragma once

#include <memory>
#include <string>

#include "platform/input.h"
#include "platform/pad_keys.h"

namespace trevox {

// False (with the reason logged) when SDL's video cannot start; the frame then reports no graphics system.
bool StartSdl(bool headless, const std::string& audioOutFile);
void StopSdl();
// Why SDL's game controller support did not start; empty when it did.
std::string& GamepadError();
// True when the video driver shows nothing (offscreen): dialogs there are answered at once.
bool SdlDisplayInvisible();
// Tells the player something before the game's window exists: on stderr, and in a box as well when a display
// is there to show it (not headless). Returns once the box is closed.
void ShowStartMessage(const std::string& title, const std::string& text, bool headless);
// SDL's virtual joystick, attached as a game controller, so scripted pad input reaches the game by the road real
// pad input takes. Null (and logged) when SDL cannot attach one.
std::unique_ptr<PadDriver> AttachSdlVirtualPad();
// Scripted text as SDL text events, read by the window like a player's typing.
std::unique_ptr<TextDriver> CreateSdlTextDriver();

}  // namespace trevox
