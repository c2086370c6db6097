// A render device that draws nothing: it keeps every call with the state it was made in, for unit tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gl/draw_state.h"
#include "platform/render_device.h"

namespace trevox {

// A texture held in memory, level by level.
class RecordingTexture final : public Texture {
 public:
  RecordingTexture(uint32_t width, uint32_t height, uint32_t levels);
  uint32_t Width() const override { return width_; }
  uint32_t Height() const override { return height_; }
  uint32_t Levels() const override { return static_cast<uint32_t>(levels_.size()); }
  Status SetLevel(uint32_t level, const uint32_t* texels) override;

  uint32_t LevelWidth(uint32_t level) const { return width_ >> level ? width_ >> level : 1; }
  uint32_t LevelHeight(uint32_t level) const { return height_ >> level ? height_ >> level : 1; }
  const std::vector<uint32_t>& LevelTexels(uint32_t level) const { return levels_.at(level); }

 private:
  uint32_t width_, height_;
  std::vector<std::vector<uint32_t>> levels_;
};

enum class CallKind {
  Reset, Clear, BeginScene, EndScene, Present,
  SetTransform, SetRenderState, SetTextureStageState, SetLight, LightEnable, SetMaterial,
  CreateTexture, SetTexture, SetVertexLayout, DrawTriangles, DrawIndexedTriangles,
  BeginStateBlock, EndStateBlock, CaptureStateBlock, ApplyStateBlock, DeleteStateBlock, ReadPixels,
  CreateRenderTarget, SetRenderTarget, CopyRenderTarget, SetTargetClip
};

struct RecordedCall {
  CallKind kind = CallKind::Reset;
  Status result = kOk;
  // The arguments by kind: the state or transform (a), the stage or light index (b), the value (value).
  uint32_t a = 0, b = 0, value = 0;
  Matrix matrix;      // SetTransform
  Light light;        // SetLight
  Material material;  // SetMaterial
  Texture* texture = nullptr;  // SetTexture, CreateTexture, the render target calls
  Texture* target = nullptr;   // draws and clears: the render target drawn into, null for the back buffer
  int rect[4] = {0, 0, 0, 0};  // CopyRenderTarget, SetTargetClip: left, top, right, bottom
  Color color = 0;    // Clear
  float z = 0;        // Clear
  // Draws only: the whole state they were drawn with and copies of their vertices and indices.
  std::shared_ptr<const DrawState> state;
  std::vector<uint8_t> vertices;
  std::vector<uint16_t> indices;
  uint32_t vertexCount = 0, triangleCount = 0;

  bool IsDraw() const { return kind == CallKind::DrawTriangles || kind == CallKind::DrawIndexedTriangles; }
  // The copied vertices read back in the layout they were drawn with.
  template <typename V>
  std::vector<V> VerticesAs() const {
    std::vector<V> out(vertices.size() / sizeof(V));
    if (!out.empty()) std::memcpy(out.data(), vertices.data(), out.size() * sizeof(V));
    return out;
  }
};

class RecordingRenderDevice final : public RenderDevice {
 public:
  RecordingRenderDevice();
  explicit RecordingRenderDevice(const PresentParams& params);

  // Every call in order. Public so that tests read and clear it directly.
  std::vector<RecordedCall> calls;
  // What the device reports and how it fails, set by tests.
  DeviceCaps caps;
  DeviceState cooperativeLevel = DeviceState::Usable;
  Status resetResult = kOk;
  Status beginSceneResult = kOk;
  // Off, the device has no render targets (and records no calls for them), as a device may not.
  bool renderTargets = false;

  std::vector<const RecordedCall*> Draws() const;
  size_t Count(CallKind kind) const;
  const DrawState& Current() const { return state_; }

  DeviceCaps Caps() const override { return caps; }
  DeviceState TestCooperativeLevel() override { return cooperativeLevel; }
  Status Reset(const PresentParams& params) override;
  const PresentParams& Presentation() const override { return params_; }

  Status Clear(bool target, bool depth, bool stencil, Color color, float z, uint32_t stencilValue) override;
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

  Status CreateRenderTarget(uint32_t width, uint32_t height, std::unique_ptr<Texture>* out) override;
  Status SetRenderTarget(Texture* target) override;
  Status CopyRenderTarget(Texture* source, int left, int top, int right, int bottom) override;
  Status SetTargetClip(int left, int top, int right, int bottom) override;
  Texture* RenderTarget() const { return target_; }

  Status SetVertexLayout(VertexLayout layout) override;
  Status DrawTriangles(uint32_t triangleCount, const void* vertices, uint32_t stride) override;
  Status DrawIndexedTriangles(uint32_t vertexCount, uint32_t triangleCount, const uint16_t* indices,
                              const void* vertices, uint32_t stride) override;

  Status BeginStateBlock() override;
  Status EndStateBlock(StateBlockId* out) override;
  Status CaptureStateBlock(StateBlockId id) override;
  Status ApplyStateBlock(StateBlockId id) override;
  Status DeleteStateBlock(StateBlockId id) override;

  // A picture of the last clear colour at the back-buffer size.
  Status ReadPixels(std::vector<uint32_t>* out, uint32_t* width, uint32_t* height) override;
  uint32_t DrawCallsThisFrame() const override { return drawCalls_; }

 private:
  RecordedCall& Add(CallKind kind, Status result = kOk);
  void CopyVertices(RecordedCall& call, const void* vertices, uint32_t count, uint32_t stride);
  std::shared_ptr<const DrawState> Snapshot();

  PresentParams params_;
  DrawState state_;
  std::shared_ptr<const DrawState> snapshot_;  // shared by consecutive draws with the same state
  StateBlockTable blocks_;
  bool inScene_ = false;
  uint32_t drawCalls_ = 0;
  Color lastClear_ = 0;
  Texture* target_ = nullptr;
  std::vector<const Texture*> targets_;  // made by CreateRenderTarget
};

}  // namespace trevox
