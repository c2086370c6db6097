// The OpenGL side of the device: program, streaming buffers, the GL state last applied, and the draw itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/gl/draw_state.h"
#include "platform/gl/gl_program.h"

namespace trevox {

// What the vertices of one draw tell beyond its state: where a cheaper GL set-up gives the same pixels.
struct DrawFacts {
  bool screenAtDepthZero = false;  // pre-transformed, every z 0: a less-or-equal depth test always passes
  bool noSpecular = false;         // pre-transformed, every specular colour black: adding it changes nothing
  bool nearOneToOne = false;       // pre-transformed and textured, at most 1.25 texels to a pixel
  bool alphaOne = false;           // pre-transformed, every pixel leaves the stage with alpha exactly 1
};
DrawFacts AnalyseDraw(const DrawState& state, const uint8_t* vertices, size_t vertexBytes, const uint32_t* indices,
                      size_t indexCount);

class GlPipeline {
 public:
  GlPipeline() = default;
  ~GlPipeline();
  GlPipeline(const GlPipeline&) = delete;
  GlPipeline& operator=(const GlPipeline&) = delete;

  // Needs a current OpenGL 3.3 core context; false when the program cannot be built.
  bool Init();
  // The back buffer's place in the framebuffer drawn into: `left` pixels in, `bottom` rows up (OpenGL counts
  // rows from the bottom).
  void SetViewport(uint32_t width, uint32_t height, uint32_t left, uint32_t bottom);
  uint32_t MaxTextureSize() const { return maxTextureSize_; }
  // Off: every draw goes through the all-purpose program (tests compare the two).
  void SetProgramVariants(bool on) { variantsOn_ = on; }
  uint32_t MaxAnisotropy() const { return maxAnisotropy_; }

  // One GL draw of an indexed triangle list whose vertices are in state.layout.
  void Draw(const DrawState& state, const uint8_t* vertices, size_t vertexBytes, const uint32_t* indices,
            size_t indexCount);
  void Clear(bool target, bool depth, bool stencil, uint32_t color, float z, uint32_t stencilValue);
  void ReadPixels(uint32_t width, uint32_t height, std::vector<uint32_t>* out);

  uint32_t CreateTexture(uint32_t width, uint32_t height, uint32_t levels);
  void UploadLevel(uint32_t name, uint32_t level, uint32_t width, uint32_t height, const uint32_t* texels);
  void DeleteTexture(uint32_t name);

 private:
  // GL state as last set, so that only changes reach the driver.
  struct Applied {
    int depthTest = -1, depthWrite = -1, blend = -1, cull = -1, multisample = -1, dither = -1;
    uint32_t depthFunc = 0, srcBlend = 0, dstBlend = 0, cullMode = 0, fill = 0;
    uint32_t magFilter = 0, minFilter = 0, anisotropy = 0;
    uint32_t texture = ~0u;
    int layout = -1;
  };

  void ApplyFixedState(const DrawState& state, const DrawFacts& facts);
  void ApplySampler(const DrawState& state, const DrawFacts& facts);
  void ApplyUniforms(const DrawState& state, const DrawFacts& facts);
  void UseProgram(const GlProgramKey& key);
  void BindTexture(uint32_t name);
  size_t Stream(uint32_t buffer, size_t* used, size_t* capacity, uint32_t target, const void* data, size_t bytes,
                size_t align);
  void SetFlag(uint32_t cap, bool on, int* applied);

  uint32_t program_ = 0, currentProgram_ = 0, ubo_ = 0, vbo_ = 0, ibo_ = 0, sampler_ = 0;
  std::array<uint32_t, 4> vaos_{};
  size_t vboUsed_ = 0, vboCapacity_ = 0, iboUsed_ = 0, iboCapacity_ = 0;
  uint32_t width_ = 0, height_ = 0, left_ = 0, bottom_ = 0;
  uint32_t maxTextureSize_ = 4096, maxAnisotropy_ = 1;
  bool hasTexStorage_ = false;
  bool hasAnisotropy_ = false;
  bool variantsOn_ = true;
  bool initialized_ = false;
  Applied applied_;
  std::map<GlProgramKey, uint32_t> variants_;  // 0: the variant failed, the all-purpose program draws
  GlUniformBlock uniforms_{};
  bool uniformsValid_ = false;
};

}  // namespace trevox
