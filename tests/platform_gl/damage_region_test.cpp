// Damage regions: rectangles cut to the picture, merged when they meet, a few at most, the whole past half.
#include "platform/gl/damage_region.h"

#include <gtest/gtest.h>

#include <vector>

namespace trevox {
namespace {

// Checks that a DamageRegion loses no pixel it was given while it cuts, merges and limits its
// rectangles. Covered counts the kept rectangles that hold a pixel, with right and bottom
// excluded, so 1 means covered without overlap, 0 a lost pixel and 2 or more an overlap. The tests
// add rectangles, compare their number and the whole flag, and then probe pixels with it.
long Covered(const DamageRegion& region, int x, int y) {
  long n = 0;
  for (const DamageRect& r : region.Rects()) n += x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  return n;
}

TEST(DamageRegionTest, RectanglesAreCutMergedWhenTheyMeetAndCoverAllTheyWereGiven) {
  const struct {
    const char* what;
    std::vector<DamageRect> added;
    size_t rects;
    bool whole;
  } cases[] = {
      {"nothing", {}, 0, false},
      {"one rectangle", {{10, 10, 20, 20}}, 1, false},
      {"an empty one is dropped", {{10, 10, 10, 20}}, 0, false},
      {"one outside the picture", {{-50, -50, -10, -10}}, 0, false},
      {"two apart", {{10, 10, 20, 20}, {100, 50, 110, 60}}, 2, false},
      {"two that overlap become one", {{10, 10, 20, 20}, {15, 15, 30, 30}}, 1, false},
      {"two that touch become one", {{10, 10, 20, 20}, {20, 10, 30, 20}}, 1, false},
      {"a union that meets a third takes it in", {{0, 0, 10, 10}, {30, 0, 40, 10}, {5, 0, 35, 5}}, 1, false},
      {"half the picture is the whole", {{0, 0, 200, 50}}, 1, true},
      {"halves in parts are the whole", {{0, 0, 200, 25}, {0, 27, 200, 52}}, 1, true},
  };
  for (const auto& c : cases) {
    // The picture has 200 * 100 = 20000 pixels, so 200 by 50 is exactly half and already counts as
    // the whole. The two strips of 200 by 25 reach the same 10000 together, although two rows lie
    // between them.
    DamageRegion region(200, 100);
    for (const DamageRect& r : c.added) region.Add(r);
    EXPECT_EQ(region.Rects().size(), c.rects) << c.what;
    EXPECT_EQ(region.Whole(), c.whole) << c.what;
    for (const DamageRect& r : c.added)
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
          if (x >= 0 && y >= 0 && x < 200 && y < 100) {
            ASSERT_EQ(Covered(region, x, y), 1) << c.what;
          }
        }
  }
}

TEST(DamageRegionTest, ManySmallRectanglesStayFewAndStillCoverEveryOne) {
  DamageRegion region(1000, 1000);
  std::vector<DamageRect> added;
  // The steps scatter squares of 8 by 8, for example i = 10 at left 70 and top 610. Together they
  // cover at most 2560 of 1000000 pixels.
  for (int i = 0; i < 40; ++i) added.push_back({(i * 97) % 900, (i * 61) % 900, (i * 97) % 900 + 8, (i * 61) % 900 + 8});
  for (const DamageRect& r : added) region.Add(r);
  EXPECT_LE(region.Rects().size(), DamageRegion::kMaxRects);
  EXPECT_FALSE(region.Whole());
  for (const DamageRect& r : added) EXPECT_EQ(Covered(region, r.left + 4, r.top + 4), 1);
  // The region given to another is held there too; the whole takes everything in.
  DamageRegion other(1000, 1000);
  other.Add(region);
  EXPECT_EQ(other.Area(), region.Area());
  other.AddWhole();
  other.Add(DamageRect{1, 1, 2, 2});
  EXPECT_TRUE(other.Whole());
  EXPECT_EQ(other.Area(), 1000L * 1000L);
}

TEST(DamageRegionTest, MergingTakesTheNearestTwoAndWhatTheirUnionMeets) {
  DamageRegion region(1000, 1000);
  // Two near each other at the top, one far below, and one between the top two that only their union meets.
  const std::vector<DamageRect> added = {{0, 0, 10, 10}, {30, 0, 40, 10}, {500, 500, 510, 510}, {15, 8, 25, 20}};
  for (const DamageRect& r : added) region.Add(r);
  ASSERT_EQ(region.Rects().size(), 4u);
  // The top two join into {0, 0, 40, 10}, which meets the one between them in rows 8 and 9. Taking
  // that in gives {0, 0, 40, 20}, so one call brings four rectangles down to two.
  ASSERT_TRUE(region.MergeTwo());
  EXPECT_EQ(region.Rects().size(), 2u);
  EXPECT_EQ(Covered(region, 505, 505), 1) << "the far one stays apart";
  for (const DamageRect& r : added) EXPECT_EQ(Covered(region, r.left + 5, r.top + 5), 1);
  ASSERT_TRUE(region.MergeTwo());
  EXPECT_EQ(region.Rects().size(), 1u);
  // With a single rectangle left there is no pair to join, which the call reports by returning
  // false.
  EXPECT_FALSE(region.MergeTwo());
}

}  // namespace
}  // namespace trevox
