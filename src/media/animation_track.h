// AnimationTrack: the key lists of one "Animation" and their sampling onto the frame they animate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math3d.h"
#include "platform/render_device.h"

namespace trevox {

class ModelFrame;
struct XKeyList;

struct RotationKey {
  uint32_t time = 0;
  Quaternion value;  // x, y, z, w (the file stores w first)
};
struct VectorKey {
  uint32_t time = 0;
  Vec3 value;
};
struct MatrixKey {
  uint32_t time = 0;
  Matrix value;
};

struct AnimationTrack {
  std::string frameName;        // the name the "Animation" refers to; empty when it names none
  ModelFrame* frame = nullptr;  // found by name once the whole file is loaded
  std::vector<RotationKey> rotationKeys;
  std::vector<VectorKey> scaleKeys;
  std::vector<VectorKey> positionKeys;
  std::vector<MatrixKey> matrixKeys;
  uint32_t listsRead = 0;  // one bit per key type read, so that even an empty list counts as present

  // Stores one key list; kInvalidArgument when the track already holds a list of that type.
  Status AddKeys(const XKeyList& keys);
  // Samples every list at time t and sets the animated frame's local matrix.
  void SetTime(float t);
};

// The pair of keys around time t of a list sorted by time, and how far t lies between them: t is taken
// modulo the last key's time, the next key is the first later than t and the previous one the key before
// it (the first key itself when the next one is the first); when t passes every key both are the first.
struct KeyPair {
  size_t previous = 0, next = 0;
  float lambda = 0;
};
// The wrapped time: t modulo `last`, 0 when there is no length to wrap around or t is not a number.
float WrapKeyTime(float t, uint32_t last);
KeyPair MakeKeyPair(size_t previous, size_t next, float tau, uint32_t t0, uint32_t t1);
template <typename Key>
KeyPair FindKeys(const std::vector<Key>& keys, float t) {
  if (keys.empty()) return {};
  float tau = WrapKeyTime(t, keys.back().time);
  size_t next = 0;
  while (next < keys.size() && !(static_cast<float>(keys[next].time) > tau)) ++next;
  if (next == keys.size()) return {};
  size_t previous = next > 0 ? next - 1 : next;
  return MakeKeyPair(previous, next, tau, keys[previous].time, keys[next].time);
}

}  // namespace trevox
