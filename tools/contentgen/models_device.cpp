// The paddle's parts: three top bars (widths 11, 15, 20; their upper face is the paddle line 1.5 above the
// centre), the middle hub and the engine bottom with its weapon forms. Each part's first mesh is a closed
// hull around the part's origin, since balls and bonuses test it with rays cast from inside.
#include <cmath>

#include "contentgen/models.h"

namespace contentgen {

namespace {

const char* kMetal = "paddlemetal.bmp";
const Rgb kTrim{0.25f, 0.85f, 1.0f};

Part At(V3 p, uint32_t material) { return {Translate(p), material}; }

Model Top(float width) {
  const float half = width * 0.5f;
  Mesh hull;
  hull.name = "TopHull";
  uint32_t body = hull.AddMaterial(Metal({0.9f, 0.92f, 0.96f}, kMetal));
  AddRoundedBox(hull, At({0, 0.5f, 0}, body), {half, 1.0f, 1.4f}, 0.55f, 2);
  Mesh trim;
  trim.name = "TopTrim";
  uint32_t glow = trim.AddMaterial(Glow(kTrim));
  uint32_t dark = trim.AddMaterial(Glossy({0.05f, 0.07f, 0.1f}, 0));
  // Light strips along the front and glowing end caps.
  AddBox(trim, At({0, 0.55f, -1.42f}, glow), {half - 1.6f, 0.09f, 0.04f});
  AddBox(trim, At({0, 0.15f, -1.41f}, dark), {half - 1.2f, 0.16f, 0.04f});
  for (float x : {-half + 0.5f, half - 0.5f}) AddRoundedBox(trim, At({x, 0.5f, 0}, glow), {0.35f, 0.75f, 1.45f}, 0.2f, 1);
  return SingleFrame("Top", {std::move(hull), std::move(trim)});
}

Model Middle() {
  Mesh hull;
  hull.name = "MiddleHull";
  uint32_t body = hull.AddMaterial(Metal({0.35f, 0.4f, 0.48f}, kMetal));
  AddRoundedBox(hull, At({0, -1.2f, 0}, body), {4.5f, 1.6f, 1.6f}, 0.6f, 2);
  Mesh core;
  core.name = "MiddleCore";
  uint32_t glow = core.AddMaterial(Glow(kTrim));
  uint32_t frame = core.AddMaterial(Metal({0.8f, 0.82f, 0.86f}));
  AddRoundedBox(core, At({0, -1.3f, -1.6f}, frame), {2.4f, 0.75f, 0.12f}, 0.2f, 1);
  AddRoundedBox(core, At({0, -1.3f, -1.72f}, glow), {2.0f, 0.42f, 0.06f}, 0.15f, 1);
  return SingleFrame("Middle", {std::move(hull), std::move(core)});
}

// The engine block: wider at the foot, tapering up into the hub so that it still encloses the origin.
Mesh BottomHull() {
  Mesh hull;
  hull.name = "BottomHull";
  uint32_t body = hull.AddMaterial(Metal({0.55f, 0.58f, 0.64f}, kMetal));
  const float top = 0.3f, bottom = -4.0f;
  AddRoundedBox(hull, At({0, (top + bottom) * 0.5f, 0}, body), {4.6f, (top - bottom) * 0.5f, 1.3f}, 0.5f, 2);
  Deform(hull, 0, [&](V3& p, V3& n) {
    float t = (p.y - bottom) / (top - bottom);  // 0 at the foot, 1 at the top
    float s = 1.0f - 0.45f * t;
    p.x *= s;
    n.x /= s;
  });
  return hull;
}

Model Bottom(int weapon) {
  Mesh detail;
  detail.name = "BottomDetail";
  uint32_t nozzle = detail.AddMaterial(Metal({0.3f, 0.32f, 0.36f}));
  uint32_t fire = detail.AddMaterial(Glow({1.0f, 0.55f, 0.15f}));
  for (float x : {-2.6f, 2.6f}) {
    AddCylinder(detail, At({x, -4.35f, 0}, nozzle), 0.95f, 0.7f, 0.4f, 12, true);
    AddCylinder(detail, At({x, -4.78f, 0}, fire), 0.7f, 0.7f, 0.04f, 12, true);
  }
  if (weapon == 1) {
    // Twin guns whose muzzles sit where the shots appear (5 units out, 1 up).
    uint32_t steel = detail.AddMaterial(Metal({0.85f, 0.85f, 0.9f}));
    uint32_t tip = detail.AddMaterial(Glow({1.0f, 0.85f, 0.3f}));
    // The barrels stand in front of the top bar so their glowing tips show above it.
    for (float x : {-5.0f, 5.0f}) {
      AddBox(detail, At({x, -1.8f, -0.6f}, steel), {0.7f, 0.9f, 1.2f});
      AddCylinder(detail, At({x, 0.3f, -1.75f}, steel), 0.3f, 0.3f, 1.6f, 10, true);
      AddCylinder(detail, At({x, 1.95f, -1.75f}, tip), 0.26f, 0.26f, 0.1f, 10, true);
    }
  } else if (weapon >= 2) {
    // Missile pods: slim (missiles) or heavy with a violet charge (super missiles).
    const bool super = weapon == 3;
    uint32_t pod = detail.AddMaterial(Metal(super ? Rgb{0.5f, 0.35f, 0.7f} : Rgb{0.75f, 0.75f, 0.8f}));
    uint32_t head = detail.AddMaterial(super ? Glow({0.85f, 0.4f, 1.0f}) : Glossy({0.95f, 0.2f, 0.15f}, 0.2f));
    const float r = super ? 0.75f : 0.55f;
    for (float x : {-5.0f, 5.0f}) {
      const float z = -1.5f - r;  // in front of the top bar
      AddCylinder(detail, At({x, -1.0f, z}, pod), r, r, 1.6f, 12, true);
      AddCylinder(detail, At({x, 1.05f, z}, head), r * 0.9f, 0.0f, 0.45f, 12, true);
      AddBox(detail, At({x, -2.4f, z}, pod), {r * 1.6f, 0.12f, 0.1f});
    }
  }
  return SingleFrame("Bottom", {BottomHull(), std::move(detail)});
}

}  // namespace

void AddDeviceModels(std::vector<ModelFile>& out) {
  out.push_back({"Graphics/top-small.x", Top(11), false});
  out.push_back({"Graphics/top.x", Top(15), false});
  out.push_back({"Graphics/top-big.x", Top(20), false});
  out.push_back({"Graphics/middle.x", Middle(), false});
  out.push_back({"Graphics/bottom.x", Bottom(0), false});
  out.push_back({"Graphics/bottom-fire.x", Bottom(1), false});
  out.push_back({"Graphics/bottom-missile.x", Bottom(2), false});
  out.push_back({"Graphics/bottom-supermissile.x", Bottom(3), false});
}

}  // namespace contentgen
