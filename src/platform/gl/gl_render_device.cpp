// The OpenGL device: Direct3D-style state tracking, state blocks and draw batching over GlPipeline.
#include "platform/gl/gl_render_device.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/app_log.h"
#include "platform/gl/gl_math.h"
#include "platform/gl/gl_pipeline.h"
#include "platform/gl/gl_presentation.h"
#include "platform/gl/gl_texture.h"

namespace trevox {
namespace {

// Tracks Direct3D-style state and gathers many small draws into few GL draws. Setters store into
// state_ through Change, which marks stateChanged_; AppendBatch compares state_ with the snapshot
// held for the pending batch and starts a new batch when they differ. Flush passes the batch to
// RecordBatch, or else to IssueDraw and the pipeline. Work that depends on the order of drawing,
// such as clears, texture uploads, reads and Present, calls Flush first. Realize comes before the
// back buffer is read or shown, since its batches may only have been recorded.
constexpr uint32_t kMaxTrianglesPerDraw = 1u << 22;
// A soft limit: it decides when a pending batch is flushed, and a single draw larger than this
// still goes out whole in a batch of its own.
constexpr size_t kMaxBatchBytes = 1u << 20;

}  // namespace

std::unique_ptr<RenderDevice> CreateGlRenderDevice(const GlDeviceHost& host) {
  PresentParams params;
  params.vsync = host.vsync;
  return CreateGlRenderDevice(host, params);
}

// Returns null when the pipeline cannot be set up, so callers must check the result. The device
// takes over the pipeline.
std::unique_ptr<RenderDevice> CreateGlRenderDevice(const GlDeviceHost& host, const PresentParams& params) {
  auto pipeline = std::make_unique<GlPipeline>();
  if (!pipeline->Init()) {
    Log("OpenGL render device: no OpenGL 3.3 core context or the shader program failed", kLogTimeStamp);
    return nullptr;
  }
  return std::make_unique<GlRenderDevice>(host, std::move(pipeline), params);
}

// The first set-up takes the same path as Reset. pipeline_ and presentation_ must exist before it,
// because ApplyViewport uses both.
GlRenderDevice::GlRenderDevice(const GlDeviceHost& host, std::unique_ptr<GlPipeline> pipeline,
                               const PresentParams& params)
    : host_(host), pipeline_(std::move(pipeline)), presentation_(std::make_unique<GlPresentation>()) {
  ApplyPresentation(params);
}

// A batch still pending is dropped, not drawn. The GL context must be current, since sync objects
// and textures are deleted here.
GlRenderDevice::~GlRenderDevice() {
  if (previousFrame_) glDeleteSync(static_cast<GLsync>(previousFrame_));
  // Textures may outlive the device; their GL objects go now, while the context is still current.
  for (GlTexture* t : textures_) {
    DeleteTargetBuffers(*t);
    pipeline_->DeleteTexture(t->Name());
    t->Detach();
  }
  DeleteTargetDepth();
}

DeviceCaps GlRenderDevice::Caps() const {
  DeviceCaps caps;
  caps.maxTextureWidth = caps.maxTextureHeight = pipeline_->MaxTextureSize();
  caps.maxAnisotropy = pipeline_->MaxAnisotropy();
  caps.maxVertexBlendMatrices = 4;
  caps.hardwareTransformAndLight = true;
  caps.pureDevice = false;
  return caps;
}

// A host without this callback counts as always usable.
DeviceState GlRenderDevice::TestCooperativeLevel() {
  return host_.cooperativeLevel ? host_.cooperativeLevel() : DeviceState::Usable;
}

// The pending batch is flushed first, while the viewport and state it was made for still hold.
// When the device is lost, the old parameters and state stay as they were.
Status GlRenderDevice::Reset(const PresentParams& params) {
  Flush();
  if (TestCooperativeLevel() == DeviceState::Lost) return kDeviceLost;
  ApplyPresentation(params);
  return kOk;
}

// params_ is stored first because ApplyViewport reads the requested size from it and writes the
// resolved size back.
void GlRenderDevice::ApplyPresentation(const PresentParams& params) {
  params_ = params;
  ApplyViewport();
  if (host_.setVsync) host_.setVsync(params_.vsync);
  // A reset device starts over from the default states, as after creation.
  state_.ResetToDefaults(params_.autoDepthStencil);
  // ResetToDefaults writes state_ without going through Change, so the mark is set by hand. A
  // scene left open by a reset is closed too, so the next BeginScene succeeds.
  stateChanged_ = true;
  inScene_ = false;
}

void GlRenderDevice::ApplyViewport() {
  uint32_t dw = params_.backBufferWidth, dh = params_.backBufferHeight;
  if (host_.drawableSize) host_.drawableSize(&dw, &dh);
  width_ = params_.backBufferWidth ? params_.backBufferWidth : dw;
  height_ = params_.backBufferHeight ? params_.backBufferHeight : dh;
  // A requested size of 0 takes the drawable's, and storing the result fixes it for later calls.
  // Asked for 0 x 0 on a 1280 x 720 drawable, the back buffer stays 1280 x 720 when the window
  // grows to 1920 x 1080, and the picture is fitted anew.
  params_.backBufferWidth = width_;
  params_.backBufferHeight = height_;
  // A back buffer of another size or shape than the drawable is shown scaled to fit, centred, never stretched.
  presentation_->Configure(width_, height_, dw, dh, &left_, &bottom_);
  LeaveTarget();
  target_ = nullptr;  // Configure bound the back buffer
  pipeline_->SetViewport(width_, height_, left_, bottom_);
  StartReuse();
}

// HoldBaseClear is asked first and, if it takes the clear, nothing is flushed. Otherwise the
// pending triangles go out before the clear, so that it covers them. A clear of a render target is
// done at once, after BeforeTextureChange; one of the back buffer may be recorded instead, in its
// place among the recorded batches.
Status GlRenderDevice::Clear(bool target, bool depth, bool stencil, Color color, float z, uint32_t stencilValue) {
  const ClearValues clear{target, depth, stencil, color, z, stencilValue};
  if (HoldBaseClear(clear)) return kOk;
  Flush();
  if (target_) {
    BeforeTextureChange(target_);
    targetTouched_ = true;
  } else if (RecordClear(clear)) {
    return kOk;
  }
  ClearWith(clear);
  return kOk;
}

void GlRenderDevice::ClearWith(const ClearValues& c) {
  pipeline_->Clear(c.target, c.depth, c.stencil, c.color, c.z, c.stencilValue);
}

// The flag only enforces pairing: a second BeginScene, or an EndScene without a scene, is refused.
Status GlRenderDevice::BeginScene() {
  if (inScene_) return kInvalidCall;
  inScene_ = true;
  return kOk;
}

Status GlRenderDevice::EndScene() {
  if (!inScene_) return kInvalidCall;
  Flush();
  inScene_ = false;
  return kOk;
}

// The order matters: the batch is flushed, the recorded frame realized and the picture composed
// before the swap. Only then are the fence and the framebuffer binding renewed for the next frame.
Status GlRenderDevice::Present() {
  Flush();
  Realize();
  // A window's buffer swap flushes the frame's commands, but an offscreen surface's swap does nothing: without
  // this a software rasterizer queues every frame it is given and its memory grows without end.
  presentation_->Compose();
  // A host that times its swaps gets glFinish, so the drawing is complete before the swap starts;
  // otherwise the commands are only sent off.
  if (host_.timesSwaps && host_.timesSwaps())
    glFinish();
  else
    glFlush();
  if (reuse_)
    PresentDamage();
  else if (host_.present)
    host_.present();
  // Waits for the frame before this one, which keeps the CPU at most about one frame ahead. The
  // Present of frame 3 waits on the fence made by the Present of frame 2, then leaves its own for
  // frame 4. The longest possible timeout is passed, so the old fence is deleted only after the
  // wait.
  if (previousFrame_) {
    glClientWaitSync(static_cast<GLsync>(previousFrame_), GL_SYNC_FLUSH_COMMANDS_BIT, ~GLuint64{0});
    glDeleteSync(static_cast<GLsync>(previousFrame_));
  }
  previousFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  presentation_->Rebind();
  // The window may have changed size (full screen, a resize not yet followed by a reset): the picture is
  // fitted to the drawable anew, the back buffer keeps its size.
  if (host_.drawableSize) {
    uint32_t dw = 0, dh = 0;
    host_.drawableSize(&dw, &dh);
    if (dw != presentation_->DrawWidth() || dh != presentation_->DrawHeight()) ApplyViewport();
  }
  // Both counters are per frame: drawCalls_ counts accepted calls and glDraws_ the GL draws they
  // became.
  drawCalls_ = 0;
  glDraws_ = 0;
  return kOk;
}

// The pending batch is flushed first, so it is drawn with the setting it was queued under.
void GlRenderDevice::SetProgramVariants(bool on) {
  Flush();
  pipeline_->SetProgramVariants(on);
}

Status GlRenderDevice::WaitForIdle() {
  Flush();
  glFinish();
  return kOk;
}

// Setting a value again must not break up a batch, so stateChanged_ is marked only when the bytes
// differ. The comparison is bitwise: 0.0 and -0.0 count as different, which costs no more than a
// full state comparison later. The size check keeps memcmp from reading past the end of value.
template <typename T, typename V>
void GlRenderDevice::Change(T& field, const V& value) {
  static_assert(sizeof(T) == sizeof(V));
  if (std::memcmp(&field, &value, sizeof field) == 0) return;
  field = value;
  stateChanged_ = true;
}

Status GlRenderDevice::SetTransform(TransformType type, const Matrix& m) {
  if (!ValidTransform(type)) return kInvalidCall;
  Change(state_.transforms[Index(type)], m);
  return kOk;
}

Status GlRenderDevice::GetTransform(TransformType type, Matrix* out) const {
  if (!ValidTransform(type) || out == nullptr) return kInvalidCall;
  *out = state_.Get(type);
  return kOk;
}

Status GlRenderDevice::SetRenderState(RenderState state, uint32_t value) {
  if (!ValidRenderState(state)) return kInvalidCall;
  // While a block is being recorded the value goes into the block alone; state_ keeps its old
  // value, for draws and for GetRenderState, until the block is applied.
  if (blocks_.Recording()) {
    blocks_.Pending().Record(state, value);
    return kOk;
  }
  Change(state_.renderStates[Index(state)], value);
  return kOk;
}

// An invalid state also reads as 0, so the result does not tell it from a stored 0.
uint32_t GlRenderDevice::GetRenderState(RenderState state) const {
  return ValidRenderState(state) ? state_.Get(state) : 0;
}

Status GlRenderDevice::SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) {
  if (!ValidStage(stage) || !ValidStageState(state)) return kInvalidCall;
  if (blocks_.Recording()) {
    blocks_.Pending().Record(stage, state, value);
    return kOk;
  }
  Change(state_.stageStates[stage][Index(state)], value);
  return kOk;
}

uint32_t GlRenderDevice::GetTextureStageState(uint32_t stage, TextureStageState state) const {
  return ValidStage(stage) && ValidStageState(state) ? state_.Get(stage, state) : 0;
}

Status GlRenderDevice::SetLight(uint32_t index, const Light& light) {
  if (index >= kMaxLights) return kInvalidCall;
  Change(state_.lights[index], light);
  return kOk;
}

Status GlRenderDevice::LightEnable(uint32_t index, bool enable) {
  if (index >= kMaxLights) return kInvalidCall;
  Change(state_.lightEnabled[index], enable);
  return kOk;
}

Status GlRenderDevice::SetMaterial(const Material& material) {
  Change(state_.material, material);
  return kOk;
}

Status GlRenderDevice::GetMaterial(Material* out) const {
  if (out == nullptr) return kInvalidCall;
  *out = state_.material;
  return kOk;
}

// Any earlier texture in out is let go before the sizes are checked, so a failed call leaves it
// empty. Zero levels asks for the full mip chain, and more than the full chain is refused.
Status GlRenderDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                     std::unique_ptr<Texture>* out) {
  if (out == nullptr) return kInvalidCall;
  out->reset();
  uint32_t maxSize = pipeline_->MaxTextureSize();
  if (width == 0 || height == 0 || width > maxSize || height > maxSize) return kInvalidCall;
  uint32_t full = FullMipChain(width, height);
  if (levels == 0) levels = full;
  if (levels > full) return kInvalidCall;
  Flush();
  uint32_t name = pipeline_->CreateTexture(width, height, levels);
  auto texture = std::make_unique<GlTexture>(this, name, width, height, levels);
  texture->SetVersion(++versions_);
  // The caller owns the texture; the set holds plain pointers to those still alive, which
  // ReleaseTexture erases.
  textures_.insert(texture.get());
  *out = std::move(texture);
  return kOk;
}

Status GlRenderDevice::SetTexture(uint32_t stage, Texture* texture) {
  if (!ValidStage(stage)) return kInvalidCall;
  auto* own = static_cast<GlTexture*>(texture);
  // The pointer is only looked up, not followed, so a texture of another device or one already
  // released is refused. Null unbinds the stage.
  if (texture != nullptr && textures_.count(own) == 0) return kInvalidCall;
  Change(state_.textures[stage], texture);
  return kOk;
}

Texture* GlRenderDevice::GetTexture(uint32_t stage) const { return ValidStage(stage) ? state_.textures[stage] : nullptr; }

Status GlRenderDevice::SetVertexLayout(VertexLayout layout) {
  if (LayoutSize(layout) == 0) return kInvalidCall;
  Change(state_.layout, layout);
  return kOk;
}

// Scene and model vertices under one affine world matrix are carried through it here (normals through its
// inverse transpose), so that the many small draws that differ only in their world matrix (bricks, particles,
// sheet quads) still share one GL draw. Lighting happens in view space either way.
bool GlRenderDevice::CanBakeWorld() const {
  const Matrix& w = state_.Get(World);
  // A mesh with vertex blending mixes several matrices, so no single one can be applied in
  // advance.
  bool oneMatrix = state_.layout == VertexLayout::Scene ||
                   (state_.layout == VertexLayout::Mesh && state_.Get(RenderState::VertexBlend) == 0);
  // Vertices are row vectors, so the fourth column yields w. With 0, 0, 0, 1 there, w stays 1 and
  // the three stored coordinates lose nothing; a projective matrix would need a fourth.
  return oneMatrix && w.m[0][3] == 0 && w.m[1][3] == 0 && w.m[2][3] == 0 && w.m[3][3] == 1;
}

// Copies the vertices into the batch and returns room for indexCount indices, which the caller
// must fill before the vector grows again. The caller also advances pendingVertexCount_, and must
// read it only after this call, because a Flush in here sets it back to 0.
uint32_t* GlRenderDevice::AppendBatch(const void* vertices, uint32_t vertexCount, uint32_t stride,
                                      uint32_t indexCount) {
  if (target_)
    targetTouched_ = true;
  else if (Holding())
    EndBase();
  size_t size = LayoutSize(state_.layout);
  bool bake = CanBakeWorld();
  // The full comparison runs only if a setter changed something since the last append. Baked and
  // unbaked vertices cannot share a batch, as one world matrix serves the whole GL draw. Passing
  // bake lets two bricks that differ only in their world matrix stay together.
  if (pending_ && (stateChanged_ || bake != pendingBaked_) &&
      (bake != pendingBaked_ || !pendingState_.SameAs(state_, bake)))
    Flush();
  // With 1000000 bytes pending, a draw of 60000 would pass the limit of 1048576, so the old batch
  // goes out and the new one starts with 60000.
  if (pending_ && pendingVertices_.size() + size * vertexCount > kMaxBatchBytes) Flush();
  if (!pending_) {
    // The batch keeps its own copy of the state, so later setters cannot alter triangles already
    // queued. Baked vertices are in world space already, and applying the world matrix again would
    // move them twice.
    pendingState_ = state_;
    if (bake) pendingState_.transforms[Index(World)] = Matrix{};
    pendingBaked_ = bake;
    pending_ = true;
  }
  // From here on an unset mark means that state_ has not changed since this append, which is what
  // lets the next one skip the comparison.
  stateChanged_ = false;
  size_t at = pendingVertices_.size();
  pendingVertices_.resize(at + size * vertexCount);
  uint8_t* dst = pendingVertices_.data() + at;
  const auto* src = static_cast<const uint8_t*>(vertices);
  // A wider stride means extra bytes behind each vertex, which are left out. With a stride of 40
  // and a size of 32, vertex 2 is read at byte 80 and written at byte 64.
  if (stride == size) {
    std::memcpy(dst, src, size * vertexCount);
  } else {
    for (uint32_t i = 0; i < vertexCount; ++i) std::memcpy(dst + i * size, src + i * stride, size);
  }
  if (bake) BakeWorld(dst, vertexCount);
  // Runs after the baking, so the vertices noted are those that will be drawn, and bake tells
  // which space they are in.
  if (reuse_ && !target_) NoteDrawDamage(dst, vertexCount, bake);
  size_t first = pendingIndices_.size();
  pendingIndices_.resize(first + indexCount);
  return pendingIndices_.data() + first;
}

// Transforms in place, in the batch's copy, so the caller's vertices stay untouched. CanBakeWorld
// must hold: only the Scene and Mesh layouts are handled, both with the position at the start of
// the vertex. Translation sits in row 3, so a matrix that only moves by 10 in x turns 1, 2, 3 into
// 11, 2, 3.
void GlRenderDevice::BakeWorld(uint8_t* vertices, uint32_t count) const {
  const auto& m = state_.Get(World).m;
  const bool lit = state_.Get(RenderState::Lighting) != 0;
  const size_t stride = LayoutSize(state_.layout);
  const size_t normalAt = state_.layout == VertexLayout::Mesh ? offsetof(MeshVertex, normal) : offsetof(SceneVertex, normal);
  // Worked out once for the whole draw, and only when lighting will read the normals.
  const Matrix normalMatrix = lit ? glmath::NormalMatrix(state_.Get(World)) : Matrix{};
  const auto& n = normalMatrix.m;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t* at = vertices + i * stride;
    Vec3 p;
    std::memcpy(&p, at, sizeof p);
    Vec3 q{p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0], p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
           p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
    std::memcpy(at, &q, sizeof q);
    if (!lit) continue;  // unlit, the normal is never read
    // A normal is a direction, so no translation row is added, and its length is not restored
    // here.
    Vec3 v;
    std::memcpy(&v, at + normalAt, sizeof v);
    Vec3 w{v.x * n[0][0] + v.y * n[1][0] + v.z * n[2][0], v.x * n[0][1] + v.y * n[1][1] + v.z * n[2][1],
           v.x * n[0][2] + v.y * n[1][2] + v.z * n[2][2]};
    std::memcpy(at + normalAt, &w, sizeof w);
  }
}

Status GlRenderDevice::DrawTriangles(uint32_t triangleCount, const void* vertices, uint32_t stride) {
  if (vertices == nullptr || stride < LayoutSize(state_.layout) || triangleCount > kMaxTrianglesPerDraw)
    return kInvalidCall;
  ++drawCalls_;
  if (triangleCount == 0) return kOk;
  // The triangle limit keeps this product within 32 bits: 4194304 triangles give 12582912
  // vertices.
  uint32_t count = triangleCount * 3;
  uint32_t* indices = AppendBatch(vertices, count, stride, count);
  // Read after AppendBatch, which may have flushed and started the count again from 0.
  uint32_t base = pendingVertexCount_;
  for (uint32_t i = 0; i < count; ++i) indices[i] = base + i;
  pendingVertexCount_ += count;
  return kOk;
}

// All indices are checked before anything is queued, so a refused draw leaves the pending batch
// and the call count untouched.
Status GlRenderDevice::DrawIndexedTriangles(uint32_t vertexCount, uint32_t triangleCount, const uint16_t* indices,
                                            const void* vertices, uint32_t stride) {
  if (vertices == nullptr || indices == nullptr || stride < LayoutSize(state_.layout) ||
      triangleCount > kMaxTrianglesPerDraw)
    return kInvalidCall;
  uint32_t count = triangleCount * 3;
  // An index past the vertices would read outside the caller's memory.
  for (uint32_t i = 0; i < count; ++i)
    if (indices[i] >= vertexCount) return kInvalidCall;
  ++drawCalls_;
  if (triangleCount == 0) return kOk;
  uint32_t* out = AppendBatch(vertices, vertexCount, stride, count);
  uint32_t base = pendingVertexCount_;
  // The 16-bit indices count from the draw's own first vertex and are widened to count from the
  // batch's: with 300 vertices already queued, index 5 becomes 305.
  for (uint32_t i = 0; i < count; ++i) out[i] = base + indices[i];
  // All vertices were copied, used by an index or not, so the base moves on by the full
  // vertexCount.
  pendingVertexCount_ += vertexCount;
  return kOk;
}

// Ends the pending batch; with none it does nothing, so callers need not check. Batches for a
// render target are issued at once, without asking RecordBatch. The buffers are emptied right
// after, so RecordBatch must have taken over by then what it needs of them.
void GlRenderDevice::Flush() {
  if (!pending_) return;
  if (target_) BeforeTextureChange(target_);
  // A batch into the back buffer of a frame being recorded is drawn when the frame is.
  if (target_ || !RecordBatch())
    IssueDraw(pendingState_, pendingVertices_.data(), pendingVertices_.size(), pendingIndices_.data(),
              pendingIndices_.size());
  pending_ = false;
  pendingVertices_.clear();
  pendingIndices_.clear();
  pendingVertexCount_ = 0;
}

void GlRenderDevice::IssueDraw(const DrawState& state, const uint8_t* vertices, size_t vertexBytes,
                               const uint32_t* indices, size_t indexCount) {
  pipeline_->Draw(state, vertices, vertexBytes, indices, indexCount);
  // Counted after the draw, so that a fence set here stands behind the triangles it accounts for.
  queueLimit_.Submitted(indexCount / 3);
  ++glDraws_;
}

Status GlRenderDevice::BeginStateBlock() { return blocks_.Begin(); }

Status GlRenderDevice::EndStateBlock(StateBlockId* out) { return blocks_.End(out); }

Status GlRenderDevice::CaptureStateBlock(StateBlockId id) {
  StateBlock* block = blocks_.Find(id);
  if (block == nullptr) return kInvalidCall;
  block->Capture(state_);
  return kOk;
}

// The values pass through Change, so applying a block that matches the current state does not
// break up the batch. Stage states are keyed by stage first, then by state.
Status GlRenderDevice::ApplyStateBlock(StateBlockId id) {
  StateBlock* block = blocks_.Find(id);
  if (block == nullptr) return kInvalidCall;
  for (const auto& [s, v] : block->renderStates) Change(state_.renderStates[Index(s)], v);
  for (const auto& [key, v] : block->stageStates) Change(state_.stageStates[key.first][Index(key.second)], v);
  return kOk;
}

Status GlRenderDevice::DeleteStateBlock(StateBlockId id) { return blocks_.Delete(id); }

// Reads the render target if one is set, otherwise the back buffer, whose recorded batches must be
// realized first. Unlike in ReadScreen, width and height may be null.
Status GlRenderDevice::ReadPixels(std::vector<uint32_t>* out, uint32_t* width, uint32_t* height) {
  if (out == nullptr) return kInvalidCall;
  Flush();
  if (!target_) Realize();
  pipeline_->ReadPixels(width_, height_, out);
  if (width) *width = width_;
  if (height) *height = height_;
  return kOk;
}

// Gives the whole drawable, bars and scaling included, where ReadPixels gives the unscaled
// picture.
Status GlRenderDevice::ReadScreen(std::vector<uint32_t>* out, uint32_t* width, uint32_t* height) {
  if (out == nullptr || width == nullptr || height == nullptr) return kInvalidCall;
  Flush();
  Realize();
  presentation_->ReadScreen(out, width, height);
  return kOk;
}

Status GlRenderDevice::UploadLevel(GlTexture& texture, uint32_t level, const uint32_t* texels) {
  if (texels == nullptr || level >= texture.Levels()) return kInvalidCall;
  // Triangles already queued must be drawn with the old texels, so they go out before the upload.
  Flush();
  BeforeTextureChange(&texture);
  pipeline_->UploadLevel(texture.Name(), level, texture.LevelWidth(level), texture.LevelHeight(level), texels);
  // Only the base level decides whether the texture counts as opaque; uploading a smaller level
  // leaves the flag alone. The top byte is alpha, so 0xFF102030 passes and a single 0x80102030
  // makes the whole texture not opaque.
  if (level == 0) {
    const size_t count = static_cast<size_t>(texture.LevelWidth(0)) * texture.LevelHeight(0);
    texture.SetOpaque(std::all_of(texels, texels + count, [](uint32_t t) { return (t >> 24) == 0xFFu; }));
  }
  return kOk;
}

// Removes each use of the texture before its GL object goes: the pending batch, the bound stages,
// the recorded frame and the draw target. Deleting the object earlier would leave queued triangles
// with a dead name.
void GlRenderDevice::ReleaseTexture(GlTexture& texture) {
  if (pending_) {
    for (Texture* t : pendingState_.textures)
      if (t == &texture) Flush();
  }
  for (auto& t : state_.textures)
    if (t == &texture) Change(t, static_cast<Texture*>(nullptr));
  RealizeIfReading(&texture);
  // lastBase_ refers to the texture by address, which a later texture could be given, so what is
  // known of it no longer counts.
  if (lastBase_.picture == &texture) lastKnown_ = false;
  // Drawing returns to the back buffer before the target's own buffers are deleted.
  if (target_ == &texture) {
    LeaveTarget();
    target_ = nullptr;
    BindDrawTarget();
  }
  DeleteTargetBuffers(texture);
  pipeline_->DeleteTexture(texture.Name());
  textures_.erase(&texture);
}

}  // namespace trevox
