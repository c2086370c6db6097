// The OpenGL 3.3 render device: the fixed-function device of the game drawn through one shader program.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/gl/damage_region.h"
#include "platform/gl/draw_state.h"
#include "platform/gl/frame_record.h"
#include "platform/gl/gl_queue_limit.h"
#include "platform/render_device.h"

namespace trevox {

// What the window layer lends the device: its context is current on the calling thread for the device's life.
struct GlDeviceHost {
  std::function<void(uint32_t* width, uint32_t* height)> drawableSize;
  std::function<void()> present;             // swaps the buffers
  bool vsync = true;
  std::function<void(bool)> setVsync;        // optional: applied at creation and at every reset
  std::function<DeviceState()> cooperativeLevel;  // optional: Usable when absent
  // Optional: true when the swap is being timed, so that the frame's drawing is finished first and what is timed
  // is the swap alone (a software rasterizer does its drawing when the frame is flushed, inside the swap).
  std::function<bool()> timesSwaps;
  // Optional: shows only these rectangles of the back buffer (drawable pixels, rows from the top) and leaves the
  // back buffer as it is. Given it, the device draws each frame over the one before and, where a frame starts as
  // the one before did (a clear and a kept picture copied), draws again only what changed: a software rasterizer
  // pays for every pixel.
  std::function<void(const std::vector<DamageRect>&)> presentRects;
};

// Null when no OpenGL 3.3 core context is current or the program cannot be built (the reason is logged).
std::unique_ptr<RenderDevice> CreateGlRenderDevice(const GlDeviceHost& host);
std::unique_ptr<RenderDevice> CreateGlRenderDevice(const GlDeviceHost& host, const PresentParams& params);

class GlPipeline;
class GlPresentation;
class GlTexture;

class GlRenderDevice final : public RenderDevice {
 public:
  GlRenderDevice(const GlDeviceHost& host, std::unique_ptr<GlPipeline> pipeline, const PresentParams& params);
  ~GlRenderDevice() override;

  DeviceCaps Caps() const override;
  DeviceState TestCooperativeLevel() override;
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
  bool DrawsOverLastFrame() const override { return reuse_; }

  Status SetVertexLayout(VertexLayout layout) override;
  Status DrawTriangles(uint32_t triangleCount, const void* vertices, uint32_t stride) override;
  Status DrawIndexedTriangles(uint32_t vertexCount, uint32_t triangleCount, const uint16_t* indices,
                              const void* vertices, uint32_t stride) override;

  Status BeginStateBlock() override;
  Status EndStateBlock(StateBlockId* out) override;
  Status CaptureStateBlock(StateBlockId id) override;
  Status ApplyStateBlock(StateBlockId id) override;
  Status DeleteStateBlock(StateBlockId id) override;

  Status ReadPixels(std::vector<uint32_t>* out, uint32_t* width, uint32_t* height) override;
  Status ReadScreen(std::vector<uint32_t>* out, uint32_t* width, uint32_t* height) override;
  uint32_t DrawCallsThisFrame() const override { return drawCalls_; }

  // OpenGL draws issued since the last Present: fewer than DrawCallsThisFrame when draws were merged.
  uint32_t GlDrawsThisFrame() const { return glDraws_; }
  uint32_t BackendDrawsThisFrame() const override { return glDraws_; }
  // Fences placed inside frames of many triangles and not yet waited for (at most kFencesAhead).
  size_t QueueFencesOutstanding() const { return queueLimit_.FencesOutstanding(); }
  static constexpr size_t kTrianglesPerFence = 4096, kFencesAhead = 2;
  // Frames realized before they were shown, because texels a recorded op reads were about to change.
  uint32_t EarlyRealizes() const { return earlyRealizes_; }
  // A frame whose recorded vertices and indices pass this many bytes is drawn as it comes instead.
  static constexpr size_t kRecordLimit = size_t{32} << 20;
  void SetRecordLimit(size_t bytes) { recordLimit_ = bytes; }
  // Off: every draw goes through the one all-purpose shader program instead of one built for its kind.
  void SetProgramVariants(bool on);
  Status WaitForIdle() override;

  // Used by GlTexture.
  Status UploadLevel(GlTexture& texture, uint32_t level, const uint32_t* texels);
  void ReleaseTexture(GlTexture& texture);

 private:
  void ApplyPresentation(const PresentParams& params);
  // Binds what draws go into now, the render target or the back buffer, with its viewport.
  void BindDrawTarget();
  void DeleteTargetBuffers(GlTexture& texture);
  void DeleteTargetDepth();
  void ApplyViewport();
  void Flush();
  // One GL draw, counted, and held to the driver's queue limit.
  void IssueDraw(const DrawState& state, const uint8_t* vertices, size_t vertexBytes, const uint32_t* indices,
                 size_t indexCount);
  // Starts or extends the pending batch; consecutive draws with the same state become one GL draw.
  uint32_t* AppendBatch(const void* vertices, uint32_t vertexCount, uint32_t stride, uint32_t indexCount);
  bool CanBakeWorld() const;
  void BakeWorld(uint8_t* vertices, uint32_t count) const;
  template <typename T, typename V>
  void Change(T& field, const V& value);

  // Frames drawn over the one before (gl_frame_reuse.cpp). A frame's base is its first clear of the back buffer
  // and the copy of a kept picture that may follow; what the frame draws after it is recorded, and drawn when the
  // frame is shown (or read back) only where it differs from the frame before.
  struct FrameBase {
    bool cleared = false;
    ClearValues clear;
    GlTexture* picture = nullptr;
    uint64_t pictureSerial = 0;
    DamageRect rect;
    bool operator==(const FrameBase&) const = default;
  };
  // Base: the base is being held. Recording: ops into the back buffer are recorded, not drawn. Drawn: the frame
  // was realized (or did not start from a clear) and what follows is drawn as it comes.
  enum class FramePhase : uint8_t { Base, Recording, Drawn };
  bool Holding() const { return reuse_ && phase_ == FramePhase::Base; }
  // The frame's ops are kept, for the next frame to be compared with.
  bool Tracked() const { return base_.cleared && !overLimit_; }
  void StartReuse();
  bool HoldBaseClear(const ClearValues& clear);
  bool HoldBaseCopy(GlTexture* source, int left, int top, int right, int bottom);
  void EndBase();
  void Realize();
  void Replay(const RecordedOp& op);
  static size_t OpWork(const RecordedOp& op);
  bool RecordBackBufferOp(size_t op);
  bool RecordClear(const ClearValues& clear);
  void ClearWith(const ClearValues& clear);
  bool RecordBlit(GlTexture* source, int left, int top, int right, int bottom);
  bool RecordBatch();
  void RealizeIfReading(const GlTexture* texture);
  void BeforeTextureChange(GlTexture* texture);
  void NoteDrawDamage(const uint8_t* vertices, uint32_t count, bool baked);
  void PresentDamage();
  void LeaveTarget();
  void ApplyTargetClip();
  void BlitFromTarget(GlTexture* source, int left, int top, int right, int bottom, GlTexture* into);

  GlDeviceHost host_;
  std::unique_ptr<GlPipeline> pipeline_;
  std::unique_ptr<GlPresentation> presentation_;
  PresentParams params_;
  uint32_t width_ = 0, height_ = 0;
  uint32_t left_ = 0, bottom_ = 0;  // the back buffer's place in the framebuffer it is drawn in
  GlTexture* target_ = nullptr;     // the render target drawn into, null for the back buffer
  // One depth buffer lent to whichever target is drawn into, as large as the largest of them.
  uint32_t targetDepth_ = 0, targetDepthWidth_ = 0, targetDepthHeight_ = 0;
  DrawState state_;
  StateBlockTable blocks_;
  std::unordered_set<GlTexture*> textures_;
  bool inScene_ = false;
  uint32_t drawCalls_ = 0, glDraws_ = 0;
  // The fence after the last frame shown (a GLsync): the next Present waits for it, so at most two frames are
  // ever queued. A software rasterizer would otherwise hold the scene data of every frame not yet drawn.
  void* previousFrame_ = nullptr;
  // Within a frame, the same for every kTrianglesPerFence triangles: a frame of tens of thousands of triangles
  // would otherwise be binned whole, twice over with the frame before it, some 1 KB a triangle in llvmpipe.
  GlQueueLimit queueLimit_{kTrianglesPerFence, kFencesAhead};

  bool stateChanged_ = true;  // since the pending batch was started
  bool pending_ = false;
  bool pendingBaked_ = false;  // the batch's vertices are already through their world matrix
  DrawState pendingState_;
  std::vector<uint8_t> pendingVertices_;
  std::vector<uint32_t> pendingIndices_;
  uint32_t pendingVertexCount_ = 0;

  bool reuse_ = false;  // presentRects is given and the back buffer is in place
  FramePhase phase_ = FramePhase::Base;
  FrameBase base_, lastBase_;
  bool lastKnown_ = false;  // the back buffer holds the last frame, drawn from lastBase_ and lastFrame_
  FrameRecord frame_, lastFrame_;
  std::vector<DamageRect> pendingBoxes_;  // of the draws in the pending batch
  DamageRegion toShow_;  // differs from the frame shown last
  uint64_t versions_ = 0;     // the last texture version given
  uint32_t earlyRealizes_ = 0;
  size_t recordLimit_ = kRecordLimit;
  bool overLimit_ = false;
  uint64_t targetSerials_ = 0;
  bool targetTouched_ = false, targetClipped_ = false;
  bool targetClipOn_ = false;  // the render target is drawn into inside targetClip_ only
  int targetClip_[4] = {0, 0, 0, 0};
};

}  // namespace trevox
