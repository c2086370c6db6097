// The HUD's message lines stay inside the side panel's message box, however long the line.
#include <gtest/gtest.h>

#include <string>

#include "media/bitmap_text.h"
#include "world/hud.h"

namespace trevox {
namespace {

TEST(HudMessages, ShortLinesKeepTheUsualSizeAndLongOnesShrinkToEndInsideTheBox) {
  for (size_t n = 1; n <= 60; ++n) {
    SCOPED_TRACE(n);
    const float size = MessageGlyphSize(n);
    ASSERT_GT(size, 0.0f);
    ASSERT_LE(size, kMessageSize);
    // The last glyph's centre as the text is placed, and its ink a fifth of the size to the right of it.
    const float lastCentre = GlyphCentre(kMessageLeft, size, kAlignLeft, static_cast<int>(n) - 1, static_cast<int>(n));
    EXPECT_LE(lastCentre + 0.2f * size, kMessageRight + 1e-5f);
  }
  EXPECT_EQ(MessageGlyphSize(std::string("Begin!").size()), kMessageSize);
  EXPECT_EQ(MessageGlyphSize(std::string("Missiles").size()), kMessageSize);
  EXPECT_LT(MessageGlyphSize(std::string("Level complete!").size()), kMessageSize);
  EXPECT_GT(MessageGlyphSize(std::string("Level complete!").size()), 0.9f * kMessageSize) << "only as much as needed";
}

}  // namespace
}  // namespace trevox
