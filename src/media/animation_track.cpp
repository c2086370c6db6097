// Key sampling: matrix keys snap to the nearer key, scale and position keys interpolate linearly,
// rotation keys are conjugated and slerped.
#include "media/animation_track.h"

#include <cmath>

#include "media/model_frame.h"
#include "media/xfile/x_animation.h"

namespace trevox {
namespace {

// Stores the animation keys of one frame and turns them into that frame's local matrix for a given
// time. AddKeys fills one list per key type; SetTime then picks the keys around the time and
// blends them by their lambda. AnimatedModel::Render sets the time of every track before it
// updates the hierarchy.
Vec3 Lerp(Vec3 a, Vec3 b, float lambda) { return a + (b - a) * lambda; }

Quaternion Conjugate(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }

}  // namespace

// Makes the animation loop: with a last key at 1000, t 2500 gives 500 and t 1000 gives 0. An
// infinite t or one that is not a number also gives 0.
float WrapKeyTime(float t, uint32_t last) {
  float tau = last > 0 ? std::fmod(t, static_cast<float>(last)) : 0.0f;
  return std::isfinite(tau) ? tau : 0.0f;
}

KeyPair MakeKeyPair(size_t previous, size_t next, float tau, uint32_t t0, uint32_t t1) {
  KeyPair pair;
  pair.previous = previous;
  pair.next = next;
  // Keys at 100 and 300 with tau 150 give 0.25. Equal times would divide by zero, so they give 0,
  // the previous key.
  pair.lambda = t1 != t0 ? (tau - static_cast<float>(t0)) / (static_cast<float>(t1) - static_cast<float>(t0)) : 0.0f;
  return pair;
}

Status AnimationTrack::AddKeys(const XKeyList& keys) {
  // One bit per key type: a second list of the same type is refused before anything is added.
  uint32_t bit = 1u << static_cast<uint32_t>(keys.type);
  if (listsRead & bit) return kInvalidArgument;
  listsRead |= bit;
  size_t count = keys.times.size();
  const float* v = keys.values.data();
  switch (keys.type) {
    case XKeyType::Rotation:
      // The list holds w first, while Quaternion takes it last.
      for (size_t k = 0; k < count; ++k, v += 4) rotationKeys.push_back({keys.times[k], {v[1], v[2], v[3], v[0]}});
      break;
    case XKeyType::Scale:
    case XKeyType::Position: {
      auto& list = keys.type == XKeyType::Scale ? scaleKeys : positionKeys;
      for (size_t k = 0; k < count; ++k, v += 3) list.push_back({keys.times[k], {v[0], v[1], v[2]}});
      break;
    }
    case XKeyType::Matrix:
      for (size_t k = 0; k < count; ++k, v += 16) {
        MatrixKey key{keys.times[k], {}};
        for (int i = 0; i < 16; ++i) key.value.m[i / 4][i % 4] = v[i];
        matrixKeys.push_back(key);
      }
      break;
  }
  return kOk;
}

void AnimationTrack::SetTime(float t) {
  if (!frame) return;
  if (!matrixKeys.empty()) {
    KeyPair pair = FindKeys(matrixKeys, t);
    // Matrices are not blended; a lambda of exactly 0.5 still takes the previous key.
    frame->local = matrixKeys[pair.lambda > 0.5f ? pair.next : pair.previous].value;
    return;
  }
  // Translation sits in row 3, so factors apply from left to right: scale, rotate, then move.
  // Another order would scale or turn the offset too.
  Matrix m = MatrixIdentity();
  if (!scaleKeys.empty()) {
    KeyPair pair = FindKeys(scaleKeys, t);
    Vec3 s = Lerp(scaleKeys[pair.previous].value, scaleKeys[pair.next].value, pair.lambda);
    m = m * MatrixScaling(s.x, s.y, s.z);
  }
  if (!rotationKeys.empty()) {
    KeyPair pair = FindKeys(rotationKeys, t);
    Quaternion q = QuaternionSlerp(Conjugate(rotationKeys[pair.previous].value),
                                   Conjugate(rotationKeys[pair.next].value), pair.lambda);
    m = m * MatrixRotationQuaternion(q);
  }
  if (!positionKeys.empty()) {
    KeyPair pair = FindKeys(positionKeys, t);
    Vec3 p = Lerp(positionKeys[pair.previous].value, positionKeys[pair.next].value, pair.lambda);
    m = m * MatrixTranslation(p.x, p.y, p.z);
  } else {
    // Without position keys the frame keeps its offset from the file instead of dropping to its
    // parent's origin.
    const float* row = frame->fileLocal.m[3];
    m = m * MatrixTranslation(row[0], row[1], row[2]);
  }
  // A track with no keys leaves the frame's matrix as it was.
  if (!positionKeys.empty() || !scaleKeys.empty() || !rotationKeys.empty()) frame->local = m;
}

}  // namespace trevox
