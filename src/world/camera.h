// Camera: the fixed orthographic view of the playfield.
#pragma once

#include "core/math3d.h"

namespace trevox {

class Camera {
 public:
  Camera(Vec3 eye, Vec3 target) : eye(eye), target(target) {}
  Matrix view() const { return MatrixLookAtLH(eye, target, Vec3{0, 1, 0}); }
  static Matrix projection() { return MatrixOrthoLH(110.0f, 90.0f, 0.11f, 110.0f); }

  Vec3 eye;
  Vec3 target;
};

}  // namespace trevox
