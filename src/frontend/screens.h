// Which object draws and answers each front-end screen: one line per screen, in one place.
#pragma once

#include <functional>

#include "app/screen.h"

namespace trevox {

// Calls bind (screen number, its screen) for every screen of the front end.
void BindFrontEndScreens(const std::function<void(int, Screen*)>& bind);

}  // namespace trevox
