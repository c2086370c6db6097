// Balls (radius 1.2), the sixteen bonus capsules (within the catch circle of radius 2, each in its own colour
// with its word on a wrapped label) and the missiles and bomb.
#include <cmath>
#include <string>

#include "contentgen/models.h"
#include "contentgen/textures.h"

namespace contentgen {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kBallRadius = 1.2f;

Part At(V3 p, uint32_t material) { return {Translate(p), material}; }

Model Ball(int kind) {
  Mesh m;
  m.name = "BallMesh";
  if (kind == 0) {
    Material chrome = Metal({1.0f, 1.0f, 1.0f});
    chrome.diffuse = {0.85f, 0.9f, 1.0f};
    chrome.power = 60;
    chrome.emissive = {0.2f, 0.3f, 0.38f};
    AddSphere(m, At({0, 0, 0}, m.AddMaterial(chrome)), kBallRadius, 16, 12);
    return SingleFrame("Ball", {std::move(m)});
  }
  // Plasma and fire balls: a glowing shell around a white-hot core.
  const Rgb c = kind == 1 ? Rgb{1.0f, 0.45f, 0.08f} : Rgb{0.8f, 0.35f, 1.0f};
  Material shell = Glow(c, 0.8f);
  shell.specular = {1, 1, 1};
  shell.power = 30;
  AddSphere(m, At({0, 0, 0}, m.AddMaterial(shell)), kBallRadius, 16, 12);
  Mesh core;
  core.name = "BallCore";
  AddSphere(core, At({0, 0, 0}, core.AddMaterial(Glow(Mix(c, Rgb{1, 1, 1}, 0.75f)))), kBallRadius * 0.6f, 10, 6);
  return SingleFrame("Ball", {std::move(m), std::move(core)});
}

const char* const kBonusFiles[16] = {"lifebonus",     "slowbonus",      "fastbonus",    "3bonus",
                                     "7bonus",        "smallbonus",     "bigbonus",     "usualballbonus",
                                     "plasmabonus",   "fireballbonus",  "bulletbonus",  "missilebonus",
                                     "supermissilebonus", "magnetbonus", "shieldbonus", "wallbonus"};

// A label wrapped around the front of the capsule's straight part, showing one cell of the label sheet.
void Label(Mesh& m, uint32_t mat, float radius, float halfLength, int cell) {
  const float u0 = (cell % 4) * 0.25f, v0 = (cell / 4) * 0.25f;
  const int steps = 8;
  const float span = 1.1f;  // radians either side of the front
  uint32_t base = static_cast<uint32_t>(m.positions.size());
  for (int j = 0; j <= steps; ++j) {
    float a = -span + 2 * span * j / steps;  // from the top round to the bottom
    V3 n{0, std::sin(-a), -std::cos(a)};
    for (int i = 0; i < 2; ++i) {
      float x = i == 0 ? -halfLength : halfLength;
      // The cell is square while the label is wider than high: use its middle band so letters keep shape.
      float v = v0 + 0.25f * (0.18f + 0.64f * j / steps);
      m.AddVertex({x, n.y * radius, n.z * radius}, n, {u0 + 0.25f * (0.04f + 0.92f * i), v});
    }
  }
  for (int j = 0; j < steps; ++j) m.AddQuad(base + 2 * j, base + 2 * j + 1, base + 2 * j + 3, base + 2 * j + 2, mat);
}

Model Bonus(int index) {
  const Rgb c = BonusColour(index);
  const float radius = 1.0f, halfLength = 1.0f;  // 4 long, 2 high: the catch circle of radius 2 just holds it
  Mesh m;
  m.name = "CapsuleMesh";
  uint32_t shell = m.AddMaterial(Glossy(c, 0.25f));
  AddCapsule(m, At({0, 0, 0}, shell), radius, halfLength, 14, 5);
  Mesh detail;
  detail.name = "CapsuleLabel";
  Material labelMat = Glossy({1, 1, 1}, 0.35f, "bonuslabels.bmp");
  Label(detail, detail.AddMaterial(labelMat), radius + 0.02f, halfLength * 0.92f, index);
  uint32_t band = detail.AddMaterial(Metal({0.9f, 0.9f, 0.95f}));
  for (float x : {-halfLength, halfLength})
    AddTorus(detail, {RotateY(kPi * 0.5f) * Translate({x, 0, 0}), band}, radius + 0.02f, 0.09f, 14, 4);
  return SingleFrame("Capsule", {std::move(m), std::move(detail)});
}

Model Missile(bool super) {
  const float r = super ? 0.5f : 0.35f, half = super ? 1.6f : 1.2f;
  Mesh m;
  m.name = "MissileMesh";
  uint32_t body = m.AddMaterial(Metal(super ? Rgb{0.6f, 0.45f, 0.85f} : Rgb{0.85f, 0.85f, 0.9f}));
  uint32_t nose = m.AddMaterial(super ? Glow({0.9f, 0.45f, 1.0f}) : Glossy({0.95f, 0.2f, 0.12f}, 0.2f));
  uint32_t fin = m.AddMaterial(Glossy(super ? Rgb{0.35f, 0.2f, 0.6f} : Rgb{0.8f, 0.15f, 0.1f}, 0.1f));
  uint32_t flame = m.AddMaterial(Glow({1.0f, 0.7f, 0.3f}));
  AddCylinder(m, At({0, 0, 0}, body), r, r, half, 12, true);
  AddCylinder(m, At({0, half + r * 1.2f, 0}, nose), r, 0.0f, r * 1.2f, 12, false);
  for (int k = 0; k < 4; ++k)
    AddBox(m, {Translate({r + 0.25f, -half + 0.35f, 0}) * RotateY(kPi * 0.5f * k), fin}, {0.3f, 0.4f, 0.05f});
  AddSphere(m, At({0, -half - 0.2f, 0}, flame), r * 0.8f, 8, 6);
  if (super)
    for (float y : {-0.5f, 0.5f}) AddTorus(m, {RotateX(kPi * 0.5f) * Translate({0, y, 0}), nose}, r + 0.02f, 0.07f, 12, 4);
  return SingleFrame("Missile", {std::move(m)});
}

// Twice the size of a ball and lit from within: a bomb must catch the eye on every backdrop.
Model Bomb() {
  constexpr float r = 2.0f;
  Mesh m;
  m.name = "BombMesh";
  uint32_t shell = m.AddMaterial(Glossy({0.95f, 0.22f, 0.1f}, 0.4f));
  uint32_t band = m.AddMaterial(Glow({1.0f, 0.92f, 0.35f}));
  uint32_t fin = m.AddMaterial(Metal({0.85f, 0.85f, 0.9f}));
  uint32_t fuse = m.AddMaterial(Glow({1.0f, 1.0f, 0.8f}));
  AddSphere(m, At({0, 0, 0}, shell), r, 16, 10);
  AddTorus(m, {RotateX(kPi * 0.5f), band}, r, 0.22f, 20, 4);
  // Tail fins on top with a burning fuse: the bomb falls nose down.
  AddCylinder(m, At({0, r + 0.1f, 0}, fin), 0.7f, 0.4f, 0.4f, 10, true);
  for (int k = 0; k < 2; ++k)
    AddBox(m, {RotateY(kPi * 0.5f * k) * Translate({0, r + 0.7f, 0}), fin}, {0.84f, 0.44f, 0.08f});
  AddSphere(m, At({0, r + 1.3f, 0}, fuse), 0.35f, 8, 6);
  return SingleFrame("Bomb", {std::move(m)});
}

}  // namespace

void AddBallModels(std::vector<ModelFile>& out) {
  out.push_back({"Graphics/ball.x", Ball(0), true});
  out.push_back({"Graphics/fireball.x", Ball(1), false});
  out.push_back({"Graphics/plasmaball.x", Ball(2), false});
}

void AddBonusModels(std::vector<ModelFile>& out) {
  for (int i = 0; i < 16; ++i) out.push_back({std::string("Graphics/") + kBonusFiles[i] + ".x", Bonus(i), false});
}

void AddProjectileModels(std::vector<ModelFile>& out) {
  out.push_back({"Graphics/missile.x", Missile(false), false});
  out.push_back({"Graphics/supermissile.x", Missile(true), false});
  out.push_back({"Graphics/bomb.x", Bomb(), false});
}

}  // namespace contentgen
