// Device: the player's paddle, made of three parts that live in the world's object list.
#pragma once

#include <vector>

#include "platform/render_device.h"

namespace trevox {

class ModelObject;

class Device {
 public:
  virtual ~Device() = default;
  // Asks the world to destroy each part; the world deletes the Device afterwards.
  void shutDown();
  virtual void render(RenderDevice* device);
  // The bottom part (the third), or nullptr while the paddle has no parts.
  ModelObject* bottom() const { return parts.size() >= 3 ? parts[2] : nullptr; }

  std::vector<ModelObject*> parts;
  float lastMove = 0.0f;  // the sideways move of the last tick, which the exhaust follows
};

}  // namespace trevox
