// What the application needs of the game in progress: its mode, mouse input, pause, device and theme, its tick.
#pragma once

#include <cstdint>

#include "platform/render_device.h"

namespace trevox {

class GameLink {
 public:
  virtual ~GameLink() = default;
  virtual int GameMode() const = 0;  // 1 game complete; 2, 3, 4 level preparation, play, intermission
  virtual void SetMouseDeltaX(float delta) = 0;
  virtual void SetMousePosition(int x, int y) = 0;
  virtual void EnterPause() = 0;  // switches to the pause menu
  virtual void SetRenderDevice(RenderDevice* device) = 0;
  virtual void ReloadTheme() = 0;
  virtual uint32_t VideoQuality() const = 0;  // multisample type asked for in config.ini
  virtual void ReleaseModels() = 0;
  virtual void Tick(RenderDevice& device) = 0;  // the game screen's per-frame step and draw
};

}  // namespace trevox
