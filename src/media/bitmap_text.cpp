// Bitmap-font text: symbol-list lookup and glyph placement for the three alignments.
#include "media/bitmap_text.h"

#include <cstring>

#include "core/language.h"
#include "media/sprites.h"
#include "media/texture_registry.h"

namespace trevox {
namespace {

constexpr size_t kMaxSymbols = 254;
constexpr float kCell = 0.0625f;  // one of 16 cells across and down

struct CurrentFontState {
  Texture* texture = nullptr;
  uint32_t generation = 0;  // of the texture registry when the font was chosen
  std::string symbols;
};

CurrentFontState& Font() {
  static CurrentFontState font;
  return font;
}

}  // namespace

Texture* SelectFont(const char* textureName) {
  Font().symbols = std::string(LookupText("SymbolList")).substr(0, kMaxSymbols);
  Font().texture = FindTexture(textureName);
  Font().generation = TextureGeneration();
  return Font().texture;
}

// A font whose texture was released since it was chosen is no font at all until the next SelectFont.
Texture* CurrentFont() { return Font().generation == TextureGeneration() ? Font().texture : nullptr; }

const std::string& CurrentSymbolList() { return Font().symbols; }

float GlyphCentre(float x, float size, int alignment, int i, int n) {
  const float e = size * 0.6f;
  const float f = static_cast<float>(n) * 0.5f;
  const float fi = static_cast<float>(i);
  switch (alignment) {
    case kAlignCentre:
      return x + e * (fi + 0.5f - f) * 0.7f;
    case kAlignRight:
      return x + e * (fi + 0.5f - 2.0f * f) * 0.7f;
    default:  // kAlignLeft; callers pass no other value
      return x + (fi + 0.5f) * (e * 0.7f);
  }
}

Status DrawBitmapText(RenderDevice* device, float x, float y, float size, Color color, int alignment,
                      const char* text) {
  Texture* font = CurrentFont();
  if (font == nullptr || text == nullptr) return kOk;
  const std::string& symbols = Font().symbols;
  const int n = static_cast<int>(std::strlen(text));
  const float e = size * 0.6f;
  for (int i = 0; i < n; ++i) {
    const size_t cell = symbols.find(text[i]);
    if (cell == std::string::npos) continue;
    const float uLeft = static_cast<float>(cell % 16) * kCell;
    const float vTop = static_cast<float>(cell / 16) * kCell;
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    DrawSprite(device, font, GlyphCentre(x, size, alignment, i, n), y, e, size, uLeft, vTop, uLeft + kCell,
               vTop + kCell, color);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
  }
  return kOk;
}

}  // namespace trevox
