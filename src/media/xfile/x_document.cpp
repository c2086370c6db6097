// Lookup by name in a parsed .X file and the bounded number cursor.
#include "media/xfile/x_document.h"

#include <cmath>

namespace trevox {
namespace {

// Searches the object tree by name, compares template names without letter case, and hands out an
// object's numbers in order through a cursor. The search is depth first, an object before its
// children, and the cursor checks what is left before each read, so its position never passes the
// end.
const XDataObject* FindIn(const XDataObject& object, const std::string& name, int depth) {
  if (!object.name.empty() && object.name == name) return &object;
  if (depth >= kXMaxDepth) return nullptr;
  for (const XChild& child : object.children) {
    // References are not followed, so a reference back to an enclosing object cannot make the
    // search loop.
    if (!child.object) continue;
    if (const XDataObject* found = FindIn(*child.object, name, depth + 1)) return found;
  }
  return nullptr;
}

// Values beyond float range saturate instead of overflowing the conversion.
float ToFloat(double v) {
  constexpr double kMax = 3.4028234663852886e38;
  if (v > kMax) return static_cast<float>(kMax);
  if (v < -kMax) return static_cast<float>(-kMax);
  return static_cast<float>(v);
}

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace

bool XDataObject::Is(std::string_view name) const {
  if (templateName.size() != name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (FoldCase(templateName[i]) != FoldCase(name[i])) return false;
  return true;
}

const XDataObject* XDocument::FindNamed(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (const auto& object : objects) {
    if (const XDataObject* found = FindIn(*object, name, 0)) return found;
  }
  return nullptr;
}

bool XNumberReader::ReadUint(uint32_t* out) {
  if (pos_ >= values_.size()) return false;
  double v = values_[pos_];
  // The negated test also refuses NaN. Range is settled before the cast, whose result would be
  // undefined for values outside 32 bits; on refusal the cursor stays put.
  if (!(v >= 0.0) || v > 4294967295.0 || std::floor(v) != v) return false;
  *out = static_cast<uint32_t>(v);
  ++pos_;
  return true;
}

bool XNumberReader::ReadFloat(float* out) {
  if (pos_ >= values_.size()) return false;
  *out = ToFloat(values_[pos_++]);
  return true;
}

bool XNumberReader::ReadFloats(float* out, size_t count) {
  // All or nothing: a short list writes no value and leaves the cursor where it was.
  if (Remaining() < count) return false;
  for (size_t i = 0; i < count; ++i) out[i] = ToFloat(values_[pos_ + i]);
  pos_ += count;
  return true;
}

bool XNumberReader::Skip(size_t count) {
  if (Remaining() < count) return false;
  pos_ += count;
  return true;
}

}  // namespace trevox
