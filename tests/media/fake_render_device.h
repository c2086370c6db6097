// A render device for the media tests: keeps states, textures and every draw call so layouts can be checked.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <memory>
#include <utility>
#include <vector>

#include "platform/render_device.h"

namespace trevox::testing {

// Keeps in memory what a graphics device would be told, so tests can read it back. Setters store
// into maps, and DrawTriangles copies the current layout, stage 0 texture, world matrix, states
// and vertex bytes into a DrawCall, which stays as it was when the caller later changes the state.
// CreateTexture gives the FakeTexture to the caller and keeps a plain pointer to it. Between
// BeginStateBlock and EndStateBlock, render and stage states go into the block instead of the
// device; capturing refreshes the block's values and applying writes them back.
class FakeTexture : public Texture {
 public:
  // Makes one zeroed texel array per level. An 8 by 2 texture with three levels gets 8x2, 4x1 and
  // 2x1, or 16, 4 and 2 texels.
  FakeTexture(uint32_t w, uint32_t h, uint32_t levels) : width_(w), height_(h), levels_(levels) {
    for (uint32_t i = 0; i < levels; ++i) {
      texels.emplace_back(static_cast<size_t>(LevelWidth(i)) * LevelHeight(i), 0u);
    }
  }
  uint32_t Width() const override { return width_; }
  uint32_t Height() const override { return height_; }
  uint32_t Levels() const override { return levels_; }
  // Copies a whole level with no row padding, so data must hold LevelWidth times LevelHeight
  // texels.
  Status SetLevel(uint32_t level, const uint32_t* data) override {
    if (level >= levels_) return kInvalidCall;
    std::memcpy(texels[level].data(), data, texels[level].size() * sizeof(uint32_t));
    return kOk;
  }
  // Halves the size per level but stops at 1, so the narrow side of a long texture never reaches
  // 0. The level must be below 32, as a larger shift is undefined.
  uint32_t LevelWidth(uint32_t i) const { return width_ >> i ? width_ >> i : 1; }
  uint32_t LevelHeight(uint32_t i) const { return height_ >> i ? height_ >> i : 1; }
  std::vector<std::vector<uint32_t>> texels;

 private:
  uint32_t width_, height_, levels_;
};

// DrawTriangles fills this by position, so the order of the fields must match its initialiser.
struct DrawCall {
  VertexLayout layout;
  // Not owned: usable only while the texture's owner keeps it alive.
  Texture* texture;
  Matrix world;
  std::map<RenderState, uint32_t> states;  // at the moment of drawing
  std::vector<uint8_t> vertices;
  uint32_t stride;
  uint32_t triangles;
  std::map<std::pair<uint32_t, TextureStageState>, uint32_t> stages;  // at the moment of drawing

  // Copies the bytes out because the buffer promises no alignment for V. V must be trivially
  // copyable and no larger than stride, and i must be below triangles * 3, since nothing is
  // checked.
  template <typename V>
  V Vertex(size_t i) const {
    V v;
    std::memcpy(&v, vertices.data() + i * stride, sizeof(V));
    return v;
  }
  // A state that was never set reads as 0, the same as one set to 0.
  uint32_t State(RenderState s) const {
    auto it = states.find(s);
    return it == states.end() ? 0 : it->second;
  }
  uint32_t Stage(uint32_t stage, TextureStageState s) const {
    auto it = stages.find({stage, s});
    return it == stages.end() ? 0 : it->second;
  }
};

class FakeRenderDevice : public RenderDevice {
 public:
  DeviceCaps caps;
  PresentParams params;
  std::vector<DrawCall> draws;
  std::map<RenderState, uint32_t> renderStates;
  std::map<std::pair<uint32_t, TextureStageState>, uint32_t> stageStates;
  // The light and its enabled flag are set by separate calls in either order; a light that was
  // only described stays disabled.
  std::map<uint32_t, std::pair<Light, bool>> lights;
  std::vector<std::string> stateBlockCalls;
  // Set to a failing status, these make the matching call fail until they are put back to kOk.
  Status failSetTexture = kOk;
  Status failCreateTexture = kOk;
  // Plain pointers to textures owned by the callers; an entry dangles once its texture is freed.
  std::vector<FakeTexture*> created;

  DeviceCaps Caps() const override { return caps; }
  DeviceState TestCooperativeLevel() override { return DeviceState::Usable; }
  Status Reset(const PresentParams& p) override {
    params = p;
    return kOk;
  }
  const PresentParams& Presentation() const override { return params; }
  Status Clear(bool, bool, bool, Color, float, uint32_t) override { return kOk; }
  Status BeginScene() override { return kOk; }
  Status EndScene() override { return kOk; }
  Status Present() override { return kOk; }

  Status SetTransform(TransformType type, const Matrix& m) override {
    transforms_[type] = m;
    return kOk;
  }
  Status GetTransform(TransformType type, Matrix* out) const override {
    auto it = transforms_.find(type);
    *out = it == transforms_.end() ? Matrix{} : it->second;
    return kOk;
  }
  // While a block is being recorded the value goes there alone, so GetRenderState still returns
  // the old one.
  Status SetRenderState(RenderState state, uint32_t value) override {
    (recording_ ? recorded_[nextBlock_].first : renderStates)[state] = value;
    return kOk;
  }
  uint32_t GetRenderState(RenderState state) const override {
    auto it = renderStates.find(state);
    return it == renderStates.end() ? 0 : it->second;
  }
  Status SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) override {
    (recording_ ? recorded_[nextBlock_].second : stageStates)[{stage, state}] = value;
    return kOk;
  }
  uint32_t GetTextureStageState(uint32_t stage, TextureStageState state) const override {
    auto it = stageStates.find({stage, state});
    return it == stageStates.end() ? 0 : it->second;
  }
  Status SetLight(uint32_t index, const Light& light) override {
    lights[index].first = light;
    return kOk;
  }
  Status LightEnable(uint32_t index, bool enable) override {
    lights[index].second = enable;
    return kOk;
  }
  Status SetMaterial(const Material&) override { return kOk; }
  Status GetMaterial(Material* out) const override {
    *out = Material{};
    return kOk;
  }
  Status CreateTexture(uint32_t w, uint32_t h, uint32_t levels, std::unique_ptr<Texture>* out) override {
    // Fails before touching out or created, so a refused texture leaves no trace.
    if (Failed(failCreateTexture)) return failCreateTexture;
    if (levels == 0) {
      levels = 1;
      // Zero levels asks for the full chain, counted by halving the larger side down to 1: 256 by
      // 64 takes eight halvings and gives 9 levels.
      for (uint32_t m = w > h ? w : h; m > 1; m >>= 1) ++levels;
    }
    auto texture = std::make_unique<FakeTexture>(w, h, levels);
    // Noted before the move below, which leaves this pointer empty.
    created.push_back(texture.get());
    *out = std::move(texture);
    return kOk;
  }
  Status SetTexture(uint32_t stage, Texture* texture) override {
    // A refused call leaves the earlier binding in place.
    if (Failed(failSetTexture)) return failSetTexture;
    textures_[stage] = texture;
    return kOk;
  }
  Texture* GetTexture(uint32_t stage) const override {
    auto it = textures_.find(stage);
    return it == textures_.end() ? nullptr : it->second;
  }
  Status SetVertexLayout(VertexLayout layout) override {
    layout_ = layout;
    return kOk;
  }
  Status DrawTriangles(uint32_t triangleCount, const void* vertices, uint32_t stride) override {
    DrawCall call{layout_, GetTexture(0), Matrix{}, renderStates, {}, stride, triangleCount, stageStates};
    GetTransform(World, &call.world);
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    // Copied because the caller may reuse its buffer after the call. Two triangles with a stride
    // of 28 make 2 * 3 * 28 = 168 bytes.
    call.vertices.assign(bytes, bytes + static_cast<size_t>(triangleCount) * 3 * stride);
    draws.push_back(std::move(call));
    return kOk;
  }
  // Succeeds without being kept, so indexed draws appear neither in draws nor in the count.
  Status DrawIndexedTriangles(uint32_t, uint32_t, const uint16_t*, const void*, uint32_t) override { return kOk; }

  Status BeginStateBlock() override {
    recording_ = true;
    recorded_[nextBlock_] = {};
    stateBlockCalls.push_back("begin");
    return kOk;
  }
  Status EndStateBlock(StateBlockId* out) override {
    recording_ = false;
    *out = nextBlock_++;
    stateBlockCalls.push_back("end " + std::to_string(*out));
    return kOk;
  }
  // Refreshes just the states the block recorded, from the device's present values; it adds no
  // others.
  Status CaptureStateBlock(StateBlockId id) override {
    auto& block = recorded_[id];
    for (auto& [state, value] : block.first) value = GetRenderState(state);
    for (auto& [key, value] : block.second) value = GetTextureStageState(key.first, key.second);
    stateBlockCalls.push_back("capture " + std::to_string(id));
    return kOk;
  }
  // Writes to the maps directly rather than through the setters, so applying is never itself
  // recorded.
  Status ApplyStateBlock(StateBlockId id) override {
    for (auto& [state, value] : recorded_[id].first) renderStates[state] = value;
    for (auto& [key, value] : recorded_[id].second) stageStates[key] = value;
    stateBlockCalls.push_back("apply " + std::to_string(id));
    return kOk;
  }
  Status DeleteStateBlock(StateBlockId id) override {
    recorded_.erase(id);
    stateBlockCalls.push_back("delete " + std::to_string(id));
    return kOk;
  }
  Status ReadPixels(std::vector<uint32_t>*, uint32_t*, uint32_t*) override { return kFail; }
  // Counts what is in draws; neither BeginScene nor Present empties that list.
  uint32_t DrawCallsThisFrame() const override { return static_cast<uint32_t>(draws.size()); }

 private:
  std::map<TransformType, Matrix> transforms_;
  std::map<uint32_t, Texture*> textures_;
  VertexLayout layout_ = VertexLayout::Screen;
  bool recording_ = false;
  // Starts at 1 and only grows, so 0 is never handed out and a deleted id does not come back.
  StateBlockId nextBlock_ = 1;
  // For each block, the render states first and the texture stage states second.
  std::map<StateBlockId, std::pair<std::map<RenderState, uint32_t>, std::map<std::pair<uint32_t, TextureStageState>, uint32_t>>>
      recorded_;
};

}  // namespace trevox::testing
