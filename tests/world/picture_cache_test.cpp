// The picture cache's choice between a kept picture, a mend of one and a picture drawn whole.
#include "world/picture_cache.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/recording/recording_render_device.h"

namespace trevox {
namespace {

// Four bricks in a row, 100 pixels apart, each `dx` pixels from its place.
std::vector<PicturePart> Row(int dx, uint64_t changedLook = 0) {
  std::vector<PicturePart> parts;
  for (int i = 0; i < 4; ++i) {
    const int x = 100 + 100 * i + dx;
    parts.push_back({static_cast<uint64_t>(i + 1), static_cast<uint64_t>(x) + (i == 2 ? changedLook : 0),
                     PixelRect{x, 100, x + 60, 130}});
  }
  return parts;
}

TEST(PictureCacheTest, AFewChangedPartsAreMendedAndAPictureOfOtherPartsIsKeptBesideTheFirst) {
  PresentParams params;
  params.backBufferWidth = 800;
  params.backBufferHeight = 600;
  RecordingRenderDevice device(params);
  device.renderTargets = true;
  PictureCache cache;
  int draws = 0;
  auto draw = [&] { ++draws; };
  const struct {
    const char* what;
    std::vector<PicturePart> parts;
    int drawn, mended;
  } steps[] = {
      {"the first picture", Row(0), 1, 0},
      {"the same again", Row(0), 0, 0},
      {"every part elsewhere: another picture", Row(5), 1, 0},
      {"back to the first: kept", Row(0), 0, 0},
      {"one part changed: mended", Row(0, 1000), 1, 1},
      {"the same part changed in the other picture: mended", Row(5, 1000), 1, 1},
      {"the first, as mended: kept", Row(0, 1000), 0, 0},
  };
  for (const auto& s : steps) {
    const int drawsBefore = draws;
    const uint64_t mendsBefore = cache.mends();
    const size_t firstCall = device.calls.size();
    ASSERT_NE(cache.picture(&device, 7, s.parts, draw), nullptr) << s.what;
    EXPECT_EQ(draws - drawsBefore, s.drawn) << s.what;
    EXPECT_EQ(cache.mends() - mendsBefore, static_cast<uint64_t>(s.mended)) << s.what;
    for (size_t i = firstCall; i < device.calls.size(); ++i) {
      const RecordedCall& c = device.calls[i];
      if (c.kind != CallKind::SetTargetClip) continue;
      // Around the third part only, where it was and where it is.
      EXPECT_LE(c.rect[0], s.parts[2].area.left) << s.what;
      EXPECT_GE(c.rect[2], s.parts[2].area.right) << s.what;
      EXPECT_LT(c.rect[2] - c.rect[0], 80) << s.what;
    }
  }
}

}  // namespace
}  // namespace trevox
