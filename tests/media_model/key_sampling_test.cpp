// Key sampling of animation tracks: nearest matrix key, linear scale and position, conjugated slerp, wrapping.
#include <gtest/gtest.h>

#include <cmath>

#include "media/animation_track.h"
#include "media/model_frame.h"

namespace trevox {
namespace {

// Fills AnimationTrack key lists by hand, calls SetTime and reads the result from the bound
// frame's local matrix, with no file or device involved. Times here are key times rather than
// phases, and a track wraps them by the time of its own last key. Each call rebuilds the frame's
// matrix from the track's keys, taking from fileLocal what they do not cover, so one track and
// frame can serve a series of times.
void ExpectMatrixNear(const Matrix& a, const Matrix& b, float tolerance = 1e-5f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], tolerance) << "row " << r << " column " << c;
}

struct MatrixCase {
  float t;
  float expectedX;  // the translation of the key that must be chosen
};

TEST(KeySampling, MatrixKeysTakeTheNearerKeyOnlyPastHalfway) {
  ModelFrame frame;
  AnimationTrack track;
  track.frame = &frame;
  for (uint32_t time : {0u, 100u, 200u}) track.matrixKeys.push_back({time, MatrixTranslation(time / 10.0f, 0, 0)});
  // Keys sit at x = 0, 10 and 20. Exactly halfway, at 50, the earlier key is kept. Time 200 wraps
  // to 0, so the last key shows just before the end but not at it; negative times and NaN fall
  // back to the first key.
  const MatrixCase cases[] = {
      {0, 0},      {40, 0},     {50, 0},     {60, 10},   {100, 10},  {140, 10},  // 140: lambda 0.4
      {160, 20},   {199, 20},   {200, 0},    {240, 0},   {260, 10},  {360, 20},  // wrapped modulo 200
      {-30, 0},    {NAN, 0},
  };
  for (const MatrixCase& c : cases) {
    frame.local = MatrixIdentity();
    track.SetTime(c.t);
    EXPECT_FLOAT_EQ(frame.local.m[3][0], c.expectedX) << "t = " << c.t;
  }
}

struct VectorCase {
  float t;
  Vec3 expected;
};

TEST(KeySampling, ScaleAndPositionKeysInterpolateLinearlyAndWrap) {
  ModelFrame frame;
  // A translation unlike any key: position keys must replace it, not add to it, and the scale
  // track below must bring it back.
  frame.fileLocal = MatrixTranslation(7, 8, 9);
  AnimationTrack track;
  track.frame = &frame;
  track.positionKeys = {{0, {0, 0, 0}}, {10, {10, 0, 0}}, {30, {10, 20, 0}}};
  // The last key is at 30, so 30 wraps to 0 and 65 to 5, giving x = 5 again.
  const VectorCase cases[] = {
      {0, {0, 0, 0}},   {5, {5, 0, 0}},    {10, {10, 0, 0}}, {20, {10, 10, 0}},
      {29, {10, 19, 0}}, {30, {0, 0, 0}},  {35, {5, 0, 0}},  {65, {5, 0, 0}},
  };
  for (const VectorCase& c : cases) {
    track.SetTime(c.t);
    EXPECT_NEAR(frame.local.m[3][0], c.expected.x, 1e-4) << "t = " << c.t;
    EXPECT_NEAR(frame.local.m[3][1], c.expected.y, 1e-4) << "t = " << c.t;
    EXPECT_NEAR(frame.local.m[3][2], c.expected.z, 1e-4) << "t = " << c.t;
  }

  AnimationTrack scale;
  scale.frame = &frame;
  scale.scaleKeys = {{0, {1, 1, 1}}, {100, {3, 5, 1}}};
  scale.SetTime(25);
  // Scaled by (1.5, 2, 1); without position keys the translation is the one from the file.
  ExpectMatrixNear(frame.local, MatrixScaling(1.5f, 2, 1) * MatrixTranslation(7, 8, 9));
}

TEST(KeySampling, RotationKeysAreConjugatedAndSlerped) {
  ModelFrame frame;
  AnimationTrack track;
  track.frame = &frame;
  const float s = 0.38268343f, c = 0.92387953f;  // 45 degrees about z
  Quaternion stored{0, 0, s, c};
  // Two equal keys have an angle of 0 between them, where the usual slerp formula would divide by
  // a sine of 0.
  track.rotationKeys = {{0, stored}, {100, stored}};
  track.SetTime(30);
  ExpectMatrixNear(frame.local, MatrixRotationQuaternion({0, 0, -s, c}));

  // Between identity and 90 degrees about x, half way is the conjugated 45 degrees.
  track.rotationKeys = {{0, {0, 0, 0, 1}}, {100, {0.70710678f, 0, 0, 0.70710678f}}, {200, {0, 0, 0, 1}}};
  track.SetTime(50);
  ExpectMatrixNear(frame.local, MatrixRotationQuaternion({-s, 0, 0, c}));
  Vec3 turned = TransformCoord({0, 1, 0}, frame.local);
  // c * c - s * s is the cosine of the full 45 degrees, about 0.7071.
  EXPECT_NEAR(turned.y, c * c - s * s, 1e-5);
}

TEST(KeySampling, AnEmptyTrackLeavesTheFrameAlone) {
  ModelFrame frame;
  frame.local = MatrixTranslation(1, 2, 3);
  AnimationTrack track;
  track.frame = &frame;
  track.SetTime(50);
  ExpectMatrixNear(frame.local, MatrixTranslation(1, 2, 3));
  AnimationTrack unbound;  // names no frame: nothing to move, nothing to crash
  unbound.positionKeys = {{0, {1, 1, 1}}};
  unbound.SetTime(10);
}

TEST(KeySampling, ListsEndingAtTimeZeroStayOnTheirFirstKey) {
  ModelFrame frame;
  AnimationTrack track;
  track.frame = &frame;
  // The last key's time is 0, which leaves no length to wrap by. Time 12 must give the first key's
  // 4, not the second's 9.
  track.positionKeys = {{0, {4, 0, 0}}, {0, {9, 0, 0}}};
  track.SetTime(12);
  EXPECT_FLOAT_EQ(frame.local.m[3][0], 4);
}

}  // namespace
}  // namespace trevox
