// The preview rasteriser and the model contact sheet.
#include "contentgen/contactsheet/preview.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "contentgen/models.h"
#include "stb_image.h"
#include "contentgen/text_raster.h"

namespace contentgen {

namespace {

// Draws models in software and arranges them in a labelled grid. Collect flattens a model's frame
// tree into Placed entries, a borrowed mesh pointer with its combined matrix, so the model must
// outlive that list. RenderModel goes over the entries twice, because the scale is known only once
// the bounds of the whole model have been measured; the second pass fills triangles against a
// depth buffer, coloured by Shade and by pictures from TextureCache. ModelSheet chooses the
// models, renders each into its own tile and pastes it into the sheet.
struct Placed {
  const Mesh* mesh;
  M4 world;
};

// Walks depth-first and hands the product so far down to the children, so a mesh's matrix contains
// the view and each frame above it. The list order is also the draw order, which matters where
// translucent materials overlap.
void Collect(const Frame& f, const M4& parent, std::vector<Placed>& out) {
  M4 combined = f.local * parent;
  for (const Mesh& m : f.meshes) out.push_back({&m, combined});
  for (const Frame& c : f.children) Collect(c, combined, out);
}

// Starts from the emissive colour, which no light scales, and adds diffuse and specular per light.
// The sum can exceed 1; the caller caps it. A surface facing the viewer, n = (0, 0, -1), collects
// about 0.31 + 0.13 + 0.21 = 0.65 of its diffuse colour.
Rgb Shade(const Material& mat, V3 n) {
  // The scene's three directional lights at brightness 0.8, with a Blinn highlight towards the viewer.
  struct Light {
    V3 dir;
    float diffuse, specular;
  };
  const Light lights[3] = {{Unit({1, -1, 0.6f}), 0.8f, 0.4f}, {Unit({0, 1, 0.5f}), 0.28f, 0.28f},
                           {Unit({-1, 0, 0.5f}), 0.48f, 0.24f}};
  Rgb c = mat.emissive;
  for (const Light& l : lights) {
    // dir is the way the light travels, so it is reversed before being compared with the normal.
    V3 toLight = l.dir * -1.0f;
    float d = std::max(0.0f, Dot(n, toLight));
    c = c + mat.diffuse * (d * l.diffuse);
    // The viewer direction is the constant -z, which suits an orthographic view: it is the same
    // for each pixel.
    V3 half = Unit(toLight + V3{0, 0, -1});
    float s = std::pow(std::max(0.0f, Dot(n, half)), mat.power);
    c = c + mat.specular * (s * l.specular);
  }
  return c;
}

}  // namespace

const Image* TextureCache::Find(const std::string& folder, const std::string& name) {
  if (gameDir_.empty() || name.empty()) return nullptr;
  const std::string path = gameDir_ + "/" + folder + name;
  auto it = images_.find(path);
  // A stored null is a valid answer too: a file that failed to decode is not opened again for the
  // next material that names it.
  if (it != images_.end()) return it->second.get();
  std::unique_ptr<Image> img;
  int w, h, n;
  if (unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4)) {
    img = std::make_unique<Image>(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 4;
        img->At(x, y) = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
      }
    stbi_image_free(px);
  }
  // The map owns the picture, so the returned pointer stays good while the cache lives, even as
  // more entries are added.
  return (images_[path] = std::move(img)).get();
}

void RenderModel(const Model& model, const M4& view, Image& tile, TextureCache* textures, const std::string& folder) {
  std::vector<Placed> parts;
  for (const Frame& f : model.frames) Collect(f, view, parts);
  // Bounds are taken after the view transform, so a turned model is fitted by its turned outline.
  float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
  for (const Placed& p : parts)
    for (const V3& v : p.mesh->positions) {
      V3 q = TransformPoint(p.world, v);
      lo[0] = std::min(lo[0], q.x), hi[0] = std::max(hi[0], q.x);
      lo[1] = std::min(lo[1], q.y), hi[1] = std::max(hi[1], q.y);
    }
  // The width serves for both directions, in the depth buffer and in the clamps, so the tile must
  // be square.
  const int s = tile.Width();
  // The floor of 1e-3 keeps the division below finite for a model that shrinks to a point or has
  // no vertices.
  const float extent = std::max({hi[0] - lo[0], hi[1] - lo[1], 1e-3f});
  // The longer side fills 86% of the tile: a model 2 wide and 1 high in a 160 pixel tile gets
  // scale 68.8 and spans 137.6 pixels.
  const float scale = s * 0.86f / extent, cx = (lo[0] + hi[0]) * 0.5f, cy = (lo[1] + hi[1]) * 0.5f;
  std::vector<float> depth(static_cast<size_t>(s) * s, std::numeric_limits<float>::max());
  for (const Placed& p : parts) {
    const Mesh& m = *p.mesh;
    std::vector<const Image*> maps;
    // One entry per material, null where there is no picture, so maps shares its index with
    // m.materials.
    for (const Material& mat : m.materials) maps.push_back(textures ? textures->Find(folder, mat.texture) : nullptr);
    std::vector<V3> sp(m.positions.size()), nn(m.positions.size());
    for (size_t i = 0; i < m.positions.size(); ++i) {
      V3 q = TransformPoint(p.world, m.positions[i]);
      // y is flipped because rows grow downwards. z stays unscaled, since it is merely compared,
      // and a smaller z is nearer.
      sp[i] = {s * 0.5f + (q.x - cx) * scale, s * 0.5f - (q.y - cy) * scale, q.z};
      nn[i] = TransformNormal(p.world, m.normals[i]);
    }
    for (size_t t = 0; t < m.triangles.size(); ++t) {
      const auto& tri = m.triangles[t];
      const V3 &a = sp[tri[0]], &b = sp[tri[1]], &c = sp[tri[2]];
      // Screen y grows downwards here, so a front face (clockwise on a y-up screen) has positive area.
      float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      // Drops back faces and zero-area triangles together, which also protects the divisions by
      // area below.
      if (area <= 0) continue;
      const Material& mat = m.materials[m.triangleMaterial[t]];
      int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
      int x1 = std::min(s - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
      int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
      int y1 = std::min(s - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          float px = x + 0.5f, py = y + 0.5f;
          // Barycentric weights: each is the area of the part-triangle opposite a corner over the
          // whole, so w0 is 1 at a and 0 on the edge b-c. A negative weight means the pixel centre
          // lies outside.
          float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
          float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
          float w2 = 1 - w0 - w1;
          if (w0 < 0 || w1 < 0 || w2 < 0) continue;
          float z = w0 * a.z + w1 * b.z + w2 * c.z;
          float& zb = depth[static_cast<size_t>(y) * s + x];
          if (z >= zb) continue;
          // A translucent surface is hidden by nearer opaque ones but leaves no depth itself, so
          // it cannot block what is drawn later.
          if (mat.alpha >= 0.99f) zb = z;
          // Blending unit normals shortens them, so the result is made unit length again before
          // lighting.
          V3 n = Unit(nn[tri[0]] * w0 + nn[tri[1]] * w1 + nn[tri[2]] * w2);
          Material lit = mat;
          if (const Image* map = maps[m.triangleMaterial[t]]) {
            // Texture times the lit colour, as the game's first texture stage does.
            const V2 &ta = m.uvs[tri[0]], &tb = m.uvs[tri[1]], &tc = m.uvs[tri[2]];
            float u = ta.x * w0 + tb.x * w1 + tc.x * w2, v = ta.y * w0 + tb.y * w1 + tc.y * w2;
            // Repeats the texture beyond 0..1: 1.25 becomes 0.25 and -0.25 becomes 0.75.
            u -= std::floor(u);
            v -= std::floor(v);
            Rgba texel = map->Sample(u * map->Width(), v * map->Height());
            Rgb tint{texel.r, texel.g, texel.b};
            // The specular colour is not tinted, so highlights keep their own colour on a textured
            // surface.
            lit.diffuse = lit.diffuse * tint;
            lit.emissive = lit.emissive * tint;
          }
          Rgb col = Shade(lit, n);
          // Coverage comes from the material's alpha; the texel's alpha is not used.
          tile.Over(x, y, {std::min(col.r, 1.0f), std::min(col.g, 1.0f), std::min(col.b, 1.0f)}, mat.alpha);
        }
    }
  }
}

Image ModelSheet(const std::string& gameDir) {
  std::vector<ModelFile> all = BuildAllModels();
  TextureCache textures(gameDir);
  // Holds pointers into all, which must not grow or be reordered while they are in use.
  std::vector<const ModelFile*> shown;
  const std::vector<std::string>& kinds = BrickKinds();
  for (const ModelFile& f : all) {
    const std::string& p = f.path;
    if (p.find("Mission") != std::string::npos) {
      // Per stage every kind in its plain form; the plain brick's nine variants once, for stage 1.
      std::string stem = p.substr(p.rfind('/') + 1);
      // Drops the two characters of ".x", leaving a name that can be looked up among the kinds.
      stem = stem.substr(0, stem.size() - 2);
      bool plainKind = std::find(kinds.begin(), kinds.end(), stem) != kinds.end();
      // Accepts "brick" plus one more character. The slash after "Mission1" keeps a folder such as
      // "Mission10" from matching.
      bool brickVariant = p.find("Mission1/") != std::string::npos && stem.size() == 6 && stem.rfind("brick", 0) == 0;
      if (!plainKind && !brickVariant) continue;
    }
    shown.push_back(&f);
  }
  const int tile = 160, label = 22, columns = 10;
  const int rows = (static_cast<int>(shown.size()) + columns - 1) / columns;
  Image sheet(columns * tile, rows * (tile + label), {0.1f, 0.1f, 0.12f, 1});
  TextRaster raster("Liberation Sans");
  const M4 threeQuarter = RotateY(0.55f) * RotateX(0.35f);
  for (size_t i = 0; i < shown.size(); ++i) {
    Image t(tile, tile, {0.06f, 0.06f, 0.08f, 1});
    const bool spinner = shown[i]->path.find("robot-okr") != std::string::npos ||
                         shown[i]->path.find("robot-bomb") != std::string::npos;
    const std::string& path = shown[i]->path;
    RenderModel(shown[i]->model, spinner ? threeQuarter : M4{}, t, &textures, path.substr(0, path.rfind('/') + 1));
    const int ox = static_cast<int>(i % columns) * tile, oy = static_cast<int>(i / columns) * (tile + label);
    sheet.Composite(t, ox, oy);
    // Relies on each path carrying that nine-character prefix; substr throws for a path shorter
    // than nine.
    std::string name = shown[i]->path.substr(9);  // drop "Graphics/"
    Mask m = raster.Text(name, 12, 1.0f);
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width && x < tile - 4; ++x) sheet.Over(ox + 3 + x, oy + tile + 4 + y, {0.9f, 0.9f, 0.9f}, m.At(x, y));
  }
  return sheet;
}

}  // namespace contentgen
