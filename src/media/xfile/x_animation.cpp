// Reads "AnimationKey": key type, key count, then per key its time, its value count and the values.
#include "media/xfile/x_animation.h"

namespace trevox {

// Reads one animation key object through a single number cursor: the key type fixes how many
// values a key needs, and times and values then fill two parallel arrays.
size_t XKeyList::Width() const {
  switch (type) {
    case XKeyType::Rotation: return 4;
    case XKeyType::Matrix: return 16;
    default: return 3;
  }
}

Status ReadXKeyList(const XDataObject& key, XKeyList* out, std::string* error) {
  *out = XKeyList{};
  XNumberReader in(key);
  uint32_t type = 0, count = 0;
  if (!in.ReadUint(&type) || !in.ReadUint(&count)) {
    *error = "animation key without its type and count";
    return kFail;
  }
  if (type != 0 && type != 1 && type != 2 && type != 4) {
    *error = "animation key of unknown type " + std::to_string(type);
    return kInvalidArgument;
  }
  out->type = static_cast<XKeyType>(type);
  size_t width = out->Width();
  // Each key takes at least its time, its value count and `width` values: 18 numbers left allow 3
  // rotation keys (18 / 6). Checked before the arrays are sized.
  if (in.Remaining() / (width + 2) < count) {
    *error = "animation key count larger than the data";
    return kFail;
  }
  out->times.resize(count);
  out->values.resize(count * width);
  for (uint32_t k = 0; k < count; ++k) {
    uint32_t valueCount = 0;
    // The width test precedes the subtraction in Skip, which would otherwise wrap; surplus values
    // are skipped.
    if (!in.ReadUint(&out->times[k]) || !in.ReadUint(&valueCount) || valueCount < width ||
        !in.ReadFloats(&out->values[k * width], width) || !in.Skip(valueCount - width)) {
      *error = "animation key with missing values";
      return kFail;
    }
  }
  return kOk;
}

}  // namespace trevox
