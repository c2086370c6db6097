// GameLink over GameWorld: the application's calls mapped onto the world's members and operations.
#include "app/world_link.h"

#include "media/model_registry.h"
#include "world/game_world.h"

namespace trevox {
namespace {

class WorldLink final : public GameLink {
 public:
  WorldLink() : world_(std::make_unique<GameWorld>()) { SetWorld(world_.get()); }
  ~WorldLink() override {
    world_.reset();  // the world's own shutdown (music, objects, models, camera) runs while it is still current
    SetWorld(nullptr);
  }

  int GameMode() const override { return world_->gameMode; }
  void SetMouseDeltaX(float delta) override { world_->mouseDeltaX = delta; }
  void SetMousePosition(int x, int y) override {
    world_->mouseX = x;
    world_->mouseY = y;
  }
  void EnterPause() override { world_->pause(true); }
  void SetRenderDevice(RenderDevice* device) override { world_->renderDevice = device; }
  void ReloadTheme() override { world_->setTheme(true); }
  uint32_t VideoQuality() const override { return static_cast<uint32_t>(world_->videoQuality); }
  void ReleaseModels() override {
    if (world_->models) world_->models->ClearModels();
    world_->pictures.release();  // render targets go with the device's other resources
  }
  void Tick(RenderDevice& device) override { world_->tick(&device); }

 private:
  std::unique_ptr<GameWorld> world_;
};

}  // namespace

std::unique_ptr<GameLink> CreateWorldLink() { return std::make_unique<WorldLink>(); }

}  // namespace trevox
