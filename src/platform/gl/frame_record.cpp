// A frame's back-buffer ops in order, and where two frames' ops differ.
#include "platform/gl/frame_record.h"

#include <algorithm>
#include <cstring>

namespace trevox {
namespace {

// Above this many pairs of differing ops the two frames are not searched for ops in common: each differing op's
// boxes count, which is always right, only larger.
constexpr size_t kMaxPairs = size_t{1} << 16;

// A quick 64-bit fingerprint of an op. Different hashes settle that two ops differ; equal ones are
// still compared in full by Same.
class Hash {
 public:
  void Add(const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (; bytes >= 8; bytes -= 8, p += 8) {
      uint64_t word;
      // Copied out because the data need not be aligned for a 64-bit read.
      std::memcpy(&word, p, 8);
      Mix(word);
    }
    // The 0 to 7 bytes left over are filled up with zeros and their count goes into the top byte,
    // so a single byte 1 and the bytes 1, 0 hash differently.
    uint64_t tail = 0;
    std::memcpy(&tail, p, bytes);
    Mix(tail ^ (uint64_t{bytes} << 56));
  }
  template <typename T>
  void Add(const T& value) {
    // Hashes the raw bytes of the value, so a type with padding has to be added member by member.
    Add(&value, sizeof value);
  }
  uint64_t Value() const { return h_ ^ (h_ >> 31); }

 private:
  void Mix(uint64_t word) {
    h_ = (h_ ^ word) * 0x9E3779B97F4A7C15ull;
    h_ ^= h_ >> 29;
  }
  uint64_t h_ = 0x243F6A8885A308D3ull;
};

// Member by member, as DrawState::SameAs compares, so that padding never counts.
void AddState(Hash& h, const DrawState& s) {
  // Whatever is hashed here must also be compared by SameAs; otherwise ops that are equal could
  // get different hashes and never be matched.
  h.Add(s.renderStates);
  h.Add(s.stageStates);
  h.Add(s.transforms);
  h.Add(s.material);
  h.Add(s.lights);
  h.Add(s.lightEnabled);
  h.Add(s.textures);
  h.Add(s.layout);
}

}  // namespace

// The ops hold offsets into the other three stores, so all four are emptied together. The vectors
// keep their memory for the next frame.
void FrameRecord::Clear() {
  ops_.clear();
  vertices_.clear();
  indices_.clear();
  boxes_.clear();
}

size_t FrameRecord::AddDraw(const DrawState& state, const TextureSeen (&textures)[kMaxTextureStages],
                            const uint8_t* vertices, size_t vertexBytes, const uint32_t* indices, size_t indexCount) {
  RecordedOp& op = ops_.emplace_back();
  op.kind = RecordedOp::Kind::Draw;
  op.state = state;
  std::copy(std::begin(textures), std::end(textures), op.textures);
  // Offsets rather than pointers, because the stores may move as later draws are appended.
  op.vertexAt = vertices_.size();
  op.vertexBytes = vertexBytes;
  vertices_.insert(vertices_.end(), vertices, vertices + vertexBytes);
  op.indexAt = indices_.size();
  op.indexCount = indexCount;
  indices_.insert(indices_.end(), indices, indices + indexCount);
  // The op's boxes are those from here on, so they must all be added before the next op is.
  op.boxAt = boxes_.size();
  Hash h;
  h.Add(op.kind);
  AddState(h, state);
  // The state holds only the texture pointers; the version tells when the same texture has new
  // texels.
  for (const TextureSeen& t : op.textures) h.Add(t.version);
  h.Add(vertices, vertexBytes);
  h.Add(indices, indexCount * sizeof(uint32_t));
  op.hash = h.Value();
  return ops_.size() - 1;
}

size_t FrameRecord::AddBlit(GlTexture* source, TextureSeen seen, int left, int top, int right, int bottom) {
  RecordedOp& op = ops_.emplace_back();
  op.kind = RecordedOp::Kind::Blit;
  op.source = source;
  op.sourceSeen = seen;
  op.rect = {left, top, right, bottom};
  op.boxAt = boxes_.size();
  Hash h;
  h.Add(op.kind);
  h.Add(seen.texture);
  h.Add(seen.version);
  h.Add(op.rect);
  op.hash = h.Value();
  return ops_.size() - 1;
}

size_t FrameRecord::AddClear(const ClearValues& clear) {
  RecordedOp& op = ops_.emplace_back();
  op.kind = RecordedOp::Kind::Clear;
  op.clear = clear;
  op.boxAt = boxes_.size();
  Hash h;
  h.Add(op.kind);
  // One by one, since a ClearValues may have padding after its three flags.
  for (bool b : {clear.target, clear.depth, clear.stencil}) h.Add(b);
  h.Add(clear.color);
  h.Add(clear.z);
  h.Add(clear.stencilValue);
  op.hash = h.Value();
  return ops_.size() - 1;
}

void FrameRecord::AddBox(size_t at, DamageRect box) {
  RecordedOp& op = ops_[at];
  boxes_.push_back(box);
  // The first box replaces the bounds: a union with the initial {0,0,0,0} would stretch them to
  // the picture's corner.
  op.bounds = op.boxCount == 0 ? box : Union(op.bounds, box);
  ++op.boxCount;
}

void FrameRecord::AddBoxesTo(const RecordedOp& op, DamageRegion* region) const {
  // The boxes go in singly, not as op.bounds, so that the gaps between them need not be damaged.
  for (size_t i = 0; i < op.boxCount; ++i) region->Add(boxes_[op.boxAt + i]);
}

bool FrameRecord::Reads(const Texture* texture) const {
  for (const RecordedOp& op : ops_) {
    if (op.kind == RecordedOp::Kind::Blit && op.sourceSeen.texture == texture) return true;
    if (op.kind != RecordedOp::Kind::Draw) continue;
    for (const TextureSeen& t : op.textures)
      if (t.texture == texture) return true;
  }
  return false;
}

// Each op comes with its own record, because its vertices and indices are found by offset in that
// record's stores.
bool FrameRecord::Same(const FrameRecord& a, const RecordedOp& x, const FrameRecord& b, const RecordedOp& y) {
  if (x.kind != y.kind || x.hash != y.hash) return false;
  switch (x.kind) {
    case RecordedOp::Kind::Draw:
      // The sizes are compared first, so both sides hold as many bytes as memcmp reads.
      return x.vertexBytes == y.vertexBytes && x.indexCount == y.indexCount && x.state.SameAs(y.state) &&
             std::equal(std::begin(x.textures), std::end(x.textures), std::begin(y.textures)) &&
             std::memcmp(a.Vertices(x), b.Vertices(y), x.vertexBytes) == 0 &&
             std::memcmp(a.Indices(x), b.Indices(y), x.indexCount * sizeof(uint32_t)) == 0;
    case RecordedOp::Kind::Blit:
      return x.sourceSeen == y.sourceSeen && x.rect == y.rect;
    case RecordedOp::Kind::Clear:
      return x.clear == y.clear;
  }
  return false;
}

// Equal ops at the start and the end are set aside, the middles are matched by a longest common
// subsequence, and the boxes of ops left without a partner are damage.
void FrameRecord::AddDifferences(const FrameRecord& last, DamageRegion* damage) {
  const FrameRecord& now = *this;
  const size_t n = last.ops_.size(), m = now.ops_.size();
  size_t head = 0;
  while (head < n && head < m && Same(last, last.ops_[head], now, now.ops_[head])) ++head;
  size_t tail = 0;
  // Stopping short of head keeps an op from counting at both ends. Frames A B C D and A X C D give
  // head 1 and tail 2, leaving B against X.
  while (tail < n - head && tail < m - head &&
         Same(last, last.ops_[n - 1 - tail], now, now.ops_[m - 1 - tail]))
    ++tail;
  const size_t a = n - head - tail, b = m - head - tail;
  // All start as not kept, so when the search below is skipped every op of both middles counts.
  lastKept_.assign(a, 0);
  nowKept_.assign(b, 0);
  if (a > 0 && b > 0 && a * b <= kMaxPairs) {
    // The longest run of ops in common, in order, by their hashes; a pair kept is then compared in full.
    const RecordedOp* x = last.ops_.data() + head;
    const RecordedOp* y = now.ops_.data() + head;
    // Entry (i, j) is the most ops that x from i on and y from j on have in common. The extra row
    // and column stay 0 as the ends. Within kMaxPairs a run has at most 256 ops, which fits the
    // 16-bit entries.
    common_.assign((a + 1) * (b + 1), 0);
    auto at = [b](size_t i, size_t j) { return i * (b + 1) + j; };
    for (size_t i = a; i-- > 0;)
      for (size_t j = b; j-- > 0;)
        common_[at(i, j)] = x[i].hash == y[j].hash
                                ? static_cast<uint16_t>(common_[at(i + 1, j + 1)] + 1)
                                : std::max(common_[at(i + 1, j)], common_[at(i, j + 1)]);
    // Walks forward, stepping past the op whose loss keeps the longer run. For A B C against B C
    // D, dropping A leaves 2 in common and dropping B leaves 1, so A is passed, then B and C are
    // kept.
    for (size_t i = 0, j = 0; i < a && j < b;) {
      if (x[i].hash == y[j].hash && common_[at(i, j)] == common_[at(i + 1, j + 1)] + 1 &&
          Same(last, x[i], now, y[j])) {
        lastKept_[i++] = 1;
        nowKept_[j++] = 1;
      } else if (common_[at(i + 1, j)] >= common_[at(i, j + 1)]) {
        ++i;
      } else {
        ++j;
      }
    }
  }
  // Ops gone since the last frame count as well, because the pixels they covered must be drawn
  // anew. If A B becomes B A, B is kept and the boxes of A are added from both frames.
  for (size_t i = 0; i < a; ++i)
    if (!lastKept_[i]) last.AddBoxesTo(last.ops_[head + i], damage);
  for (size_t j = 0; j < b; ++j)
    if (!nowKept_[j]) now.AddBoxesTo(now.ops_[head + j], damage);
}

}  // namespace trevox
