// Matrix, vector and quaternion operations against values worked out by hand.
#include "core/math3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace trevox {
namespace {

// Compares the matrix, vector and quaternion functions with results that can be checked by hand,
// mostly by sending a point through a matrix and looking at where it lands. Points act as row
// vectors: the left matrix of a product applies first, and a translation sits in the last row. The
// two ExpectNear helpers compare each component within a tolerance; the placement test instead
// compares raw bytes.
constexpr float kPi = std::numbers::pi_v<float>;
// An absolute margin for float rounding, suited to the small values used here.
constexpr float kTolerance = 1e-5f;

void ExpectNear(Vec3 got, Vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, kTolerance) << what;
  EXPECT_NEAR(got.y, want.y, kTolerance) << what;
  EXPECT_NEAR(got.z, want.z, kTolerance) << what;
}

void ExpectNear(const Matrix& got, const Matrix& want, float tolerance = kTolerance) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(got.m[r][c], want.m[r][c], tolerance) << r << "," << c;
}

TEST(Math3dTest, RotationsTurnTheLeftHandedWay) {
  struct Case {
    const char* what;
    Matrix m;
    Vec3 in, out;
  };
  // The axis {0, 0, 2} is not of unit length, so the function has to normalize it. A third of a
  // turn about the diagonal moves x to y. Quaternions hold the half angle, so a quarter turn uses
  // the sine and cosine of pi/4.
  const Case cases[] = {
      {"z: x to y", MatrixRotationZ(kPi / 2), {1, 0, 0}, {0, 1, 0}},
      {"x: y to z", MatrixRotationX(kPi / 2), {0, 1, 0}, {0, 0, 1}},
      {"y: z to x", MatrixRotationY(kPi / 2), {0, 0, 1}, {1, 0, 0}},
      {"y: x to -z", MatrixRotationY(kPi / 2), {1, 0, 0}, {0, 0, -1}},
      {"axis z", MatrixRotationAxis({0, 0, 2}, kPi / 2), {1, 0, 0}, {0, 1, 0}},
      {"axis diagonal", MatrixRotationAxis({1, 1, 1}, 2 * kPi / 3), {1, 0, 0}, {0, 1, 0}},
      {"quaternion z", MatrixRotationQuaternion({0, 0, std::sin(kPi / 4), std::cos(kPi / 4)}), {1, 0, 0}, {0, 1, 0}},
      {"quaternion x", MatrixRotationQuaternion({std::sin(kPi / 4), 0, 0, std::cos(kPi / 4)}), {0, 1, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) ExpectNear(TransformCoord(c.in, c.m), c.out, c.what);
}

TEST(Math3dTest, AxisRotationMatchesTheNamedAxes) {
  // With unit axes the general formula must agree with the three special ones in whole matrices,
  // not just for one point.
  ExpectNear(MatrixRotationAxis({1, 0, 0}, 0.7f), MatrixRotationX(0.7f));
  ExpectNear(MatrixRotationAxis({0, 1, 0}, 0.7f), MatrixRotationY(0.7f));
  ExpectNear(MatrixRotationAxis({0, 0, 1}, -1.3f), MatrixRotationZ(-1.3f));
}

TEST(Math3dTest, MultiplyAppliesLeftFirst) {
  // Turn, then move: (1,0,0) -> (0,1,0) -> (10,1,0).
  Matrix turnThenMove = MatrixRotationZ(kPi / 2) * MatrixTranslation(10, 0, 0);
  ExpectNear(TransformCoord({1, 0, 0}, turnThenMove), {10, 1, 0}, "turn then move");
  Matrix moveThenTurn = MatrixTranslation(10, 0, 0) * MatrixRotationZ(kPi / 2);
  // Here the move comes first: (1,0,0) goes to (11,0,0) and then turns to (0,11,0).
  ExpectNear(TransformCoord({1, 0, 0}, moveThenTurn), {0, 11, 0}, "move then turn");
  ExpectNear(TransformCoord({1, 2, 3}, MatrixScaling(2, 3, 4)), {2, 6, 12}, "scaling");
  ExpectNear(TransformNormal({1, 0, 0}, turnThenMove), {0, 1, 0}, "normals ignore translation");
}

// Placement stands in for identity x translation wherever an object is drawn: it must give the same bits, signed
// zeros, tiny and huge values, infinities and NaN included.
TEST(Math3dTest, PlacementIsTheIdentityTimesTheTranslationBitForBit) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // 1e-42 is below the smallest normal float and 3.4e38 lies close to the largest.
  const float values[] = {0.0f, -0.0f, 1.0f, -65.0f, 55.0f, 1e-42f, -1e-42f, 3.4e38f, -3.4e38f, inf, -inf, nan};
  for (float x : values)
    for (float y : values)
      for (float z : {0.0f, -0.0f, 65.0f, inf, nan}) {
        const Matrix want = MatrixIdentity() * MatrixTranslation(x, y, z), got = MatrixPlacement(x, y, z);
        // A byte comparison is needed because == calls 0 and -0 equal and NaN unequal to itself.
        ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0) << x << " " << y << " " << z;
      }
}

TEST(Math3dTest, LookAtPutsTheEyeAtTheOriginLookingDownZ) {
  Vec3 eye{0, -40, 50};
  Matrix view = MatrixLookAtLH(eye, {0, 0, 0}, {0, 1, 0});
  ExpectNear(TransformCoord(eye, view), {0, 0, 0}, "eye");
  // The square root of 40² + 50², about 64.03; the target must lie that far ahead of the eye.
  float distance = Length(eye);
  ExpectNear(TransformCoord({0, 0, 0}, view), {0, 0, distance}, "target on +z");
  // Seen from z = +50 looking back towards -z, world +x lies to the viewer's left.
  ExpectNear(TransformNormal({1, 0, 0}, view), {-1, 0, 0}, "x axis");
  // Up tilts away from the viewer by the eye's elevation: (0, 50, 40) / |eye|.
  ExpectNear(TransformNormal({0, 1, 0}, view), {0, 50 / distance, 40 / distance}, "y axis");
}

TEST(Math3dTest, OrthoMapsTheBoxToTheUnitCube) {
  // Half of 110 is 55 and half of 90 is 45, so those coordinates map to 1, while depth 1 to 101
  // maps to 0 to 1.
  Matrix ortho = MatrixOrthoLH(110, 90, 1, 101);
  ExpectNear(TransformCoord({55, 45, 1}, ortho), {1, 1, 0}, "near corner");
  ExpectNear(TransformCoord({-55, -45, 101}, ortho), {-1, -1, 1}, "far corner");
}

TEST(Math3dTest, PerspectiveMapsNearAndFar) {
  Matrix proj = MatrixPerspectiveFovLH(kPi / 2, 2.0f, 1, 100);
  ExpectNear(TransformCoord({0, 0, 1}, proj), {0, 0, 0}, "near plane");
  ExpectNear(TransformCoord({0, 0, 100}, proj), {0, 0, 1}, "far plane");
  // 90 degrees vertically: y = z sits on the top edge; the aspect halves x.
  ExpectNear(TransformCoord({10, 5, 5}, proj), {1, 1, TransformCoord({0, 0, 5}, proj).z}, "edges");
}

TEST(Math3dTest, InverseUndoesAndSingularFails) {
  Matrix m = MatrixRotationAxis({1, 2, 3}, 0.8f) * MatrixScaling(2, 0.5f, 3) * MatrixTranslation(4, -5, 6);
  // Keeps the last column from being 0, 0, 0, 1, so an inverse that assumes a plain affine matrix
  // would fail.
  m.m[0][3] = 0.1f;  // a projective column too
  Matrix inverse;
  ASSERT_TRUE(MatrixInverse(m, &inverse));
  ExpectNear(m * inverse, MatrixIdentity(), 1e-5f);
  ExpectNear(inverse * m, MatrixIdentity(), 1e-5f);
  // Scaling y by zero makes the determinant zero, so no inverse exists.
  Matrix flat = MatrixScaling(1, 0, 1);
  // Starts with a known value to show that a failed call does not write to its output.
  Matrix untouched = MatrixTranslation(7, 7, 7);
  EXPECT_FALSE(MatrixInverse(flat, &untouched));
  ExpectNear(untouched, MatrixTranslation(7, 7, 7));
}

TEST(Math3dTest, TransposeSwapsRowsAndColumns) {
  Matrix t = MatrixTranspose(MatrixTranslation(1, 2, 3));
  // The translation moves from the last row to the last column, leaving zeros where it was.
  EXPECT_EQ(t.m[0][3], 1);
  EXPECT_EQ(t.m[2][3], 3);
  EXPECT_EQ(t.m[3][0], 0);
}

TEST(Math3dTest, SlerpInterpolatesAlongTheShortArc) {
  // The default value must be the identity turn, because the tests below start from it.
  Quaternion identity{};
  Quaternion quarterZ{0, 0, std::sin(kPi / 4), std::cos(kPi / 4)};
  Quaternion half = QuaternionSlerp(identity, quarterZ, 0.5f);
  ExpectNear(TransformCoord({1, 0, 0}, MatrixRotationQuaternion(half)), {std::cos(kPi / 4), std::sin(kPi / 4), 0},
             "45 degrees");
  // -q is the same turn; the short way still gives 45 degrees, not 135.
  Quaternion negated{-quarterZ.x, -quarterZ.y, -quarterZ.z, -quarterZ.w};
  // Negating a quaternion flips the sign of its dot product with the identity, which is what tells
  // the long way from the short one.
  Quaternion halfNeg = QuaternionSlerp(identity, negated, 0.5f);
  ExpectNear(TransformCoord({1, 0, 0}, MatrixRotationQuaternion(halfNeg)), {std::cos(kPi / 4), std::sin(kPi / 4), 0},
             "short arc");
  Quaternion end = QuaternionSlerp(identity, quarterZ, 1.0f);
  EXPECT_NEAR(end.z, quarterZ.z, kTolerance);
  // Equal inputs have an angle of zero between them, where the plain formula would divide by a
  // sine of zero.
  Quaternion same = QuaternionSlerp(quarterZ, quarterZ, 0.3f);
  EXPECT_NEAR(same.w, quarterZ.w, kTolerance);
}

TEST(Math3dTest, NormalizeKeepsZero) {
  ExpectNear(Normalize({3, 0, 4}), {0.6f, 0, 0.8f}, "unit");
  // A zero vector has no direction; it must stay zero rather than become NaN from a division by
  // its length.
  ExpectNear(Normalize({}), {0, 0, 0}, "zero");
  // Length 2 is brought down to 1, so z goes from 2 to 1.
  Quaternion q = QuaternionNormalize({0, 0, 2, 0});
  EXPECT_NEAR(q.z, 1, kTolerance);
  ExpectNear(Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1}, "cross");
}

}  // namespace
}  // namespace trevox
