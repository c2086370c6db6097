// Screen sprites, sheet quads and scene lights, all scaled by the brightness.
#include "media/sprites.h"

#include <cmath>
#include <cstdint>

#include "media/texture_registry.h"
#include "platform/input.h"

namespace trevox {

// Works byte by byte, and the cast drops the fraction: at brightness 0.8, 0xFFFFFFFF becomes
// 0xCCCCCCCC (255 x 0.8 = 204). The mask keeps each result within its own byte.
Color ScaleColor(Color color, float brightness) {
  Color result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float channel = static_cast<float>((color >> shift) & 0xFFu);
    result |= (static_cast<Color>(channel * brightness) & 0xFFu) << shift;
  }
  return result;
}

// Size and centre are truncated to whole pixels separately, and right and bottom are derived from
// left and top, so a sprite keeps its pixel size wherever it stands. With a client width of 800,
// cx 0.5 and w 0.25 give pw 200, left 300, right 500. An odd size puts its extra pixel on the
// right or bottom: 5 pixels around 400 cover 398 to 403.
SpriteArea SpritePixels(float cx, float cy, float w, float h) {
  uint32_t width = 0, height = 0;
  Input().ClientSize(&width, &height);
  const int pw = static_cast<int>(static_cast<float>(width) * w);
  const int ph = static_cast<int>(static_cast<float>(height) * h);
  const int left = static_cast<int>(static_cast<float>(width) * cx) - pw / 2;
  const int top = static_cast<int>(static_cast<float>(height) * cy) - ph / 2;
  return SpriteArea{left, top, left + pw, top + ph};
}

// Takes its rectangle from SpritePixels just as DrawSprite does, so both round alike. No colour or
// brightness is applied to the copy.
Status CopySpriteArea(RenderDevice* device, Texture* picture, float cx, float cy, float w, float h) {
  const SpriteArea a = SpritePixels(cx, cy, w, h);
  return device->CopyRenderTarget(picture, a.left, a.top, a.right, a.bottom);
}

Status DrawSprite(RenderDevice* device, Texture* texture, float cx, float cy, float w, float h, float uLeft,
                  float vTop, float uRight, float vBottom, Color color) {
  const Color c = ScaleColor(color, GetBrightness());
  const SpriteArea a = SpritePixels(cx, cy, w, h);
  const float l = static_cast<float>(a.left), t = static_cast<float>(a.top);
  const float r = static_cast<float>(a.right), b = static_cast<float>(a.bottom);
  const ScreenVertex bottomLeft{l, b, 0, 1, c, 0, uLeft, vBottom};
  const ScreenVertex bottomRight{r, b, 0, 1, c, 0, uRight, vBottom};
  const ScreenVertex topLeft{l, t, 0, 1, c, 0, uLeft, vTop};
  const ScreenVertex topRight{r, t, 0, 1, c, 0, uRight, vTop};
  // Both triangles run clockwise on the screen, so they survive the counter-clockwise culling set
  // below; reordering the corners could make half the sprite vanish.
  const ScreenVertex triangles[6] = {topLeft, topRight, bottomLeft, bottomRight, bottomLeft, topRight};

  Status s = device->SetTransform(World, MatrixIdentity());
  if (!Failed(s)) s = device->SetTexture(0, texture);
  if (!Failed(s)) s = device->SetVertexLayout(VertexLayout::Screen);
  // Leaving here is harmless to the render states, as none has been changed yet.
  if (Failed(s)) return s;
  const uint32_t lighting = device->GetRenderState(RenderState::Lighting);
  const uint32_t culling = device->GetRenderState(RenderState::CullMode);
  device->SetRenderState(RenderState::Lighting, 0);
  device->SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::CCW));
  device->SetRenderState(RenderState::MultisampleAntialias, 0);
  // The draw's status is kept until the states are put back, so a failed draw restores them too.
  // Lighting and culling return to their saved values, while multisampling is simply switched on.
  s = device->DrawTriangles(2, triangles, sizeof(ScreenVertex));
  device->SetRenderState(RenderState::MultisampleAntialias, 1);
  device->SetRenderState(RenderState::Lighting, lighting);
  device->SetRenderState(RenderState::CullMode, culling);
  return s;
}

// Each turn is multiplied on the right, so the leftmost acts first; swapping the lines changes the
// result whenever two or more angles are non-zero.
Matrix SheetRotation(float ax, float ay, float az) {
  Matrix world = MatrixIdentity();
  if (az != 0) world = world * MatrixRotationZ(az);
  if (ax != 0) world = world * MatrixRotationX(ax);
  if (ay != 0) world = world * MatrixRotationY(ay);
  return world;
}

void DrawSheetQuad(RenderDevice* device, Texture* texture, float x, float y, float z, float ax, float ay,
                   float az, float s, int frame, int frameCount) {
  DrawTurnedSheetQuad(device, texture, SheetRotation(ax, ay, az), x, y, z, s, frame, frameCount);
}

void DrawTurnedSheetQuad(RenderDevice* device, Texture* texture, const Matrix& rotation, float x, float y, float z,
                         float s, int frame, int frameCount) {
  // A count below 1 would leave no grid at all; such a sheet is taken as one cell.
  int n = static_cast<int>(std::sqrt(static_cast<float>(frameCount)));
  if (n < 1) n = 1;
  // A negative frame would give a negative column or row, so it shows the first cell. There is no
  // upper limit here: a frame of n x n or more gives v beyond 1.
  if (frame < 0) frame = 0;
  const float k = 1.0f / static_cast<float>(n);
  // Cells are numbered row by row from v = 0. With 16 cells, n is 4 and k 0.25; frame 6 is column
  // 2, row 1, covering u 0.5 to 0.75 and v 0.25 to 0.5.
  const float c = static_cast<float>(frame % n), r = static_cast<float>(frame / n);
  const Color color = ScaleColor(0xFFFFFFFFu, GetBrightness());
  const float half = s / 2.0f;
  const Vec3 up{0, 1, 0};
  // The cell's top edge lies towards +x and its left edge towards +z; callers' angles start from
  // this orientation.
  const SceneVertex corners[4] = {
      {{-half, 0, half}, up, color, c * k, (r + 1) * k},
      {{half, 0, half}, up, color, c * k, r * k},
      {{-half, 0, -half}, up, color, (c + 1) * k, (r + 1) * k},
      {{half, 0, -half}, up, color, (c + 1) * k, r * k},
  };
  // Both triangles wind the same way. The cull mode is not set here, so the caller's setting
  // decides which side is visible.
  const SceneVertex triangles[6] = {corners[0], corners[1], corners[2], corners[3], corners[2], corners[1]};

  // The turn comes before the move, so the square spins about its own centre rather than about the
  // world's origin.
  const Matrix world = rotation * MatrixTranslation(x, y, z);

  if (Failed(device->SetTexture(0, texture)) || Failed(device->SetTransform(World, world)) ||
      Failed(device->SetVertexLayout(VertexLayout::Scene))) {
    return;
  }
  const uint32_t lighting = device->GetRenderState(RenderState::Lighting);
  const uint32_t colorVertex = device->GetRenderState(RenderState::ColorVertex);
  device->SetRenderState(RenderState::Lighting, 0);
  device->SetRenderState(RenderState::ColorVertex, 1);
  device->DrawTriangles(2, triangles, sizeof(SceneVertex));
  device->SetRenderState(RenderState::Lighting, lighting);
  device->SetRenderState(RenderState::ColorVertex, colorVertex);
}

namespace {

// Only the direction is normalised, so the vectors passed in may have any non-zero length. The
// ambient part is zero: these lights add nothing to surfaces turned away from them.
Light DirectionalLight(Vec3 direction, float diffuse, float specular) {
  Light light;
  light.diffuse = {diffuse, diffuse, diffuse, 1.0f};
  light.specular = {specular, specular, specular, 1.0f};
  light.ambient = {0, 0, 0, 0};
  light.position = direction;
  light.direction = Normalize(direction);
  light.range = 1000.0f;
  return light;
}

}  // namespace

// Brightness is read at the time of the call, so a later change reaches the lights only when this
// runs again. With intensity 1 and brightness 0.8 the diffuse levels are 0.8, 0.28 and 0.48.
// Specular is half of diffuse, except for the second light, where the two are equal.
void SetSceneLights(RenderDevice* device, float intensity) {
  const float b = GetBrightness();
  const Light lights[3] = {
      DirectionalLight({1, -1, 0.6f}, intensity * b, 0.5f * intensity * b),
      DirectionalLight({0, 1, 0.5f}, intensity * (b * 0.35f), intensity * (b * 0.35f)),
      DirectionalLight({-1, 0, 0.5f}, intensity * (b * 0.6f), 0.5f * intensity * (b * 0.6f)),
  };
  for (uint32_t i = 0; i < 3; ++i) {
    device->SetLight(i, lights[i]);
    device->LightEnable(i, true);
  }
}

}  // namespace trevox
