// Damage regions: rectangles cut to the picture, overlapping ones merged, a few at most, or the whole.
#include "platform/gl/damage_region.h"

#include <algorithm>

namespace trevox {

// The outer edges are taken without asking Empty(), so an empty {0,0,0,0} joined to {5,5,9,9}
// gives {0,0,9,9}. Callers leave empty rectangles out first.
DamageRect Union(const DamageRect& a, const DamageRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Rectangles apart give crossed edges: {0,0,2,2} and {5,5,9,9} give {5,5,2,2}, which Empty()
// reports and Area() counts as 0.
DamageRect Intersection(const DamageRect& a, const DamageRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool Overlap(const DamageRect& a, const DamageRect& b) { return !Intersection(a, b).Empty(); }

namespace {

// Sharing a pixel or an edge: such rectangles are merged.
bool Touch(const DamageRect& a, const DamageRect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

void DamageRegion::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  Clear();
}

void DamageRegion::Add(DamageRect r) {
  if (whole_) return;
  // Cut before measuring, so that only pixels inside the picture count towards the half.
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, width_);
  r.bottom = std::min(r.bottom, height_);
  if (r.Empty()) return;
  // Past half the picture, copying it whole costs little more than its parts.
  if (r.Area() * 2 >= static_cast<long>(width_) * height_) {
    AddWhole();
    return;
  }
  Insert(r);
}

void DamageRegion::Add(const DamageRegion& other) {
  if (other.whole_) {
    AddWhole();
    return;
  }
  for (const DamageRect& r : other.rects_) Add(r);
}

void DamageRegion::Insert(DamageRect r) {
  // A rectangle that meets others takes them in, and the union may meet more.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects_.size(); ++i) {
      if (!Touch(rects_[i], r)) continue;
      // The search starts again because the grown r may reach one already passed. With {0,0,2,2}
      // and {1,5,5,9} held, {4,0,8,6} meets only the second, but their union {1,0,8,9} meets the
      // first too.
      r = Union(rects_[i], r);
      rects_.erase(rects_.begin() + static_cast<long>(i));
      merged = true;
      break;
    }
  }
  if (rects_.size() < kMaxRects) {
    rects_.push_back(r);
    // Several small rectangles can reach half the picture together.
    if (Area() * 2 >= static_cast<long>(width_) * height_) AddWhole();
    return;
  }
  size_t best = 0;
  long growth = -1;
  for (size_t i = 0; i < rects_.size(); ++i) {
    const long g = Union(rects_[i], r).Area() - rects_[i].Area();
    if (growth < 0 || g < growth) {
      growth = g;
      best = i;
    }
  }
  // The list is full and r touches none of it, so the cheapest neighbour grows to hold it. Taking
  // that one out first leaves room, so the nested Insert does not come here again.
  const DamageRect grown = Union(rects_[best], r);
  rects_.erase(rects_.begin() + static_cast<long>(best));
  Insert(grown);
}

bool DamageRegion::MergeTwo() {
  if (whole_ || rects_.size() < 2) return false;
  size_t bi = 0, bj = 1;
  long growth = -1;
  for (size_t i = 0; i < rects_.size(); ++i)
    for (size_t j = i + 1; j < rects_.size(); ++j) {
      // Held rectangles share no pixel, so this is exactly what the union would add in untouched
      // pixels.
      const long g = Union(rects_[i], rects_[j]).Area() - rects_[i].Area() - rects_[j].Area();
      if (growth < 0 || g < growth) {
        growth = g;
        bi = i;
        bj = j;
      }
    }
  const DamageRect merged = Union(rects_[bi], rects_[bj]);
  // The later index goes first, since erasing bi would shift bj.
  rects_.erase(rects_.begin() + static_cast<long>(bj));
  rects_.erase(rects_.begin() + static_cast<long>(bi));
  Add(merged);
  return true;
}

std::vector<DamageRect> DamageRegion::Rects() const {
  if (whole_) return {DamageRect{0, 0, width_, height_}};
  return rects_;
}

long DamageRegion::Area() const {
  if (whole_) return static_cast<long>(width_) * height_;
  long area = 0;
  // No pixel is counted twice, as Insert merges whatever touches.
  for (const DamageRect& r : rects_) area += r.Area();
  return area;
}

}  // namespace trevox
