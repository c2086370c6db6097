// The help page's rows: models under the scene's lights at their place on the page, texts fitted to their room.
#include "help/help_view.h"

#include <algorithm>
#include <cmath>

#include "core/math3d.h"
#include "media/animated_model.h"
#include "media/bitmap_text.h"
#include "media/model_registry.h"
#include "media/sprites.h"
#include "media/texture_registry.h"
#include "objects/game_object.h"
#include "world/game_world.h"

namespace trevox {
namespace {

constexpr Color kWhite = 0xFFFFFFFFu;
constexpr float kPictureX = 0.13f;  // centre of the pictures
constexpr float kNameX = 0.24f;     // where names and effects start
constexpr float kRight = 0.95f;     // where no text may reach
constexpr float kActionX = 0.07f, kKeysX = 0.40f;  // the two columns of a controls page
constexpr float kPlayfieldWidth = 110.0f, kPlayfieldHeight = 90.0f;
constexpr float kPi = 3.14159265358979f;

// Left-aligned text between x and right, at glyph height size or smaller when it would not fit.
void drawText(RenderDevice* device, const std::string& text, float x, float right, float y, float size) {
  if (text.empty()) return;
  const float advance = GlyphCentre(0.0f, 1.0f, kAlignLeft, 1, 2) - GlyphCentre(0.0f, 1.0f, kAlignLeft, 0, 2);
  size = std::min(size, (right - x) / (advance * static_cast<float>(text.size())));
  DrawBitmapText(device, x, y, size, kWhite, kAlignLeft, text.c_str());
}

// A model of the current theme placed at a point of the page: the camera shows the playfield over the whole
// client area, so a page point is a playfield point.
void drawModel(RenderDevice* device, const HelpRow& row, float y, float time) {
  GameWorld* world = GetWorld();
  AnimatedModel* model = world && world->models ? world->models->FindModel(row.model.c_str()) : nullptr;
  const float px = kPictureX * kPlayfieldWidth, py = (1.0f - y) * kPlayfieldHeight;
  const float z = row.picture == HelpRow::Picture::Capsule ? deviceDepth - 8.0f : deviceDepth;
  float turn = 0.0f;
  if (row.turning) turn = std::fmod(time * 2.0f, 2.0f * kPi);
  // Capsules swing as they do while falling.
  if (row.picture == HelpRow::Picture::Capsule) turn = std::sin(time * 2.0f) * kPi / 6.0f;
  if (row.picture == HelpRow::Picture::Capsule) {
    device->SetRenderState(RenderState::ZWriteEnable, 0);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    DrawSheetQuad(device, FindTexture("bonus.tga"), px, py, z, 0.0f, -kPi / 2.0f, kPi / 2.0f, 7.0f * row.scale, 1, 1);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
  }
  if (model) {
    Matrix placement = MatrixScaling(row.scale, row.scale, row.scale) * MatrixRotationY(turn);
    if (row.upsideDown) placement = placement * MatrixRotationZ(kPi);
    device->SetTransform(World, placement * MatrixTranslation(px, py, z));
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    model->Render(0.0f);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
  }
  device->SetRenderState(RenderState::ZWriteEnable, 1);
}

}  // namespace

float HelpRowY(size_t i, size_t n) {
  const float height = (kHelpRowsBottom - kHelpRowsTop) / static_cast<float>(std::max<size_t>(n, 1));
  return kHelpRowsTop + height * (static_cast<float>(i) + 0.5f);
}

void DrawHelpPage(RenderDevice* device, const HelpPage& page, float time) {
  const size_t n = page.rows.size();
  if (page.controls) {
    for (size_t i = 0; i < n; ++i) {
      const float y = HelpRowY(i, n);
      SelectFont("font_p.tga");
      drawText(device, page.rows[i].label, kActionX, kKeysX - 0.02f, y, 0.036f);
      SelectFont("font.tga");
      drawText(device, page.rows[i].text, kKeysX, kRight, y, 0.036f);
    }
    return;
  }
  SetSceneLights(device, 1.0f);
  for (size_t i = 0; i < n; ++i) drawModel(device, page.rows[i], HelpRowY(i, n), time);
  // Names a little larger, in the highlighted font; the effect under each.
  const float rowHeight = (kHelpRowsBottom - kHelpRowsTop) / static_cast<float>(std::max<size_t>(n, 1));
  const float gap = std::min(0.018f, rowHeight * 0.24f);
  for (size_t i = 0; i < n; ++i) {
    const float y = HelpRowY(i, n);
    SelectFont("font_p.tga");
    drawText(device, page.rows[i].label, kNameX, kRight, y - gap, 0.036f);
    SelectFont("font.tga");
    drawText(device, page.rows[i].text, kNameX, kRight, y + gap, 0.03f);
  }
}

}  // namespace trevox
