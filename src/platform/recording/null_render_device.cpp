// The null render device: the state rules of the other devices, with nothing drawn and nothing kept.
#include "platform/recording/null_render_device.h"

namespace trevox {
namespace {

// A texture of the right size and no texels.
class NullTexture final : public Texture {
 public:
  NullTexture(uint32_t width, uint32_t height, uint32_t levels, bool target = false)
      : width_(width), height_(height), levels_(levels), target_(target) {}
  // Tells render targets from plain textures, which SetRenderTarget and CopyRenderTarget refuse.
  bool Target() const { return target_; }
  uint32_t Width() const override { return width_; }
  uint32_t Height() const override { return height_; }
  uint32_t Levels() const override { return levels_; }
  Status SetLevel(uint32_t level, const uint32_t* texels) override {
    // The texels are checked for null but never read; a level must be below the count fixed at
    // creation.
    return level < levels_ && texels != nullptr ? kOk : kInvalidCall;
  }

 private:
  uint32_t width_, height_, levels_;
  bool target_;
};

bool IsTarget(Texture* texture) {
  // The cast gives null for a null pointer and for another back end's texture, so both count as no
  // target.
  auto* own = dynamic_cast<NullTexture*>(texture);
  return own && own->Target();
}

// Out of line: with the search of the pending block inlined, every Set call paid for saving the registers that
// search needs, and the game makes thousands of Set calls a frame, none of them while a block is recorded.
[[gnu::noinline]] void recordInBlock(StateBlock& block, RenderState state, uint32_t value) { block.Record(state, value); }
[[gnu::noinline]] void recordInBlock(StateBlock& block, uint32_t stage, TextureStageState state, uint32_t value) {
  block.Record(stage, state, value);
}

}  // namespace

// State starts from the defaults, which depend on whether the device has an automatic depth
// buffer; Reset goes back to the same defaults.
NullRenderDevice::NullRenderDevice(const PresentParams& params) : params_(params) {
  state_.ResetToDefaults(params_.autoDepthStencil);
}

// Closes an open scene too, so BeginScene succeeds right after a reset and an EndScene left over
// from before it fails.
Status NullRenderDevice::Reset(const PresentParams& params) {
  params_ = params;
  state_.ResetToDefaults(params_.autoDepthStencil);
  inScene_ = false;
  return kOk;
}

Status NullRenderDevice::BeginScene() {
  // Scenes do not nest: a second BeginScene without an EndScene between them fails and leaves the
  // first one open.
  if (inScene_) return kInvalidCall;
  inScene_ = true;
  return kOk;
}

Status NullRenderDevice::EndScene() {
  if (!inScene_) return kInvalidCall;
  inScene_ = false;
  return kOk;
}

Status NullRenderDevice::Present() {
  // The draw count covers one frame, from one Present to the next.
  drawCalls_ = 0;
  return kOk;
}

Status NullRenderDevice::SetTransform(TransformType type, const Matrix& m) {
  // The type is checked before it becomes an array index; the other setters check their state,
  // stage or light index for the same reason.
  if (!ValidTransform(type)) return kInvalidCall;
  state_.transforms[Index(type)] = m;
  return kOk;
}

Status NullRenderDevice::GetTransform(TransformType type, Matrix* out) const {
  if (!ValidTransform(type) || out == nullptr) return kInvalidCall;
  *out = state_.Get(type);
  return kOk;
}

Status NullRenderDevice::SetRenderState(RenderState state, uint32_t value) {
  if (!ValidRenderState(state)) return kInvalidCall;
  // While a block is being recorded the value goes into that block alone; the device's current
  // state stays as it was until the block is applied.
  if (blocks_.Recording())
    recordInBlock(blocks_.Pending(), state, value);
  else
    state_.renderStates[Index(state)] = value;
  return kOk;
}

uint32_t NullRenderDevice::GetRenderState(RenderState state) const {
  // An invalid state reads as 0, which a caller cannot tell from a stored 0.
  return ValidRenderState(state) ? state_.Get(state) : 0;
}

Status NullRenderDevice::SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) {
  if (!ValidStage(stage) || !ValidStageState(state)) return kInvalidCall;
  // Same rule as for render states: recording diverts the value to the pending block.
  if (blocks_.Recording())
    recordInBlock(blocks_.Pending(), stage, state, value);
  else
    state_.stageStates[stage][Index(state)] = value;
  return kOk;
}

uint32_t NullRenderDevice::GetTextureStageState(uint32_t stage, TextureStageState state) const {
  return ValidStage(stage) && ValidStageState(state) ? state_.Get(stage, state) : 0;
}

Status NullRenderDevice::SetLight(uint32_t index, const Light& light) {
  // Valid indices run from 0 to kMaxLights - 1. Setting a light does not enable it; LightEnable
  // does that separately.
  if (index >= kMaxLights) return kInvalidCall;
  state_.lights[index] = light;
  return kOk;
}

Status NullRenderDevice::LightEnable(uint32_t index, bool enable) {
  if (index >= kMaxLights) return kInvalidCall;
  state_.lightEnabled[index] = enable;
  return kOk;
}

Status NullRenderDevice::SetMaterial(const Material& material) {
  state_.material = material;
  return kOk;
}

Status NullRenderDevice::GetMaterial(Material* out) const {
  if (out == nullptr) return kInvalidCall;
  *out = state_.material;
  return kOk;
}

Status NullRenderDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                       std::unique_ptr<Texture>* out) {
  if (out == nullptr) return kInvalidCall;
  // Cleared before the remaining checks, so after a failure the caller holds null and not its old
  // texture.
  out->reset();
  if (width == 0 || height == 0) return kInvalidCall;
  uint32_t full = FullMipChain(width, height);
  // Zero levels asks for the full mip chain; asking for more than the full chain is refused, not
  // clamped.
  if (levels == 0) levels = full;
  if (levels > full) return kInvalidCall;
  *out = std::make_unique<NullTexture>(width, height, levels);
  return kOk;
}

Status NullRenderDevice::CreateRenderTarget(uint32_t width, uint32_t height, std::unique_ptr<Texture>* out) {
  if (out == nullptr) return kInvalidCall;
  // As in CreateTexture, the old texture is dropped even when the size is then refused.
  out->reset();
  if (width == 0 || height == 0) return kInvalidCall;
  *out = std::make_unique<NullTexture>(width, height, 1, true);
  return kOk;
}

Status NullRenderDevice::SetRenderTarget(Texture* target) {
  // Null is allowed and means no target texture is set; a texture from CreateTexture is refused.
  if (target != nullptr && !IsTarget(target)) return kInvalidCall;
  target_ = target;
  return kOk;
}

Status NullRenderDevice::CopyRenderTarget(Texture* source, int, int, int, int) {
  // A target cannot be copied while it is the one being drawn into. A null source fails in
  // IsTarget.
  if (!IsTarget(source) || source == target_) return kInvalidCall;
  // A copy counts as a draw call.
  ++drawCalls_;
  return kOk;
}

// A clip is accepted only while a target texture is set; the rectangle itself is ignored.
Status NullRenderDevice::SetTargetClip(int, int, int, int) { return target_ ? kOk : kInvalidCall; }

Status NullRenderDevice::SetTexture(uint32_t stage, Texture* texture) {
  if (!ValidStage(stage)) return kInvalidCall;
  // Null unbinds the stage. The device takes no ownership, so the caller must keep a bound texture
  // alive for as long as GetTexture may return it.
  state_.textures[stage] = texture;
  return kOk;
}

Texture* NullRenderDevice::GetTexture(uint32_t stage) const {
  return ValidStage(stage) ? state_.textures[stage] : nullptr;
}

Status NullRenderDevice::SetVertexLayout(VertexLayout layout) {
  // A layout of size 0 is one the device does not know; the draw calls compare their stride with
  // the size of the layout kept here.
  if (LayoutSize(layout) == 0) return kInvalidCall;
  state_.layout = layout;
  return kOk;
}

Status NullRenderDevice::DrawTriangles(uint32_t, const void* vertices, uint32_t stride) {
  // The stride may exceed the layout's size, for vertices that carry extra data, but may not be
  // smaller. The triangle count is ignored, so a call with zero triangles still counts as a draw.
  if (vertices == nullptr || stride < LayoutSize(state_.layout)) return kInvalidCall;
  ++drawCalls_;
  return kOk;
}

Status NullRenderDevice::DrawIndexedTriangles(uint32_t vertexCount, uint32_t triangleCount, const uint16_t* indices,
                                              const void* vertices, uint32_t stride) {
  if (vertices == nullptr || indices == nullptr || stride < LayoutSize(state_.layout)) return kInvalidCall;
  // Checks each index against the vertex count: with 4 vertices and 2 triangles, six indices are
  // read and each must be 0 to 3. One bad index refuses the whole draw before it is counted.
  for (uint32_t i = 0; i < triangleCount * 3; ++i)
    if (indices[i] >= vertexCount) return kInvalidCall;
  ++drawCalls_;
  return kOk;
}

Status NullRenderDevice::CaptureStateBlock(StateBlockId id) {
  // An id that Find does not know fails here and in ApplyStateBlock, with the device state
  // unchanged.
  StateBlock* block = blocks_.Find(id);
  if (block == nullptr) return kInvalidCall;
  block->Capture(state_);
  return kOk;
}

Status NullRenderDevice::ApplyStateBlock(StateBlockId id) {
  StateBlock* block = blocks_.Find(id);
  if (block == nullptr) return kInvalidCall;
  // Written straight into the state, not through SetRenderState, so the values reach the device
  // even while another block is being recorded. Only states held in the block change.
  for (const auto& [s, v] : block->renderStates) state_.renderStates[Index(s)] = v;
  for (const auto& [key, v] : block->stageStates) state_.stageStates[key.first][Index(key.second)] = v;
  return kOk;
}

Status NullRenderDevice::ReadPixels(std::vector<uint32_t>* out, uint32_t* width, uint32_t* height) {
  if (out == nullptr) return kInvalidCall;
  // Fills the picture with opaque black at the back buffer's size, whatever target is set.
  // Widening one factor first keeps the product from overflowing 32 bits.
  out->assign(static_cast<size_t>(params_.backBufferWidth) * params_.backBufferHeight, 0xFF000000u);
  // Width and height are optional; only the pixel vector is required.
  if (width) *width = params_.backBufferWidth;
  if (height) *height = params_.backBufferHeight;
  return kOk;
}

}  // namespace trevox
