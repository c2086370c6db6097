// Where two frames' recorded ops differ: the boxes of the ops either has and the other has not, in order.
#include "platform/gl/frame_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trevox::test {
namespace {

constexpr int kW = 1000, kH = 1000;

// A frame from letters: each letter an op of its own kind (a clear of that colour) with a box of its own,
// 20 pixels wide at x = 40 × (letter − 'a').
FrameRecord Frame(const std::string& letters) {
  FrameRecord f;
  for (char c : letters) {
    const size_t op = f.AddClear(ClearValues{true, false, false, static_cast<Color>(c), 1.0f, 0});
    const int x = 40 * (c - 'a');
    f.AddBox(op, {x, 0, x + 20, 10});
  }
  return f;
}

// The letters whose boxes the differences reach.
std::string Damaged(const std::string& last, const std::string& now) {
  DamageRegion damage(kW, kH);
  Frame(now).AddDifferences(Frame(last), &damage);
  std::string letters;
  for (char c = 'a'; c <= 'y'; ++c)
    for (const DamageRect& r : damage.Rects())
      if (r.left <= 40 * (c - 'a') + 10 && 40 * (c - 'a') + 10 < r.right) {
        letters += c;
        break;
      }
  return letters;
}

TEST(FrameRecordTest, OnlyOpsWithoutAnEqualInTheSameOrderCount) {
  struct Case {
    const char* last;
    const char* now;
    const char* damaged;
  } cases[] = {
      {"abcde", "abcde", ""},       // the same frame
      {"abde", "abcde", "c"},       // one op more, in the middle
      {"abcde", "abde", "c"},       // one op fewer
      {"abcde", "abxde", "cx"},     // one op changed: where it was and where it is
      {"", "abc", "abc"},           // from nothing
      {"abc", "", "abc"},           // to nothing
      {"bcdef", "abcdefg", "ag"},   // ops more at both ends
      {"abcd", "bcda", "a"},        // the first op moved last: its box, and only its
      {"abcabc", "abcxabc", "x"},   // repeated ops do not confuse the order
  };
  for (const Case& c : cases) EXPECT_EQ(Damaged(c.last, c.now), c.damaged) << c.last << " -> " << c.now;
}

TEST(FrameRecordTest, TwoOpsThatSwapPlacesCountOneOfThem) {
  const std::string d = Damaged("abcd", "acbd");
  EXPECT_TRUE(d == "b" || d == "c") << d;
}

TEST(FrameRecordTest, OpsEqualInAllButTheirTexelsDiffer) {
  FrameRecord last, now;
  const DrawState state{};
  const uint8_t vertices[4] = {1, 2, 3, 4};
  const uint32_t indices[3] = {0, 0, 0};
  TextureSeen seen[kMaxTextureStages];
  Texture* texture = reinterpret_cast<Texture*>(uintptr_t{64});
  seen[0] = {texture, 1};
  last.AddBox(last.AddDraw(state, seen, vertices, 4, indices, 3), {0, 0, 10, 10});
  now.AddBox(now.AddDraw(state, seen, vertices, 4, indices, 3), {0, 0, 10, 10});
  DamageRegion damage(kW, kH);
  now.AddDifferences(last, &damage);
  EXPECT_TRUE(damage.Empty());
  seen[0].version = 2;
  FrameRecord changed;
  changed.AddBox(changed.AddDraw(state, seen, vertices, 4, indices, 3), {0, 0, 10, 10});
  changed.AddDifferences(last, &damage);
  EXPECT_EQ(damage.Area(), 100);
  EXPECT_TRUE(changed.Reads(texture));
}

TEST(FrameRecordTest, FramesTooUnlikeToSearchCountEveryDifferingOp) {
  std::string last, now;
  for (int i = 0; i < 300; ++i) {
    last += static_cast<char>('a' + i % 25);
    now += static_cast<char>('a' + (i + 1) % 25);
  }
  // Shifted by one: an exhaustive search would keep nearly all, past the limit every op counts.
  EXPECT_EQ(Damaged(last, now), "abcdefghijklmnopqrstuvwxy");
}

}  // namespace
}  // namespace trevox::test
