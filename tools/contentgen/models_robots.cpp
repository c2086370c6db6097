// Robot models: four kinds (plain, fire, okr, bomb) for every robot name word. The first mesh is a closed hull
// matching the collision box around the origin; plain robots carry a skinned, animated antenna (two bones).
#include <cmath>
#include <string>

#include "contentgen/models.h"

namespace contentgen {

namespace {

constexpr float kPi = 3.14159265f;
const char* kSkin = "robotskin.bmp";

Part At(V3 p, uint32_t material) { return {Translate(p), material}; }

struct RobotLook {
  std::string name;
  bool big;    // the large box (9 x 6, or 12 x 6 for okr and bomb robots)
  Rgb accent;  // visor and lights
};

// s and a are small, b and c big; every name has its own light colour.
const std::vector<RobotLook>& Looks() {
  static const std::vector<RobotLook> kLooks = {{"s", false, {0.2f, 0.9f, 1.0f}},
                                                {"a", false, {0.4f, 1.0f, 0.45f}},
                                                {"b", true, {1.0f, 0.45f, 0.15f}},
                                                {"c", true, {0.8f, 0.4f, 1.0f}}};
  return kLooks;
}

// The antenna: a thin mast from the body's top, its lower half bound to the body and its upper half to the
// tip bone, blended in between, so the tip can sway.
void AddAntenna(Frame& body, float top, Rgb accent) {
  Mesh m;
  m.name = "Antenna";
  uint32_t mast = m.AddMaterial(Metal({0.8f, 0.8f, 0.85f}));
  uint32_t bulb = m.AddMaterial(Glow(accent));
  AddCylinder(m, At({0, top + 0.9f, 0.3f}, mast), 0.12f, 0.08f, 0.9f, 6, true);
  const uint32_t bulbStart = static_cast<uint32_t>(m.positions.size());
  AddSphere(m, At({0, top + 1.9f, 0.3f}, bulb), 0.28f, 8, 6);
  Skin base{"RobotBody", {}, {}, M4{}};
  Skin tip{"AntennaTip", {}, {}, Translate({0, -top, 0})};
  for (uint32_t i = 0; i < m.positions.size(); ++i) {
    float t = i >= bulbStart ? 1.0f : std::clamp((m.positions[i].y - top) / 1.8f, 0.0f, 1.0f);
    if (t < 1) {
      base.vertices.push_back(i);
      base.weights.push_back(1 - t);
    }
    if (t > 0) {
      tip.vertices.push_back(i);
      tip.weights.push_back(t);
    }
  }
  m.skins = {base, tip};
  m.maxWeightsPerVertex = 2;
  m.maxWeightsPerFace = 2;
  body.meshes.push_back(std::move(m));
  Frame bone;
  bone.name = "AntennaTip";
  bone.local = Translate({0, top, 0});
  body.children.push_back(std::move(bone));
}

// A downward thruster flame in a frame of its own, so that its keys can stretch it.
void AddThruster(Frame& body, float bottom) {
  Mesh m;
  m.name = "ThrusterFlame";
  Material flame = Glow({1.0f, 0.6f, 0.2f}, 0.85f);
  AddCylinder(m, {Translate({0, -0.6f, 0}), m.AddMaterial(flame)}, 0.0f, 0.45f, 0.6f, 10, true);
  Frame f;
  f.name = "Thruster";
  f.local = Translate({0, -bottom, 0});
  f.meshes.push_back(std::move(m));
  body.children.push_back(std::move(f));
}

Model Robot(const std::string& kind, const RobotLook& look) {
  const bool spinner = kind == "robot-okr" || kind == "robot-bomb";
  const float w = spinner ? (look.big ? 12.0f : 7.0f) : (look.big ? 9.0f : 7.0f);
  const float h = spinner ? (look.big ? 6.0f : 3.7f) : (look.big ? 6.0f : 4.0f);
  const Rgb steel = kind == "robot-fire" ? Rgb{0.7f, 0.55f, 0.5f} : kind == "robot-bomb" ? Rgb{0.5f, 0.5f, 0.45f}
                                                                                         : Rgb{0.62f, 0.68f, 0.78f};
  Frame body;
  body.name = "RobotBody";
  Mesh hull;
  hull.name = "RobotHull";
  uint32_t shell = hull.AddMaterial(Metal(steel, kSkin));
  Mesh detail;
  detail.name = "RobotDetail";
  uint32_t glow = detail.AddMaterial(Glow(look.accent));
  uint32_t dark = detail.AddMaterial(Glossy({0.04f, 0.05f, 0.07f}, 0));
  uint32_t trim = detail.AddMaterial(Metal({0.85f, 0.85f, 0.9f}));
  if (!spinner) {
    // A drone: a rounded body filling the box, a visor, side thrusters.
    AddRoundedBox(hull, At({0, 0, 0}, shell), {w * 0.5f, h * 0.5f, 1.8f}, h * 0.3f, 2);
    AddRoundedBox(detail, At({0, h * 0.1f, -1.75f}, dark), {w * 0.32f, h * 0.16f, 0.1f}, 0.2f, 1);
    AddBox(detail, At({0, h * 0.1f, -1.87f}, glow), {w * 0.26f, h * 0.05f, 0.03f});
    for (float s : {-1.0f, 1.0f}) AddCylinder(detail, At({s * w * 0.42f, -h * 0.42f, 0}, trim), 0.45f, 0.3f, 0.35f, 10, true);
    if (kind == "robot-fire")
      AddCylinder(detail, At({0, -h * 0.5f - 0.3f, -0.6f}, trim), 0.32f, 0.32f, 0.6f, 10, true);
  } else {
    // A saucer that spins about y: round in x and z, flat in y, ringed with lights.
    AddSphere(hull, {Scale({w * 0.5f, h * 0.5f, w * 0.5f}), shell}, 1.0f, 18, 10);
    AddTorus(detail, {RotateX(kPi * 0.5f), trim}, w * 0.5f - 0.15f, 0.25f, 24, 4);
    for (int k = 0; k < 8; ++k) {
      float a = 2 * kPi * k / 8;
      AddSphere(detail, At({std::cos(a) * (w * 0.5f - 0.1f), 0, std::sin(a) * (w * 0.5f - 0.1f)}, glow), 0.3f, 6, 4);
    }
    AddSphere(detail, {Scale({1, 0.6f, 1}) * Translate({0, h * 0.42f, 0}), glow}, w * 0.16f, 10, 6);
    if (kind == "robot-bomb")
      AddCylinder(detail, At({0, -h * 0.45f, 0}, dark), w * 0.16f, w * 0.1f, 0.3f, 12, true);
  }
  body.meshes.push_back(std::move(hull));
  body.meshes.push_back(std::move(detail));
  Model model;
  if (kind == "robot") {
    AddAntenna(body, h * 0.5f, look.accent);
    AddThruster(body, h * 0.5f);
    model.animationSet = "RobotIdle";
    // Matrix keys over 0..4800. The game plays a robot at the phase of its 0.03 s tick, which reaches only
    // the first 3 % of that span: the thruster flickers there, tick by tick, while the antenna's slow sway
    // spans the whole length and shows where a model is played through.
    Track flame;
    flame.frame = "Thruster";
    const float flicker[7] = {1.0f, 0.7f, 1.15f, 0.8f, 1.05f, 0.65f, 1.0f};
    for (int k = 0; k < 7; ++k)
      flame.keys.push_back({static_cast<uint32_t>(k * 24), Scale({1, flicker[k], 1}) * Translate({0, -h * 0.5f, 0})});
    flame.keys.push_back({4800, Translate({0, -h * 0.5f, 0})});
    model.tracks.push_back(std::move(flame));
    Track sway;
    sway.frame = "AntennaTip";
    for (int k = 0; k <= 8; ++k) {
      float angle = 0.35f * std::sin(2 * kPi * k / 8);
      sway.keys.push_back({static_cast<uint32_t>(k * 600), RotateZ(angle) * Translate({0, h * 0.5f, 0})});
    }
    model.tracks.push_back(std::move(sway));
  }
  model.frames.push_back(std::move(body));
  return model;
}

}  // namespace

const std::vector<std::string>& RobotNames() {
  static const std::vector<std::string> kNames = {"s", "a", "b", "c"};
  return kNames;
}

void AddRobotModels(std::vector<ModelFile>& out) {
  for (const RobotLook& look : Looks())
    for (const char* kind : {"robot", "robot-fire", "robot-okr", "robot-bomb"})
      out.push_back({std::string("Graphics/") + kind + look.name + ".x", Robot(kind, look), false});
}

}  // namespace contentgen
