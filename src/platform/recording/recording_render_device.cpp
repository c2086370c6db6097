// The recording render device: the same state rules as the OpenGL device, with calls kept instead of drawn.
#include "platform/recording/recording_render_device.h"

#include <algorithm>

namespace trevox {

// Checks calls, logs them in order with their arguments and result, and keeps the device state
// that the getters and later draws read. The mutating calls log through Add, refused ones
// included, except that the target calls log nothing while renderTargets is off. A valid draw also
// takes a snapshot of the state and copies of its vertices and indices, so a test can look at them
// after the caller's buffers have changed. Between BeginStateBlock and EndStateBlock, render and
// stage states go into the pending block instead of the device state. Textures are plain arrays of
// texels, one for each mip level.
RecordingTexture::RecordingTexture(uint32_t width, uint32_t height, uint32_t levels) : width_(width), height_(height) {
  levels_.resize(levels);
  // Each side halves per level but stops at 1, so an 8x2 texture with 4 levels gets 16, 4, 2 and 1
  // texels, all zero at first.
  for (uint32_t l = 0; l < levels; ++l) levels_[l].assign(static_cast<size_t>(LevelWidth(l)) * LevelHeight(l), 0);
}

Status RecordingTexture::SetLevel(uint32_t level, const uint32_t* texels) {
  if (level >= levels_.size() || texels == nullptr) return kInvalidCall;
  // The source must hold the whole level with no padding between rows: level 1 of an 8x2 texture
  // reads 4 texels.
  std::copy(texels, texels + levels_[level].size(), levels_[level].begin());
  return kOk;
}

RecordingRenderDevice::RecordingRenderDevice() : RecordingRenderDevice(PresentParams{640, 480}) {}

RecordingRenderDevice::RecordingRenderDevice(const PresentParams& params) : params_(params) {
  state_.ResetToDefaults(params_.autoDepthStencil);
}

// The pointers lead into calls, so any further recorded call or a clear of the list can invalidate
// them; collect them once the drawing is finished. Refused draws are included, and their state is
// null.
std::vector<const RecordedCall*> RecordingRenderDevice::Draws() const {
  std::vector<const RecordedCall*> out;
  for (const auto& c : calls)
    if (c.IsDraw()) out.push_back(&c);
  return out;
}

// Counts by kind alone, whatever the result, so refused calls are counted too.
size_t RecordingRenderDevice::Count(CallKind kind) const {
  return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const auto& c) { return c.kind == kind; }));
}

// The returned reference lets the caller fill in the arguments, but it holds only until the next
// Add, which may move the vector's elements.
RecordedCall& RecordingRenderDevice::Add(CallKind kind, Status result) {
  RecordedCall call;
  call.kind = kind;
  call.result = result;
  // This is the target before the call takes effect: a SetRenderTarget record has the old target
  // here and the new one in texture.
  call.target = target_;
  calls.push_back(std::move(call));
  return calls.back();
}

std::shared_ptr<const DrawState> RecordingRenderDevice::Snapshot() {
  // Only the latest snapshot is compared. Ten draws in a row with equal state share one copy,
  // while states A, B, A make three. Older copies live on through the calls that hold them.
  if (!snapshot_ || !snapshot_->SameAs(state_)) snapshot_ = std::make_shared<const DrawState>(state_);
  return snapshot_;
}

Status RecordingRenderDevice::Reset(const PresentParams& params) {
  Add(CallKind::Reset, resetResult);
  // A failed reset is logged but leaves the parameters, the states and the scene flag as they
  // were.
  if (Failed(resetResult)) return resetResult;
  params_ = params;
  state_.ResetToDefaults(params_.autoDepthStencil);
  inScene_ = false;
  return kOk;
}

Status RecordingRenderDevice::Clear(bool target, bool depth, bool stencil, Color color, float z,
                                    uint32_t stencilValue) {
  auto& c = Add(CallKind::Clear);
  // The three flags are packed as bits 1, 2 and 4: clearing target and depth gives 3.
  c.a = (target ? 1 : 0) | (depth ? 2 : 0) | (stencil ? 4 : 0);
  c.color = color;
  c.z = z;
  c.value = stencilValue;
  // A clear of depth or stencil alone must not change the colour that ReadPixels fills its picture
  // with.
  if (target) lastClear_ = color;
  return kOk;
}

Status RecordingRenderDevice::BeginScene() {
  // A nested BeginScene is refused whatever beginSceneResult says, and the scene already open
  // stays open.
  Status s = inScene_ ? kInvalidCall : beginSceneResult;
  Add(CallKind::BeginScene, s);
  if (!Failed(s)) inScene_ = true;
  return s;
}

Status RecordingRenderDevice::EndScene() {
  Status s = inScene_ ? kOk : kInvalidCall;
  Add(CallKind::EndScene, s);
  inScene_ = false;
  return s;
}

Status RecordingRenderDevice::Present() {
  Add(CallKind::Present);
  // The draw count therefore runs from one Present to the next.
  drawCalls_ = 0;
  return kOk;
}

Status RecordingRenderDevice::SetTransform(TransformType type, const Matrix& m) {
  Status s = ValidTransform(type) ? kOk : kInvalidCall;
  auto& c = Add(CallKind::SetTransform, s);
  c.a = static_cast<uint32_t>(type);
  c.matrix = m;
  // Transforms, lights, materials and textures take effect at once even while a state block is
  // being recorded; only render and stage states are diverted.
  if (!Failed(s)) state_.transforms[Index(type)] = m;
  return s;
}

Status RecordingRenderDevice::GetTransform(TransformType type, Matrix* out) const {
  if (!ValidTransform(type) || out == nullptr) return kInvalidCall;
  *out = state_.Get(type);
  return kOk;
}

Status RecordingRenderDevice::SetRenderState(RenderState state, uint32_t value) {
  Status s = ValidRenderState(state) ? kOk : kInvalidCall;
  auto& c = Add(CallKind::SetRenderState, s);
  c.a = static_cast<uint32_t>(state);
  c.value = value;
  if (Failed(s)) return s;
  // While a block is recorded the device state stays untouched, so GetRenderState still returns
  // the old value until the block is applied.
  if (blocks_.Recording())
    blocks_.Pending().Record(state, value);
  else
    state_.renderStates[Index(state)] = value;
  return s;
}

uint32_t RecordingRenderDevice::GetRenderState(RenderState state) const {
  // An invalid state also reads as 0, which a caller cannot tell from a state that is set to 0.
  return ValidRenderState(state) ? state_.Get(state) : 0;
}

Status RecordingRenderDevice::SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) {
  Status s = ValidStage(stage) && ValidStageState(state) ? kOk : kInvalidCall;
  auto& c = Add(CallKind::SetTextureStageState, s);
  c.a = static_cast<uint32_t>(state);
  c.b = stage;
  c.value = value;
  if (Failed(s)) return s;
  if (blocks_.Recording())
    blocks_.Pending().Record(stage, state, value);
  else
    state_.stageStates[stage][Index(state)] = value;
  return s;
}

uint32_t RecordingRenderDevice::GetTextureStageState(uint32_t stage, TextureStageState state) const {
  return ValidStage(stage) && ValidStageState(state) ? state_.Get(stage, state) : 0;
}

Status RecordingRenderDevice::SetLight(uint32_t index, const Light& light) {
  Status s = index < kMaxLights ? kOk : kInvalidCall;
  auto& c = Add(CallKind::SetLight, s);
  c.b = index;
  c.light = light;
  if (!Failed(s)) state_.lights[index] = light;
  return s;
}

Status RecordingRenderDevice::LightEnable(uint32_t index, bool enable) {
  Status s = index < kMaxLights ? kOk : kInvalidCall;
  auto& c = Add(CallKind::LightEnable, s);
  c.b = index;
  c.value = enable ? 1 : 0;
  if (!Failed(s)) state_.lightEnabled[index] = enable;
  return s;
}

Status RecordingRenderDevice::SetMaterial(const Material& material) {
  Add(CallKind::SetMaterial).material = material;
  state_.material = material;
  return kOk;
}

Status RecordingRenderDevice::GetMaterial(Material* out) const {
  if (out == nullptr) return kInvalidCall;
  *out = state_.material;
  return kOk;
}

Status RecordingRenderDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                            std::unique_ptr<Texture>* out) {
  // The chain length is asked for only when both sides are nonzero. For 8x2 it is 4, so 0 to 4
  // levels are accepted and 5 is refused.
  uint32_t full = width && height ? FullMipChain(width, height) : 0;
  bool valid = out != nullptr && width > 0 && height > 0 && width <= caps.maxTextureWidth &&
               height <= caps.maxTextureHeight && levels <= full;
  auto& c = Add(CallKind::CreateTexture, valid ? kOk : kInvalidCall);
  c.a = width;
  c.b = height;
  c.value = levels;
  // The caller's old texture is released even when the call is refused, so out never keeps a stale
  // one.
  if (out) out->reset();
  if (!valid) return kInvalidCall;
  *out = std::make_unique<RecordingTexture>(width, height, levels ? levels : full);
  // The caller owns the texture. The log has only its address, good for comparing but not for
  // following once the texture is gone.
  c.texture = out->get();
  return kOk;
}

Status RecordingRenderDevice::CreateRenderTarget(uint32_t width, uint32_t height, std::unique_ptr<Texture>* out) {
  if (out) out->reset();
  if (!renderTargets) return kInvalidCall;
  const bool valid = out != nullptr && width > 0 && height > 0 && width <= caps.maxTextureWidth &&
                     height <= caps.maxTextureHeight;
  auto& c = Add(CallKind::CreateRenderTarget, valid ? kOk : kInvalidCall);
  c.a = width;
  c.b = height;
  if (!valid) return kInvalidCall;
  *out = std::make_unique<RecordingTexture>(width, height, 1);
  c.texture = out->get();
  // This list is how the other target calls tell a render target from an ordinary texture, by
  // address.
  targets_.push_back(out->get());
  return kOk;
}

Status RecordingRenderDevice::SetRenderTarget(Texture* target) {
  if (!renderTargets) return kInvalidCall;
  const bool valid = target == nullptr || std::find(targets_.begin(), targets_.end(), target) != targets_.end();
  auto& c = Add(CallKind::SetRenderTarget, valid ? kOk : kInvalidCall);
  c.texture = target;
  if (!valid) return kInvalidCall;
  target_ = target;
  return kOk;
}

Status RecordingRenderDevice::CopyRenderTarget(Texture* source, int left, int top, int right, int bottom) {
  if (!renderTargets) return kInvalidCall;
  // A target cannot be copied into itself, so the one being drawn into is refused as the source.
  const bool valid = source != nullptr && source != target_ &&
                     std::find(targets_.begin(), targets_.end(), source) != targets_.end();
  auto& c = Add(CallKind::CopyRenderTarget, valid ? kOk : kInvalidCall);
  c.texture = source;
  c.rect[0] = left;
  c.rect[1] = top;
  c.rect[2] = right;
  c.rect[3] = bottom;
  if (!valid) return kInvalidCall;
  // A copy counts as a draw call here but not in IsDraw, so this count can be higher than the
  // number of calls Draws returns.
  ++drawCalls_;
  return kOk;
}

Status RecordingRenderDevice::SetTargetClip(int left, int top, int right, int bottom) {
  if (!renderTargets) return kInvalidCall;
  // A clip needs a bound render target; on the back buffer it is refused. The rectangle is only
  // logged and does not alter later draws.
  auto& c = Add(CallKind::SetTargetClip, target_ ? kOk : kInvalidCall);
  c.rect[0] = left;
  c.rect[1] = top;
  c.rect[2] = right;
  c.rect[3] = bottom;
  return target_ ? kOk : kInvalidCall;
}

Status RecordingRenderDevice::SetTexture(uint32_t stage, Texture* texture) {
  Status s = ValidStage(stage) ? kOk : kInvalidCall;
  auto& c = Add(CallKind::SetTexture, s);
  c.b = stage;
  c.texture = texture;
  if (!Failed(s)) state_.textures[stage] = texture;
  return s;
}

Texture* RecordingRenderDevice::GetTexture(uint32_t stage) const {
  return ValidStage(stage) ? state_.textures[stage] : nullptr;
}

Status RecordingRenderDevice::SetVertexLayout(VertexLayout layout) {
  // A size of 0 marks an unknown layout. The draws depend on the layout kept here for checking the
  // stride and copying vertices.
  Status s = LayoutSize(layout) ? kOk : kInvalidCall;
  Add(CallKind::SetVertexLayout, s).a = static_cast<uint32_t>(layout);
  if (!Failed(s)) state_.layout = layout;
  return s;
}

void RecordingRenderDevice::CopyVertices(RecordedCall& call, const void* vertices, uint32_t count, uint32_t stride) {
  size_t size = LayoutSize(state_.layout);
  call.vertices.resize(size * count);
  const auto* src = static_cast<const uint8_t*>(vertices);
  // Packs the vertices without the caller's padding, as VerticesAs expects. With a 28-byte layout
  // and a stride of 32, vertex 2 is read from byte 64 and written to byte 56.
  for (uint32_t i = 0; i < count; ++i) std::memcpy(call.vertices.data() + i * size, src + i * stride, size);
  call.vertexCount = count;
}

Status RecordingRenderDevice::DrawTriangles(uint32_t triangleCount, const void* vertices, uint32_t stride) {
  // A stride larger than the layout is fine; a smaller one would make vertices overlap.
  bool valid = vertices != nullptr && stride >= LayoutSize(state_.layout);
  auto& c = Add(CallKind::DrawTriangles, valid ? kOk : kInvalidCall);
  c.triangleCount = triangleCount;
  if (!valid) return kInvalidCall;
  ++drawCalls_;
  // Snapshot adds no call, so c is still valid after it.
  c.state = Snapshot();
  CopyVertices(c, vertices, triangleCount * 3, stride);
  return kOk;
}

Status RecordingRenderDevice::DrawIndexedTriangles(uint32_t vertexCount, uint32_t triangleCount,
                                                   const uint16_t* indices, const void* vertices, uint32_t stride) {
  bool valid = vertices != nullptr && indices != nullptr && stride >= LayoutSize(state_.layout);
  // The loop is skipped when a pointer is null and stops at the first bad index. With 4 vertices,
  // indices 0 to 3 pass and 4 refuses the whole draw before anything is copied.
  for (uint32_t i = 0; valid && i < triangleCount * 3; ++i) valid = indices[i] < vertexCount;
  auto& c = Add(CallKind::DrawIndexedTriangles, valid ? kOk : kInvalidCall);
  c.triangleCount = triangleCount;
  if (!valid) return kInvalidCall;
  ++drawCalls_;
  c.state = Snapshot();
  // The whole vertex array is copied, including vertices no index uses, so the indices stay
  // correct unchanged.
  CopyVertices(c, vertices, vertexCount, stride);
  c.indices.assign(indices, indices + triangleCount * 3);
  return kOk;
}

Status RecordingRenderDevice::BeginStateBlock() { return Add(CallKind::BeginStateBlock, blocks_.Begin()).result; }

Status RecordingRenderDevice::EndStateBlock(StateBlockId* out) {
  Status s = blocks_.End(out);
  // The id is read from out only after a successful End; otherwise 0 is logged.
  Add(CallKind::EndStateBlock, s).a = out && !Failed(s) ? *out : 0;
  return s;
}

Status RecordingRenderDevice::CaptureStateBlock(StateBlockId id) {
  StateBlock* block = blocks_.Find(id);
  // Refreshes the block from the device state; an unknown id changes nothing and is logged as
  // refused.
  if (block) block->Capture(state_);
  return Add(CallKind::CaptureStateBlock, block ? kOk : kInvalidCall).result;
}

Status RecordingRenderDevice::ApplyStateBlock(StateBlockId id) {
  StateBlock* block = blocks_.Find(id);
  if (block) {
    // Written straight into the state rather than through SetRenderState, so the log shows one
    // ApplyStateBlock and not a call for each replayed value.
    for (const auto& [s, v] : block->renderStates) state_.renderStates[Index(s)] = v;
    for (const auto& [key, v] : block->stageStates) state_.stageStates[key.first][Index(key.second)] = v;
  }
  Add(CallKind::ApplyStateBlock, block ? kOk : kInvalidCall).a = id;
  return block ? kOk : kInvalidCall;
}

Status RecordingRenderDevice::DeleteStateBlock(StateBlockId id) {
  Status s = blocks_.Delete(id);
  Add(CallKind::DeleteStateBlock, s).a = id;
  return s;
}

Status RecordingRenderDevice::ReadPixels(std::vector<uint32_t>* out, uint32_t* width, uint32_t* height) {
  Add(CallKind::ReadPixels);
  if (out == nullptr) return kInvalidCall;
  // At 640x480 this gives 307200 equal texels. Draws leave no mark on them; width and height may
  // be null.
  out->assign(static_cast<size_t>(params_.backBufferWidth) * params_.backBufferHeight, lastClear_);
  if (width) *width = params_.backBufferWidth;
  if (height) *height = params_.backBufferHeight;
  return kOk;
}

}  // namespace trevox
