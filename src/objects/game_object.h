// The base classes of everything on the playfield: GameObject, ModelObject and Target, with their timing and hit rules.
#pragma once

#include <cstdint>
#include <string>

#include "core/math3d.h"
#include "platform/render_device.h"

namespace trevox {

class AnimatedModel;
class Device;
class ModelObject;
class ModelRegistry;
struct MeshGeometry;

// The depth of the paddle, bricks and robots; balls sit 4 nearer the viewer, bonuses 8.
constexpr float deviceDepth = 55.0f + 10.0f;

enum BallKind { kUsualBall = 0, kFireBall = 1, kPlasmaBall = 2 };
enum HitSide { kNoSide = 0, kTopSide = 1, kBottomSide = 2, kLeftSide = 3, kRightSide = 4 };

class GameObject {
 public:
  GameObject() = default;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  virtual void onTick(float dt) {}
  virtual void update(float dt) {}
  virtual ~GameObject() = default;
  virtual void render(RenderDevice* device) = 0;

  // Gives the object the model of its name from the registry (objects without a model ignore it).
  virtual void bindModel(const ModelRegistry* registry) {}

  // This object as a ModelObject, or nullptr: the paddle pass asks it of every object every frame, and a
  // dynamic_cast there cost more than the pass itself.
  virtual ModelObject* asModelObject() { return nullptr; }

  // The world drives every object through this once per frame; false once the object is finished.
  bool step(float dt);

  float period = 0.0f;
  float elapsed = 0.0f;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  int dead = 0;

  // Set by the world when it has taken the object out of every list and will delete it after the pass.
  bool removalPending = false;
};

class ModelObject : public GameObject {
 public:
  void render(RenderDevice* device) override;
  ModelObject* asModelObject() final { return this; }
  virtual int collideDevice(Device* device) { return 0; }

  // Looks the name up in the current theme's models; logs "<name> doesn't exist." when it is not there.
  AnimatedModel* setModel(const std::string& name);
  void bindModel(const ModelRegistry* registry) override;
  // Draws the model at the object's position under `transform` (a rotation before the translation, or identity).
  void renderModelWith(RenderDevice* device, const Matrix& transform);
  // Draws the model with this world transform.
  void renderModelAt(RenderDevice* device, const Matrix& world);

  std::string modelName;
  AnimatedModel* model = nullptr;

 private:
  void rememberBinding(const ModelRegistry* registry);

  // The registry and generation `model` was looked up in: the world binds every object at every frame, and
  // while neither has changed the lookup would find the same model again.
  const ModelRegistry* boundRegistry_ = nullptr;
  uint64_t boundGeneration_ = 0;
};

class Target : public ModelObject {
 public:
  Target(float x, float y, float z, int hits);

  virtual void onRemoved() {}
  virtual void destroy() { dead = 1; }
  virtual void onLevelEnd() { destroy(); }
  virtual void hit();
  virtual void playHitSound();
  virtual int blast();
  virtual float ballHit(int kind, int side, float slope);

  // True while the target's look follows from its model and its place alone: the scene then keeps it in a
  // picture redrawn only when one of them changes. A kind whose look changes with anything else (time, an
  // animation, a state drawn without a model of its own) answers false and is drawn every frame.
  virtual bool holdsStill() const { return false; }

  // Lights the fuse; a fuse already burning or burnt down is not restarted.
  void ignite();

  int hits = 0;
  int ignited = 0;
  float fuseTime = 0.0f;
  float halfWidth = 0.0f;
  float extentUp = 0.0f;
  float extentDown = 0.0f;
};

// A ray against a mesh in the mesh's own space; distance is in units of the direction's length.
bool intersectMesh(const MeshGeometry* mesh, Vec3 direction, Vec3 origin, float* distanceOut);

// A playfield point as fractions of the screen from the top-left corner.
Vec3 playfieldToScreen(Vec3 p);

// Plays a sound of the current theme by file name ("ballrect.wav").
void PlaySound(const char* name);

}  // namespace trevox
