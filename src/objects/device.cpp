// Device: shutting the paddle down.
#include "objects/device.h"

#include "objects/game_object.h"
#include "world/game_world.h"

namespace trevox {

void Device::shutDown() {
  GameWorld* world = GetWorld();
  for (ModelObject* part : parts)
    if (world) world->destroyObject(part);
  parts.clear();
}

void Device::render(RenderDevice* device) {
  for (ModelObject* part : parts) part->render(device);
}

}  // namespace trevox
