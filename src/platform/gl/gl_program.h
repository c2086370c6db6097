// The shader programs that stand in for the fixed-function pipeline, and the uniform block they read.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>

#include "platform/gl/draw_state.h"

namespace trevox {

// Every vertex is moved by just under half a pixel, so Direct3D's integer pixel centres land on OpenGL's
// half-integer ones. The 1/256 short of a half (one step of an 8-bit sub-pixel grid) puts an edge that runs
// exactly through pixel centres on the side the top-left rule gives it, whatever the GL rasteriser's own rule;
// it is small enough that linear filtering of a texel-aligned quad stays within one colour step.
constexpr float kPixelShift = 0.5f - 1.0f / 256.0f;

// std140 layout: every member is a vec4, ivec4 or mat4, so the C++ struct needs no padding rules.
struct GlUniformBlock {
  float worldView[4][16];
  float normalMatrix[4][16];
  float projection[16];
  float screen[4];  // 2 / width, 2 / height, pixel shift x, pixel shift y
  float materialDiffuse[4], materialAmbient[4], materialSpecular[4], materialEmissive[4];
  float ambientLight[4];
  float lightToward[kMaxLights][4];  // unit vector towards the light, in view space
  float lightDiffuse[kMaxLights][4], lightSpecular[kMaxLights][4], lightAmbient[kMaxLights][4];
  int32_t vertexFlags[4];  // enabled lights, blend weights, lighting, colour vertex
  int32_t layoutFlags[4];  // pre-transformed, has diffuse, has specular, has weights
  int32_t pixelFlags[4];   // specular enable, normalize normals, alpha func (0 = no test), alpha ref
  int32_t stageColor[4];   // colour op, colour arg1, colour arg2, alpha op
  int32_t stageAlpha[4];   // alpha arg1, alpha arg2, has texture, unused
  float materialPower[4];
};
static_assert(sizeof(GlUniformBlock) == 1280, "uniform block must match the shader's std140 layout");

// Fills the block for drawing with `state` on a viewport of width x height pixels.
void BuildUniformBlock(const DrawState& state, uint32_t width, uint32_t height, GlUniformBlock* out);

// The block's switches (every flag and stage value but the alpha reference): a program built for one key draws
// exactly as the all-purpose program does with those switches, without the branches the key rules out.
constexpr size_t kProgramSwitchCount = 18;
enum ProgramSwitch : size_t { kSwitchLights = 0, kSwitchHasSpecular = 6, kSwitchSpecular = 8 };
struct GlProgramKey {
  std::array<int32_t, kProgramSwitchCount> switches{};
  auto operator<=>(const GlProgramKey&) const = default;
};
GlProgramKey ProgramKeyOf(const GlUniformBlock& block);

// Compiles and links a program; 0 on failure (the reason goes to the log). The uniform block is bound to
// binding point 0 and the stage-0 sampler to texture unit 0. Without a key, every switch is read from the block.
uint32_t BuildProgram(const GlProgramKey* key);
uint32_t BuildFixedFunctionProgram();

}  // namespace trevox
