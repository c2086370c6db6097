// Drawing one help page: the rows of controls, or the game's models beside their names and effects.
#pragma once

#include "help/help_pages.h"
#include "platform/render_device.h"

namespace trevox {

// Where a page's rows lie, as fractions of the client height.
constexpr float kHelpRowsTop = 0.27f, kHelpRowsBottom = 0.84f;

// The centre height of row i of n.
float HelpRowY(size_t i, size_t n);

// Draws the rows of the page; time (seconds) turns the models that turn in play.
void DrawHelpPage(RenderDevice* device, const HelpPage& page, float time);

}  // namespace trevox
