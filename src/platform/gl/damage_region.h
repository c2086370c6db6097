// DamageRegion: the few rectangles of a picture that drawing has changed, merged as they come.
#pragma once

#include <cstddef>
#include <vector>

namespace trevox {

// Pixels [left, right) x [top, bottom), rows from the top.
struct DamageRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return left >= right || top >= bottom; }
  long Area() const { return Empty() ? 0 : static_cast<long>(right - left) * (bottom - top); }
  bool operator==(const DamageRect&) const = default;
};

// The smallest rectangle holding both.
DamageRect Union(const DamageRect& a, const DamageRect& b);
// The pixels both hold (empty when none).
DamageRect Intersection(const DamageRect& a, const DamageRect& b);
// They share a pixel.
bool Overlap(const DamageRect& a, const DamageRect& b);

class DamageRegion {
 public:
  // More rectangles than this are not worth their own copies: the two whose union grows least are merged.
  static constexpr size_t kMaxRects = 12;

  explicit DamageRegion(int width = 0, int height = 0) : width_(width), height_(height) {}
  // The picture's size; every rectangle is cut to it. A new size forgets what was held.
  void Resize(int width, int height);
  void Add(DamageRect r);
  void Add(const DamageRegion& other);
  void AddWhole() { whole_ = true; rects_.clear(); }
  // Merges the two rectangles whose union grows least, taking in any others the union meets; false when there
  // is one rectangle or none.
  bool MergeTwo();
  void Clear() { whole_ = false; rects_.clear(); }

  bool Whole() const { return whole_; }
  bool Empty() const { return !whole_ && rects_.empty(); }
  // The rectangles, none overlapping another; the whole picture as one when Whole().
  std::vector<DamageRect> Rects() const;
  long Area() const;

 private:
  void Insert(DamageRect r);

  int width_, height_;
  bool whole_ = false;
  std::vector<DamageRect> rects_;
};

}  // namespace trevox
