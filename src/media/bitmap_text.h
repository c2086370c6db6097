// Text drawn from a bitmap font sheet: a 16 x 16 grid of glyph cells named by the language's symbol list.
#pragma once

#include <string>

#include "platform/render_device.h"

namespace trevox {

// DrawBitmapText alignments.
constexpr int kAlignCentre = 1;
constexpr int kAlignRight = 4;  // the text ends at x
constexpr int kAlignLeft = 5;   // the text starts at x

// Makes the texture of that name the current font (nullptr when it is not loaded) and reloads the
// symbol list from the language text "SymbolList".
Texture* SelectFont(const char* textureName);
Texture* CurrentFont();
const std::string& CurrentSymbolList();

// One sprite per glyph, centred on y, size the glyph height as a fraction of the client height.
// Characters missing from the symbol list draw nothing but keep their place. Always returns 0.
Status DrawBitmapText(RenderDevice* device, float x, float y, float size, Color color, int alignment,
                      const char* text);

// The horizontal centre of glyph i of an n-character text, as DrawBitmapText places it.
float GlyphCentre(float x, float size, int alignment, int i, int n);

}  // namespace trevox
