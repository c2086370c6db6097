// The device's current state in one value (render and stage states, transforms, material, lights, textures), with
// the fixed-function defaults and the recorded state blocks; shared by the OpenGL and the recording device.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "platform/render_device.h"

namespace trevox {

constexpr uint32_t kMaxTextureStages = 8;
constexpr uint32_t kMaxLights = 8;
constexpr size_t kRenderStateCount = static_cast<size_t>(RenderState::Count);
constexpr size_t kStageStateCount = static_cast<size_t>(TextureStageState::Count);
constexpr size_t kTransformCount = 6;

inline size_t Index(RenderState s) { return static_cast<size_t>(s); }
inline size_t Index(TextureStageState s) { return static_cast<size_t>(s); }
inline size_t Index(TransformType t) { return static_cast<size_t>(t); }

// The values a freshly created or reset device starts with; depth testing follows the automatic depth buffer.
inline uint32_t DefaultRenderState(RenderState s, bool autoDepth) {
  switch (s) {
    case RenderState::ZEnable: return autoDepth ? 1 : 0;
    case RenderState::ZWriteEnable: return 1;
    case RenderState::ZFunc: return static_cast<uint32_t>(CompareFunc::LessEqual);
    case RenderState::Lighting: return 1;
    case RenderState::ColorVertex: return 1;
    case RenderState::MultisampleAntialias: return 1;
    case RenderState::SrcBlend: return static_cast<uint32_t>(Blend::One);
    case RenderState::DestBlend: return static_cast<uint32_t>(Blend::Zero);
    case RenderState::AlphaFunc: return static_cast<uint32_t>(CompareFunc::Always);
    case RenderState::CullMode: return static_cast<uint32_t>(Cull::CCW);
    case RenderState::FillMode: return static_cast<uint32_t>(Fill::Solid);
    case RenderState::Clipping: return 1;
    default: return 0;
  }
}

inline uint32_t DefaultStageState(uint32_t stage, TextureStageState s) {
  switch (s) {
    case TextureStageState::ColorOp:
      return static_cast<uint32_t>(stage == 0 ? TextureOp::Modulate : TextureOp::Disable);
    case TextureStageState::AlphaOp:
      return static_cast<uint32_t>(stage == 0 ? TextureOp::SelectArg1 : TextureOp::Disable);
    case TextureStageState::ColorArg1:
    case TextureStageState::AlphaArg1: return static_cast<uint32_t>(TextureArg::Texture);
    case TextureStageState::ColorArg2:
    case TextureStageState::AlphaArg2: return static_cast<uint32_t>(TextureArg::Current);
    case TextureStageState::MagFilter:
    case TextureStageState::MinFilter: return static_cast<uint32_t>(TextureFilter::Point);
    case TextureStageState::MipFilter: return static_cast<uint32_t>(TextureFilter::None);
    case TextureStageState::MaxAnisotropy: return 1;
    case TextureStageState::TexCoordIndex: return stage;
    default: return 0;
  }
}

// Everything a draw depends on.
struct DrawState {
  std::array<uint32_t, kRenderStateCount> renderStates{};
  std::array<std::array<uint32_t, kStageStateCount>, kMaxTextureStages> stageStates{};
  std::array<Matrix, kTransformCount> transforms{};
  Material material{};
  std::array<Light, kMaxLights> lights{};
  std::array<bool, kMaxLights> lightEnabled{};
  std::array<Texture*, kMaxTextureStages> textures{};
  VertexLayout layout = VertexLayout::Scene;

  void ResetToDefaults(bool autoDepth) {
    *this = DrawState{};
    for (size_t i = 0; i < kRenderStateCount; ++i) renderStates[i] = DefaultRenderState(RenderState(i), autoDepth);
    for (uint32_t st = 0; st < kMaxTextureStages; ++st)
      for (size_t i = 0; i < kStageStateCount; ++i) stageStates[st][i] = DefaultStageState(st, TextureStageState(i));
  }
  uint32_t Get(RenderState s) const { return renderStates[Index(s)]; }
  uint32_t Get(uint32_t stage, TextureStageState s) const { return stageStates[stage][Index(s)]; }
  const Matrix& Get(TransformType t) const { return transforms[Index(t)]; }
  // Member by member, bit for bit (so the padding between members never matters).
  // With `exceptWorld0`, the first world matrix is left out (for vertices already carried through it).
  bool SameAs(const DrawState& o, bool exceptWorld0 = false) const {
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    size_t from = exceptWorld0 ? Index(TransformType::World0) + 1 : 0;
    bool transformsSame =
        same(transforms[Index(TransformType::View)], o.transforms[Index(TransformType::View)]) &&
        same(transforms[Index(TransformType::Projection)], o.transforms[Index(TransformType::Projection)]) &&
        std::memcmp(&transforms[from], &o.transforms[from], sizeof(Matrix) * (kTransformCount - from)) == 0;
    return layout == o.layout && same(renderStates, o.renderStates) && same(stageStates, o.stageStates) &&
           transformsSame && same(material, o.material) && same(lights, o.lights) &&
           same(lightEnabled, o.lightEnabled) && same(textures, o.textures);
  }
  // A texture that goes away must not stay bound anywhere.
  void Forget(const Texture* texture) {
    for (auto& t : textures)
      if (t == texture) t = nullptr;
  }
};

// One recorded block: which render and stage states it holds, with their values.
struct StateBlock {
  std::vector<std::pair<RenderState, uint32_t>> renderStates;
  std::vector<std::pair<std::pair<uint32_t, TextureStageState>, uint32_t>> stageStates;

  void Record(RenderState s, uint32_t value) {
    for (auto& [state, v] : renderStates)
      if (state == s) { v = value; return; }
    renderStates.push_back({s, value});
  }
  void Record(uint32_t stage, TextureStageState s, uint32_t value) {
    for (auto& [key, v] : stageStates)
      if (key.first == stage && key.second == s) { v = value; return; }
    stageStates.push_back({{stage, s}, value});
  }
  void Capture(const DrawState& from) {
    for (auto& [s, v] : renderStates) v = from.Get(s);
    for (auto& [key, v] : stageStates) v = from.Get(key.first, key.second);
  }
};

// The blocks of a device by id, and the one being recorded. While recording, the device's own state stays as it
// was: the Set calls only go into the block.
class StateBlockTable {
 public:
  bool Recording() const { return recording_; }
  Status Begin() {
    if (recording_) return kInvalidCall;
    recording_ = true;
    pending_ = StateBlock{};
    return kOk;
  }
  Status End(StateBlockId* out) {
    if (!recording_ || out == nullptr) return kInvalidCall;
    recording_ = false;
    *out = nextId_++;
    blocks_[*out] = std::move(pending_);
    return kOk;
  }
  StateBlock& Pending() { return pending_; }
  StateBlock* Find(StateBlockId id) {
    auto it = blocks_.find(id);
    return it == blocks_.end() ? nullptr : &it->second;
  }
  Status Delete(StateBlockId id) { return blocks_.erase(id) ? kOk : kInvalidCall; }

 private:
  bool recording_ = false;
  StateBlock pending_;
  std::map<StateBlockId, StateBlock> blocks_;
  StateBlockId nextId_ = 1;
};

// Checks shared by both devices for what the game may pass in.
inline bool ValidStage(uint32_t stage) { return stage < kMaxTextureStages; }
inline bool ValidRenderState(RenderState s) { return Index(s) < kRenderStateCount; }
inline bool ValidStageState(TextureStageState s) { return Index(s) < kStageStateCount; }
inline bool ValidTransform(TransformType t) { return Index(t) < kTransformCount; }

inline size_t LayoutSize(VertexLayout layout) {
  switch (layout) {
    case VertexLayout::Screen: return sizeof(ScreenVertex);
    case VertexLayout::ScreenNoSpecular: return sizeof(ScreenVertexNoSpecular);
    case VertexLayout::Scene: return sizeof(SceneVertex);
    case VertexLayout::Mesh: return sizeof(MeshVertex);
  }
  return 0;
}

inline uint32_t FullMipChain(uint32_t width, uint32_t height) {
  uint32_t levels = 1;
  while (width > 1 || height > 1) {
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
    ++levels;
  }
  return levels;
}

}  // namespace trevox
