// Brick models of one stage: every kind in its plain form, the coloured kinds also in variants 1..9; 5 x 3 units,
// bevelled, with a front detail that tells the kind at a glance.
#include <algorithm>
#include <cmath>
#include <string>

#include "contentgen/models.h"

namespace contentgen {

namespace {

constexpr float kHalfW = 2.5f, kHalfH = 1.5f, kHalfD = 1.5f, kBevel = 0.45f;
const char* kFace = "brickface.bmp";

Part At(V3 p, uint32_t material) { return {Translate(p), material}; }

// The bevelled slab, from y = bottom to y = top (the partial bricks lose height from below).
void Slab(Mesh& m, uint32_t mat, float bottom = -kHalfH, float top = kHalfH) {
  const float hh = (top - bottom) * 0.5f;
  AddRoundedBox(m, At({0, (top + bottom) * 0.5f, 0}, mat), {kHalfW, hh, kHalfD}, std::min(kBevel, hh * 0.6f), 1);
}

// A raised front panel, slightly inset from the slab's rim.
void Panel(Mesh& m, uint32_t mat, float bottom = -kHalfH, float top = kHalfH) {
  const float hh = (top - bottom) * 0.5f - 0.42f;
  if (hh <= 0.05f) return;
  AddRoundedBox(m, At({0, (top + bottom) * 0.5f, -kHalfD}, mat), {kHalfW - 0.42f, hh, 0.14f}, 0.12f, 1);
}

void Pips(Mesh& m, uint32_t mat, int count) {
  for (int i = 0; i < count; ++i) {
    float x = (i - (count - 1) * 0.5f) * 1.1f;
    AddSphere(m, At({x, 0, -kHalfD - 0.12f}, mat), 0.32f, 8, 4);
  }
}

Mesh Body(const std::string& name) {
  Mesh m;
  m.name = name;
  return m;
}

Mesh Brick(const std::string& kind, Rgb c) {
  Mesh m = Body("BrickMesh");
  const Rgb light = Mix(c, Rgb{1, 1, 1}, 0.3f);
  if (kind == "brick") {
    uint32_t body = m.AddMaterial(Glossy(c, 0.22f, kFace)), panel = m.AddMaterial(Glossy(light, 0.3f, kFace));
    Slab(m, body);
    Panel(m, panel);
  } else if (kind == "hardbrick") {
    // Armoured: a dark metal slab, the colour on a panel crossed by two steel ribs.
    uint32_t body = m.AddMaterial(Metal(Mix(c, Rgb{0.5f, 0.5f, 0.55f}, 0.6f) * 0.6f, kFace));
    uint32_t panel = m.AddMaterial(Glossy(c, 0.25f, kFace)), rib = m.AddMaterial(Metal({0.75f, 0.78f, 0.82f}));
    Slab(m, body);
    Panel(m, panel);
    for (float y : {-0.45f, 0.45f}) AddBox(m, At({0, y, -kHalfD - 0.2f}, rib), {kHalfW - 0.3f, 0.11f, 0.08f});
  } else if (kind == "bombbrick") {
    uint32_t body = m.AddMaterial(Glossy(c * 0.35f, 0.05f, kFace)), bomb = m.AddMaterial(Glossy(c, 0.35f));
    uint32_t fuse = m.AddMaterial(Metal({0.8f, 0.8f, 0.8f})), spark = m.AddMaterial(Glow({1.0f, 0.85f, 0.4f}));
    Slab(m, body);
    AddSphere(m, At({0, -0.1f, -kHalfD + 0.2f}, bomb), 1.0f, 10, 6);
    AddCylinder(m, {RotateZ(-0.5f) * Translate({0.35f, 1.0f, -kHalfD + 0.2f}), fuse}, 0.12f, 0.12f, 0.25f, 6, true);
    AddSphere(m, At({0.62f, 1.25f, -kHalfD + 0.2f}, spark), 0.2f, 6, 4);
  } else if (kind == "alwaysbrick") {
    // Indestructible: steel with the colour only as a tint, four rivets.
    uint32_t body = m.AddMaterial(Metal(Mix(Rgb{0.62f, 0.66f, 0.72f}, c, 0.25f), kFace));
    uint32_t rivet = m.AddMaterial(Metal({0.9f, 0.9f, 0.95f}));
    Slab(m, body);
    for (float x : {-1.85f, 1.85f})
      for (float y : {-0.85f, 0.85f}) AddSphere(m, At({x, y, -kHalfD}, rivet), 0.22f, 6, 4);
  } else if (kind.rfind("switchbrick", 0) == 0) {
    int state = kind.back() - '0';  // 3, 2, 1 hits to go: brighter with more
    uint32_t body = m.AddMaterial(Glossy(c * (0.55f + 0.15f * state), 0.2f, kFace));
    uint32_t pip = m.AddMaterial(Glow(Mix(c, Rgb{1, 1, 1}, 0.6f)));
    Slab(m, body);
    Pips(m, pip, state);
  } else if (kind == "transparentbrick") {
    Material glass = Glossy(Mix(c, Rgb{1, 1, 1}, 0.4f), 0.3f);
    glass.alpha = 0.45f;
    glass.power = 90;
    glass.specular = {1, 1, 1};
    Material core = Glow(c, 0.25f);
    uint32_t g = m.AddMaterial(glass), k = m.AddMaterial(core);
    Slab(m, g);
    AddRoundedBox(m, At({0, 0, 0}, k), {kHalfW - 0.7f, kHalfH - 0.7f, kHalfD - 0.7f}, 0.2f, 1);
  } else if (kind.rfind("animatedbrick", 0) == 0) {
    // Three frames: a light bar sweeps left to right and the panel pulses.
    int frame = kind.back() - '1';
    uint32_t body = m.AddMaterial(Glossy(c * 0.75f, 0.2f, kFace));
    uint32_t panel = m.AddMaterial(Glossy(light, 0.25f + 0.25f * frame, kFace));
    uint32_t bar = m.AddMaterial(Glow(Mix(c, Rgb{1, 1, 1}, 0.7f)));
    Slab(m, body);
    Panel(m, panel);
    AddBox(m, At({-1.3f + 1.3f * frame, 0, -kHalfD - 0.2f}, bar), {0.35f, 0.62f, 0.06f});
  } else if (kind.rfind("partialbrick", 0) == 0) {
    // Each hit halves what lies below the centre: the bottom at -1.5, then -0.75, then -0.375.
    int frame = kind.back() - '1';
    float bottom = -kHalfH / static_cast<float>(1 << frame);
    uint32_t body = m.AddMaterial(Glossy(c, 0.22f, kFace)), stripe = m.AddMaterial(Glossy(c * 0.3f, 0.02f));
    Slab(m, body, bottom, kHalfH);
    Panel(m, m.AddMaterial(Glossy(light, 0.28f, kFace)), bottom, kHalfH);
    for (int i = -2; i <= 2; ++i)  // hazard chevrons along the top edge
      AddBox(m, {RotateZ(0.6f) * Translate({i * 0.9f, kHalfH - 0.25f, -kHalfD - 0.16f}), stripe}, {0.12f, 0.18f, 0.05f});
  } else if (kind.rfind("brotherbrick", 0) == 0) {
    bool switched = kind.back() == '2';
    uint32_t body = m.AddMaterial(Glossy(c * (switched ? 1.0f : 0.7f), switched ? 0.4f : 0.2f, kFace));
    Material ringMat = switched ? Glow(Mix(c, Rgb{1, 1, 1}, 0.5f)) : Metal({0.85f, 0.85f, 0.9f});
    uint32_t ring = m.AddMaterial(ringMat);
    Slab(m, body);
    // Two linked rings: the pair belongs together.
    AddTorus(m, At({-0.45f, 0, -kHalfD - 0.1f}, ring), 0.62f, 0.14f, 14, 4);
    AddTorus(m, At({0.45f, 0, -kHalfD - 0.1f}, ring), 0.62f, 0.14f, 14, 4);
  } else if (kind == "surprisebrick" || kind == "emptysurprisebrick") {
    bool empty = kind == "emptysurprisebrick";
    uint32_t body = m.AddMaterial(Glossy(empty ? c * 0.45f : c, empty ? 0.08f : 0.24f, kFace));
    Slab(m, body);
    if (empty) {
      uint32_t socket = m.AddMaterial(Glossy({0.02f, 0.02f, 0.03f}, 0));
      AddRoundedBox(m, At({0, 0, -kHalfD}, socket), {0.8f, 0.8f, 0.05f}, 0.2f, 1);
    } else {
      // A faceted gem: an octahedron with a hot core.
      Material gem = Glow({1.0f, 0.92f, 0.55f});
      gem.specular = {1, 1, 1};
      gem.power = 100;
      uint32_t g = m.AddMaterial(gem);
      AddSphere(m, {Scale({1.0f, 1.15f, 0.6f}) * Translate({0, 0, -kHalfD - 0.05f}), g}, 0.95f, 4, 2);
    }
  }
  return m;
}

}  // namespace

const std::vector<std::string>& BrickKinds() {
  static const std::vector<std::string> kKinds = {
      "brick",          "hardbrick",      "bombbrick",     "alwaysbrick",   "switchbrick1",  "switchbrick2",
      "switchbrick3",   "transparentbrick", "animatedbrick1", "animatedbrick2", "animatedbrick3", "partialbrick1",
      "partialbrick2",  "partialbrick3",  "brotherbrick1", "brotherbrick2", "surprisebrick", "emptysurprisebrick"};
  return kKinds;
}

const std::vector<std::string>& VariantBrickKinds() {
  // A theme load holds at most 100 models, common ones included, so only the kinds that levels colour with
  // a variant digit get the nine colours: 46 common + 18 plain kinds + 3 x 9 variants = 91.
  static const std::vector<std::string> kKinds = {"brick", "hardbrick", "bombbrick"};
  return kKinds;
}

void AddBrickModels(std::vector<ModelFile>& out, const StageTheme& theme) {
  const std::vector<std::string>& coloured = VariantBrickKinds();
  for (const std::string& kind : BrickKinds())
    for (int variant = 0; variant <= 9; ++variant) {
      if (variant > 0 && std::find(coloured.begin(), coloured.end(), kind) == coloured.end()) continue;
      const std::string name = kind + (variant ? std::to_string(variant) : "");
      ModelFile f;
      f.path = theme.folder + name + ".x";
      f.model = SingleFrame("Brick", {Brick(kind, VariantColour(theme, variant))});
      // One theme's plain brick goes out in the binary encoding so both readers are used.
      f.binary = theme.stage == 1 && variant == 0 && kind == "brick";
      out.push_back(std::move(f));
    }
}

}  // namespace contentgen
