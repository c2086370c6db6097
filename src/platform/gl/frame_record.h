// FrameRecord: what one frame drew into the back buffer after its base, kept so that the next frame, compared
// with it, is drawn again only where the two differ.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gl/damage_region.h"
#include "platform/gl/draw_state.h"

namespace trevox {

class GlTexture;

// A texture as a draw saw it: the object and the version of its texels. Versions are never given twice by a
// device, so a texture made anew where an old one lived is not taken for it.
struct TextureSeen {
  const Texture* texture = nullptr;
  uint64_t version = 0;
  bool operator==(const TextureSeen&) const = default;
};

// What a clear clears, and to what.
struct ClearValues {
  bool target = false, depth = false, stencil = false;
  Color color = 0;
  float z = 1.0f;
  uint32_t stencilValue = 0;
  bool operator==(const ClearValues&) const = default;
};

struct RecordedOp {
  enum class Kind : uint8_t { Draw, Blit, Clear };
  Kind kind = Kind::Draw;
  uint64_t hash = 0;
  // Draw: the state, the textures' versions and the vertices and indices in the record's stores.
  DrawState state;
  TextureSeen textures[kMaxTextureStages];
  size_t vertexAt = 0, vertexBytes = 0, indexAt = 0, indexCount = 0;
  // Blit: a kept picture's pixels in rect copied 1:1 to the same place.
  GlTexture* source = nullptr;
  TextureSeen sourceSeen;
  DamageRect rect;
  ClearValues clear;
  // The pixels it may reach: the boxes of the draws it is made of, and their bounds.
  size_t boxAt = 0, boxCount = 0;
  DamageRect bounds{0, 0, 0, 0};
};

class FrameRecord {
 public:
  void Clear();
  bool Empty() const { return ops_.empty(); }
  size_t Size() const { return ops_.size(); }
  size_t Bytes() const { return vertices_.size() + indices_.size() * sizeof(uint32_t); }
  const RecordedOp& operator[](size_t i) const { return ops_[i]; }
  const uint8_t* Vertices(const RecordedOp& op) const { return vertices_.data() + op.vertexAt; }
  const uint32_t* Indices(const RecordedOp& op) const { return indices_.data() + op.indexAt; }

  // Each returns the new op's place; boxes are given to it afterwards with AddBox.
  size_t AddDraw(const DrawState& state, const TextureSeen (&textures)[kMaxTextureStages], const uint8_t* vertices,
                 size_t vertexBytes, const uint32_t* indices, size_t indexCount);
  size_t AddBlit(GlTexture* source, TextureSeen seen, int left, int top, int right, int bottom);
  size_t AddClear(const ClearValues& clear);
  void AddBox(size_t op, DamageRect box);
  // Every box of an op goes into `region`.
  void AddBoxesTo(const RecordedOp& op, DamageRegion* region) const;
  // The op reads this texture (bound to a stage, or copied from).
  bool Reads(const Texture* texture) const;

  // Adds to `damage` every pixel where this frame may come out otherwise than `last` did: the boxes of the ops
  // of either that the other has no equal of, in the same order. Where no such box reaches, the same ops were
  // drawn in the same order over the same base.
  void AddDifferences(const FrameRecord& last, DamageRegion* damage);

 private:
  static bool Same(const FrameRecord& a, const RecordedOp& x, const FrameRecord& b, const RecordedOp& y);

  std::vector<RecordedOp> ops_;
  std::vector<uint8_t> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<DamageRect> boxes_;
  // Kept from frame to frame: the comparison's table and marks.
  std::vector<uint16_t> common_;
  std::vector<uint8_t> lastKept_, nowKept_;
};

}  // namespace trevox
