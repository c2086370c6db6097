// The SDL window system for code that must not see SDL itself (the game's entry).
#pragma once

#include <memory>

#include "platform/input.h"
#include "platform/window.h"

namespace trevox {

// Headless: message boxes go to stderr and app.log. `input` receives the system's input source, which
// lives as long as the window system.
std::unique_ptr<WindowSystem> CreateSdlWindowSystem(bool headless, InputSource** input);

}  // namespace trevox
