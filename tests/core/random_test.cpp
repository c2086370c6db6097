// The generator's sequence and the range draws, including the ends the game never asks for.
#include "core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace trevox {
namespace {

// The state that makes the next draw the largest value, 32767.
constexpr uint32_t kSeedBeforeMax = 4028364353u;

TEST(RandomTest, SeedOneSequence) {
  SeedRandom(1);
  std::vector<int> got;
  for (int i = 0; i < 5; ++i) got.push_back(NextRandom());
  EXPECT_EQ(got, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(RandomTest, SameSeedReplays) {
  SeedRandom(12345);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(RandomInt(0, 99));
  SeedRandom(12345);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomInt(0, 99), first[i]) << i;
}

TEST(RandomTest, RangeDrawsFollowTheScaling) {
  // floor(draw x (b + 1) / 32767) over the seed-one draws 41, 18467, 6334, 26500, 19169.
  SeedRandom(1);
  std::vector<int> zeroToNine;
  for (int i = 0; i < 5; ++i) zeroToNine.push_back(RandomInt(0, 9));
  EXPECT_EQ(zeroToNine, (std::vector<int>{0, 5, 1, 8, 5}));
  // 1 + floor(draw x 4 / 32767): the fourth draw gives 4, is refused and redrawn.
  SeedRandom(1);
  std::vector<int> oneToThree;
  for (int i = 0; i < 4; ++i) oneToThree.push_back(RandomInt(1, 3));
  EXPECT_EQ(oneToThree, (std::vector<int>{1, 3, 1, 3}));
  // k is 1/32767 rounded down to single precision: a product that would be a whole number n lands just
  // below it, and a wide range shows k is not 1/32768.
  SeedRandom(1);
  EXPECT_EQ(RandomInt(0, 32766), 40);
  EXPECT_EQ(RandomInt(0, 32766), 18466);
  SeedRandom(1);
  EXPECT_EQ(RandomInt(0, 65535), 82);
  EXPECT_EQ(RandomInt(0, 65535), 36935);
}

// The scaling as first written, in long double with floorl, against which the draws must not differ by one
// value: short ranges, the widest of the integer way and wider ones that still take the long double way.
int LongDoubleRandomInt(int a, int b) {
  if (a > b) std::swap(a, b);
  long long factor = a >= 0 ? static_cast<long long>(b) + 1 : static_cast<long long>(b) - a + 1;
  long long r = -1;
  do {
    long double product = static_cast<long double>(NextRandom()) * static_cast<long double>(factor) *
                          static_cast<long double>(1.0f / 32767.0f);
    r = a + static_cast<long long>(std::floor(product));
  } while (r < a || r > b);
  return static_cast<int>(r);
}

TEST(RandomTest, RangeDrawsMatchTheLongDoubleScalingExactly) {
  const std::pair<int, int> ranges[] = {
      {0, 0}, {0, 2}, {1, 3}, {0, 200}, {-10, 10}, {0, 32766}, {0, 32767}, {-1, 1 << 20},
      {0, (1 << 25) - 2},  // the widest range that the integer product takes
      {0, (1 << 25) - 1}, {0, 1 << 25}, {5, INT_MAX}, {INT_MIN, INT_MAX}};
  for (const auto& [a, b] : ranges) {
    SeedRandom(2024);
    std::vector<int> expected;
    for (int i = 0; i < 150000; ++i) expected.push_back(LongDoubleRandomInt(a, b));
    SeedRandom(2024);
    for (int i = 0; i < 150000; ++i) ASSERT_EQ(RandomInt(a, b), expected[i]) << a << ".." << b << " draw " << i;
  }
}

TEST(RandomTest, ZeroZeroIsAlwaysZero) {
  SeedRandom(kSeedBeforeMax);
  EXPECT_EQ(RandomInt(0, 0), 0);
  SeedRandom(7);
  for (int i = 0; i < 100000; ++i) ASSERT_EQ(RandomInt(0, 0), 0);
}

TEST(RandomTest, LargestDrawStaysInRange) {
  SeedRandom(kSeedBeforeMax);
  EXPECT_EQ(NextRandom(), 32767);
  SeedRandom(kSeedBeforeMax);
  EXPECT_EQ(RandomInt(0, 7), 7);
}

struct RangeCase {
  int a, b, low, high;
};

TEST(RandomTest, EveryValueOfSmallRangesIsHit) {
  // a > b reads as the same range the other way round; negative ends spread evenly too.
  const RangeCase cases[] = {{1, 3, 1, 3}, {0, 7, 0, 7}, {1, 10, 1, 10}, {5, 2, 2, 5}, {-3, 3, -3, 3}, {-6, -4, -6, -4}};
  SeedRandom(99);
  for (const RangeCase& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
      int r = RandomInt(c.a, c.b);
      ASSERT_GE(r, c.low) << c.a << ".." << c.b;
      ASSERT_LE(r, c.high) << c.a << ".." << c.b;
      seen.insert(r);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.high - c.low + 1) << c.a << ".." << c.b;
  }
}

TEST(RandomTest, ExtremeEndsReturn) {
  SeedRandom(3);
  EXPECT_EQ(RandomInt(-5, -5), -5);
  EXPECT_EQ(RandomInt(INT_MAX, INT_MAX), INT_MAX);
  EXPECT_EQ(RandomInt(INT_MIN, INT_MIN), INT_MIN);
  int wide = RandomInt(INT_MIN, INT_MAX);
  EXPECT_GE(wide, INT_MIN);
  int upper = RandomInt(0, INT_MAX);
  EXPECT_GE(upper, 0);
  EXPECT_GE(RandomInt(INT_MAX, 0), 0);
}

}  // namespace
}  // namespace trevox
