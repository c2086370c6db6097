// A render device that keeps nothing: the device states for the Get calls and a count of draws, for long runs and
// benchmarks where pixels do not matter and a recording of every call would cost more than the game itself.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gl/draw_state.h"
#include "platform/render_device.h"

namespace trevox {

// Answers the whole render device interface without touching a window or a pixel. Setters and
// getters meet in state_, state blocks live in blocks_, and drawing leaves its trace in
// drawCalls_. The calls with a body here need nothing beyond one member or a constant.
class NullRenderDevice final : public RenderDevice {
 public:
  // With no arguments the back buffer is 640x480 and the remaining fields keep the PresentParams
  // defaults: windowed, with a depth buffer and vsync.
  explicit NullRenderDevice(const PresentParams& params = PresentParams{640, 480});

  DeviceCaps Caps() const override { return DeviceCaps{}; }
  // The device is never reported lost, so a caller's recovery path does not run on account of this
  // answer.
  DeviceState TestCooperativeLevel() override { return DeviceState::Usable; }
  Status Reset(const PresentParams& params) override;
  const PresentParams& Presentation() const override { return params_; }

  Status Clear(bool, bool, bool, Color, float, uint32_t) override { return kOk; }
  Status BeginScene() override;
  Status EndScene() override;
  Status Present() override;

  Status SetTransform(TransformType type, const Matrix& m) override;
  Status GetTransform(TransformType type, Matrix* out) const override;
  Status SetRenderState(RenderState state, uint32_t value) override;
  uint32_t GetRenderState(RenderState state) const override;
  Status SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) override;
  uint32_t GetTextureStageState(uint32_t stage, TextureStageState state) const override;
  Status SetLight(uint32_t index, const Light& light) override;
  Status LightEnable(uint32_t index, bool enable) override;
  Status SetMaterial(const Material& material) override;
  Status GetMaterial(Material* out) const override;

  Status CreateTexture(uint32_t width, uint32_t height, uint32_t levels, std::unique_ptr<Texture>* out) override;
  Status SetTexture(uint32_t stage, Texture* texture) override;
  Texture* GetTexture(uint32_t stage) const override;

  // Targets that keep nothing either: the copies count as draws.
  Status CreateRenderTarget(uint32_t width, uint32_t height, std::unique_ptr<Texture>* out) override;
  // The base class answers the four target calls with kInvalidCall, on which callers draw
  // everything each frame. Overriding them replaces that refusal.
  Status SetRenderTarget(Texture* target) override;
  Status CopyRenderTarget(Texture* source, int left, int top, int right, int bottom) override;
  Status SetTargetClip(int left, int top, int right, int bottom) override;

  Status SetVertexLayout(VertexLayout layout) override;
  Status DrawTriangles(uint32_t triangleCount, const void* vertices, uint32_t stride) override;
  Status DrawIndexedTriangles(uint32_t vertexCount, uint32_t triangleCount, const uint16_t* indices,
                              const void* vertices, uint32_t stride) override;

  // Beginning, ending and deleting a block need only the table, so its status is returned as it
  // is.
  Status BeginStateBlock() override { return blocks_.Begin(); }
  Status EndStateBlock(StateBlockId* out) override { return blocks_.End(out); }
  Status CaptureStateBlock(StateBlockId id) override;
  Status ApplyStateBlock(StateBlockId id) override;
  Status DeleteStateBlock(StateBlockId id) override { return blocks_.Delete(id); }

  // Black at the back-buffer size.
  Status ReadPixels(std::vector<uint32_t>* out, uint32_t* width, uint32_t* height) override;
  // BackendDrawsThisFrame is not overridden, so it gives this same number: nothing is merged here.
  uint32_t DrawCallsThisFrame() const override { return drawCalls_; }

 private:
  PresentParams params_;
  DrawState state_;
  StateBlockTable blocks_;
  bool inScene_ = false;
  uint32_t drawCalls_ = 0;
  // Not owned: CreateRenderTarget hands the texture to its caller in a unique_ptr.
  Texture* target_ = nullptr;
};

}  // namespace trevox
