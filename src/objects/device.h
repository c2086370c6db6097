// Device: the player's paddle, three stacked parts in the world's object list and the state of the whole.
#pragma once

#include <memory>
#include <vector>

#include "objects/game_object.h"

namespace trevox {

class DevicePart : public ModelObject {
 public:
  DevicePart(float x, float y, float z, const char* modelName);
  void render(RenderDevice* device) override;

  float tilt = 0.0f;
  int squashed = 0;
};

// The bottom part: flashes now and then, and never squashes.
class DeviceBottom : public DevicePart {
 public:
  DeviceBottom(float x, float y, float z);
  void onTick(float dt) override;
  void render(RenderDevice* device) override;
};

enum Weapon { kNoWeapon = 0, kGuns = 1, kMissiles = 2, kSuperMissiles = 3 };

class Device {
 public:
  static constexpr float kKeyStep = 0.3f;       // units a held key moves the paddle ...
  static constexpr float kKeyStepTime = 0.01f;  // ... for each this many seconds of play

  Device(float x, float y, float z);
  virtual ~Device() = default;
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Asks the world to destroy each part; the world deletes the Device afterwards.
  void shutDown();

  float x() const { return top->x; }
  float y() const { return top->y; }
  float z() const { return top->z; }

  float bounceSlope(float x) const;
  // A held key moves the paddle 0.3 units for every 0.01 s of play (dt: the play time of this frame), at any
  // frame rate; the time short of a whole step is kept for the next call.
  Status moveKeyboard(int direction, float dt = kKeyStepTime);
  // False when the move was refused (it would take the paddle past a limit).
  bool move(float dx);
  // Where the centre may go: the ends stop at the side walls' inner faces, whatever the paddle's width.
  float lowestX() const;
  float highestX() const;
  void setPosition(float x, float y, float z);
  void raise(float dy);
  int shrink();
  int grow();
  void armGuns();
  void armMissiles();
  void armSuperMissiles();
  void setMagnet(int flag) { magnet = flag; }
  void setShield(int flag) { shield = flag; }
  void fire();
  void takeHit(int shieldable);
  void restore() { raise(-100.0f); }
  void resetDevice();
  void update(float dt);
  int flyIn();
  int flyAway(float dt);
  virtual void render(RenderDevice* device);

  DevicePart* top = nullptr;
  DevicePart* middle = nullptr;
  DeviceBottom* bottom = nullptr;
  Vec3 sparklePoint;
  float sparkleOffset = 0.0f;
  float width = 15.0f;
  int bounced = 0;
  std::vector<float> dipOffsets;
  int dipIndex = 0;
  int moveDir = 0;
  float fireAccumulator = 0.9f;
  float lastFireTime = 0.0f;
  float tickAccumulator = 0.0f;
  float tilt = 0.0f;
  int weapon = kNoWeapon;
  float lastMove = 0.0f;  // the sideways move of the current frame, which the exhaust follows
  double keyTime = 0.0;   // held-key time not yet spent on a whole step
  int magnet = 0;
  int shield = 0;

 private:
  void tick();
  void dip();
  void turn();
  void addExhaust(int count);
  void drawGlow(RenderDevice* device, const char* texture);
  void drawSparkle(RenderDevice* device);
  void fireShot(float x, float y, float z);
  template <typename T>
  T* adopt(T* part, const char* failure);

  std::vector<std::unique_ptr<DevicePart>> refusedParts_;
};

}  // namespace trevox
