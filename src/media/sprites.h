// 2D drawing shared by every screen: textured screen rectangles, sprite-sheet squares in the scene and
// the scene's three lights. Positions and sizes are fractions of the client area.
#pragma once

#include "platform/render_device.h"

namespace trevox {

// Every 8-bit channel, alpha included, times the brightness (truncated).
Color ScaleColor(Color color, float brightness);

// Centre (cx, cy) and size (w, h) as fractions of the client area; texture rectangle in texture
// coordinates. A null texture draws untextured. Blending is the caller's.
Status DrawSprite(RenderDevice* device, Texture* texture, float cx, float cy, float w, float h, float uLeft,
                  float vTop, float uRight, float vBottom, Color color);

// The pixels a DrawSprite of that centre and size covers: [left, right) x [top, bottom), rows from the top.
struct SpriteArea {
  int left, top, right, bottom;
};
SpriteArea SpritePixels(float cx, float cy, float w, float h);
// Shows again what a picture kept in a render target holds where a DrawSprite of that centre and size would
// draw: the same pixels, copied 1:1.
Status CopySpriteArea(RenderDevice* device, Texture* picture, float cx, float cy, float w, float h);

// A square of side s in the plane y = 0, textured with cell `frame` of a sheet of `frameCount` cells
// (a square grid), turned about z, x, y in that order and then moved to (x, y, z).
void DrawSheetQuad(RenderDevice* device, Texture* texture, float x, float y, float z, float ax, float ay,
                   float az, float s, int frame, int frameCount);
// The turn DrawSheetQuad gives for those angles (a zero angle is skipped), and DrawSheetQuad with that turn
// made once beforehand, for a row of squares turned alike: the same matrices, without the sines and products
// again for every square.
Matrix SheetRotation(float ax, float ay, float az);
void DrawTurnedSheetQuad(RenderDevice* device, Texture* texture, const Matrix& rotation, float x, float y, float z,
                         float s, int frame, int frameCount);

// The three directional lights of the scene, scaled by intensity and the brightness.
void SetSceneLights(RenderDevice* device, float intensity);

}  // namespace trevox
