// A world test with the menu's fonts and textures loaded, the navigation sounds heard, a scripted window
// size and cursor, and a fixed-step clock.
#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/recording/recording_render_device.h"
#include "platform/recording/scripted_input.h"
#include "world/world_fixture.h"

namespace trevox {

class MenuTest : public WorldTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The texture of that name as loaded from Graphics (every menu texture is a plain square).
  static Texture* texture(const char* name);
  // A screen rectangle as drawn: pixel bounds, texture rectangle and colour.
  struct Quad {
    float left, top, right, bottom;
    float uLeft, vTop, uRight, vBottom;
    Color colour;
    uint32_t srcBlend, destBlend, blending;
  };
  // Every screen rectangle drawn with that texture (nullptr: untextured) since the calls were last cleared,
  // in order, whether drawn one by one or several to a call.
  std::vector<Quad> quadsOf(const char* textureName) const;
  std::vector<Quad> quadsOf(Texture* texture) const;
  int heard(const std::string& name) const;
  void nextFrame() { clock_.BeginFrame(); }

  ScriptedInput input_;
  RecordingRenderDevice device_;
  FixedStepClock clock_{0.02};
};

}  // namespace trevox
