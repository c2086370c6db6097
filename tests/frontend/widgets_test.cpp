// The shared menu widgets: hit tests in client pixels, selection and navigation sounds, texts, sliders,
// titles, buttons and the flame row.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/language.h"
#include "frontend/menu_flame.h"
#include "frontend/menu_item.h"
#include "media/bitmap_text.h"
#include "menu_fixture.h"
#include "platform/input.h"

namespace trevox {
namespace {

using WidgetTest = MenuTest;

// The expected edges are the item's fractions times the window size, rounded down. For a width of
// 1152, the left edge is 0.25 * 1152 = 288 and the right one 0.55 * 1152 = 633.6, so 633; for a
// height of 864, the top is 0.06 * 864 = 51.84, so 51, and the bottom 0.14 * 864 = 120.96, so 120.
struct HitCase {
  uint32_t width, height;
  int left, top, right, bottom;  // the item's edges in client pixels, truncated as the hit test does
};

// "Start Game" of the main menu: centre (0.4, 0.1), 0.3 x 0.08.
TEST_F(WidgetTest, AnItemHitsStrictlyInsideItsTruncatedPixelEdgesAtEveryWindowSize) {
  const MenuItem item = MakeMenuItem(0.4f, 0.1f, 0.3f, 0.08f, "Start Game");
  for (const HitCase& c : {HitCase{1152, 864, 288, 51, 633, 120}, HitCase{640, 480, 160, 28, 352, 67}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    input_.SetClientSize(c.width, c.height);
    // Each probe moves one coordinate to an edge and keeps the other in the middle, so a failure
    // names a single edge.
    const int midX = (c.left + c.right) / 2, midY = (c.top + c.bottom) / 2;
    EXPECT_TRUE(itemContains(item, midX, midY));
    EXPECT_TRUE(itemContains(item, c.left + 1, midY));
    EXPECT_TRUE(itemContains(item, c.right - 1, midY));
    EXPECT_TRUE(itemContains(item, midX, c.top + 1));
    EXPECT_TRUE(itemContains(item, midX, c.bottom - 1));
    // A point on the border is outside.
    EXPECT_FALSE(itemContains(item, c.left, midY));
    EXPECT_FALSE(itemContains(item, c.right, midY));
    EXPECT_FALSE(itemContains(item, midX, c.top));
    EXPECT_FALSE(itemContains(item, midX, c.bottom));
    EXPECT_FALSE(itemContains(item, c.right + 40, c.bottom + 40));
  }
}

// The track runs from (0.5 - 0.2) * 1000 = 300 to 700, so the fraction is (x - 300) / 400. At x =
// 200 that gives -0.25 and at 800 it gives 1.25. A caller has to limit the result itself, since
// drawSlider draws nothing for a value outside 0 to 1.
TEST_F(WidgetTest, SliderFractionRunsAcrossTheTrackUnclamped) {
  input_.SetClientSize(1000, 800);
  const MenuItem slider = MakeMenuItem(0.5f, 0.5f, 0.4f, 0.05f);
  EXPECT_FLOAT_EQ(sliderFraction(slider, 300), 0.0f);
  EXPECT_FLOAT_EQ(sliderFraction(slider, 500), 0.5f);
  EXPECT_FLOAT_EQ(sliderFraction(slider, 700), 1.0f);
  EXPECT_FLOAT_EQ(sliderFraction(slider, 200), -0.25f);
  EXPECT_FLOAT_EQ(sliderFraction(slider, 800), 1.25f);
}

// The sound follows a change of the index, not the call, so a mouse resting on the selected item
// stays quiet.
TEST_F(WidgetTest, SelectItemIsSilentOnTheSelectedIndexAndChimesOnAnother) {
  uint32_t selected = 2;
  selectItem(&selected, 2);
  EXPECT_EQ(selected, 2u);
  EXPECT_EQ(heard("change.wav"), 0);
  selectItem(&selected, 0);
  EXPECT_EQ(selected, 0u);
  EXPECT_EQ(heard("change.wav"), 1);
}

// A start equal to expected means that the key must neither move the selection nor sound.
struct NavCase {
  uint32_t count, start;
  int key;
  uint32_t expected;
};

// The selection does not wrap round: Up on 0 and Down on the last item stay put. An empty list
// needs care because the indices are unsigned: count - 1 would be 4294967295 for a count of 0, so
// both keys must leave the selection at 0.
TEST_F(WidgetTest, NavigationStopsAtTheEndsEscapeJumpsToTheLastItemAndOnlyAMoveChimes) {
  const NavCase cases[] = {
      {4, 0, vk::kUp, 0},     {4, 2, vk::kUp, 1},     {4, 3, vk::kDown, 3},   {4, 1, vk::kDown, 2},
      {4, 3, vk::kEscape, 3}, {4, 0, vk::kEscape, 3}, {4, 1, vk::kLeft, 1},   {4, 1, vk::kRight, 1},
      {4, 1, vk::kReturn, 1}, {1, 0, vk::kDown, 0},   {0, 0, vk::kDown, 0},   {0, 0, vk::kEscape, 0},
  };
  for (const NavCase& c : cases) {
    SCOPED_TRACE("count " + std::to_string(c.count) + " from " + std::to_string(c.start) + " key " +
                 std::to_string(c.key));
    sounds_.clear();
    // The cursor takes the selected index first and the count second, the other way round from
    // NavCase.
    MenuCursor cursor{c.start, c.count};
    navigateItems(&cursor, c.key);
    EXPECT_EQ(cursor.selected, c.expected);
    EXPECT_EQ(heard("change.wav"), c.expected != c.start ? 1 : 0);
  }
}

TEST_F(WidgetTest, LoadItemTextsSetsTheCursorAndCutsLongTextsAt255Characters) {
  // Written before the language is chosen, so that the lookups below find these texts. B is longer
  // than an item can hold.
  writeFile("language.ini", "[ENGLISH]\nA=First\nB=" + std::string(300, 'x') + "\n");
  SetLanguageName("ENGLISH");
  const char* keys[] = {"A", "B", "Missing"};
  MenuItem items[3];
  // Filled beforehand to show that a key without a text empties the item and does not leave the
  // old text in it.
  copyItemText(&items[2], "old text");
  MenuCursor cursor;
  loadItemTexts(keys, items, &cursor, 3, 1);
  EXPECT_EQ(cursor.count, 3u);
  EXPECT_EQ(cursor.selected, 1u);
  EXPECT_STREQ(items[0].text, "First");
  // Compared with what the lookup returns, not with the 300 letters written, so the test does not
  // depend on how much of a long line the lookup itself keeps.
  EXPECT_EQ(std::string(items[1].text), std::string(LookupText("B")).substr(0, 255));
  EXPECT_STREQ(items[2].text, "");
  // An item made directly obeys the same limit of 255 characters as one loaded by key.
  MenuItem item = MakeMenuItem(0.5f, 0.5f, 0.1f, 0.1f, std::string(300, 'y').c_str());
  EXPECT_EQ(std::string(item.text), std::string(255, 'y'));
  copyItemText(&item, "short");
  EXPECT_STREQ(item.text, "short");
}

TEST_F(WidgetTest, TheHighlightIsTheFontAloneAndTheNormalFontIsSelectedAfter) {
  input_.SetClientSize(1000, 1000);
  const MenuItem item = MakeMenuItem(0.5f, 0.5f, 0.3f, 0.08f, "AB");
  drawMenuItem(&device_, item, true, kAlignCentre);
  // The highlighted font must not stay selected, or text drawn next with the current font would
  // look highlighted too.
  EXPECT_EQ(CurrentFont(), texture("font.tga"));
  std::vector<Quad> lit = quadsOf("font_p.tga");
  ASSERT_EQ(lit.size(), 2u);
  EXPECT_TRUE(quadsOf("font.tga").empty());
  for (const Quad& q : lit) {
    EXPECT_EQ(q.colour, 0xFFFFFFFFu);
    // The item is 0.08 * 1000 = 80 pixels high, and 0.75 of that is 60.
    EXPECT_FLOAT_EQ(q.bottom - q.top, 60.0f);  // glyph height 0.75 of the item's height
  }
  device_.calls.clear();
  drawMenuItem(&device_, item, false, kAlignCentre);
  EXPECT_EQ(quadsOf("font.tga").size(), 2u);
  EXPECT_TRUE(quadsOf("font_p.tga").empty());
}

// The shared heading and dialog take a language lookup as it comes, although the font's own lookup reuses its
// buffer: the title's letters are drawn, not the symbol list.
TEST_F(WidgetTest, HeadingsAndDialogsDrawTheLookedUpTitle) {
  input_.SetClientSize(1000, 1000);
  drawScreenTitle(&device_, LookupText("OPTIONS"));
  // Counting the glyphs tells the title from any other text left in a shared buffer: "Options" has
  // seven letters, a symbol list far more.
  EXPECT_EQ(quadsOf("font.tga").size(), 7u) << "\"Options\"";
  EXPECT_EQ(quadsOf("menuzas.tga").size(), 1u);
  device_.calls.clear();
  drawDialogPanel(&device_, LookupText("PAUSE"));
  std::vector<Quad> title = quadsOf("font.tga");
  ASSERT_EQ(title.size(), 5u) << "\"PAUSE\"";
  EXPECT_NEAR((title[0].top + title[0].bottom) / 2, kDialogTitleY * 1000, 1.0f);
  // The panel is backed by an opaque quad drawn without blending: nothing behind reads through.
  std::vector<Quad> backing = quadsOf(static_cast<Texture*>(nullptr));
  ASSERT_FALSE(backing.empty());
  EXPECT_EQ(backing[0].blending, 0u);
  EXPECT_NEAR(backing[0].right - backing[0].left, 475.0f, 1.0f);  // inside the panel's rounded frame
  // The top byte of the colour is its alpha, 0xFF being opaque. Only the first untextured quad is
  // checked, because the backing has to be drawn before what lies on it.
  EXPECT_EQ(backing[0].colour >> 24, 0xFFu);
}

// A word too long for its plate is set smaller, so that it stays inside the plate; a short one keeps its size.
TEST_F(WidgetTest, AButtonsTextStaysOnItsPlate) {
  // The plate is 300 pixels wide, which leaves 280 between the margins of 10. At full size a glyph
  // is 0.75 * 70 = 52.5 high and advances by 0.42 * 52.5 = 22.05, so the 13 letters of the longest
  // word would need about 287 and have to shrink. "Cancel" needs about 132 and must keep its size.
  input_.SetClientSize(1000, 1000);
  for (const char* text : {"OK", "Cancel", "Abbrechen", "Zuruecksetzen"}) {
    SCOPED_TRACE(text);
    device_.calls.clear();
    drawButton(&device_, MakeMenuItem(0.5f, 0.5f, 0.3f, 0.07f, text), false);
    std::vector<Quad> plate = quadsOf("menubutton.tga"), glyphs = quadsOf("font.tga");
    ASSERT_EQ(plate.size(), 1u);
    // There must be one glyph for every character: the text is made smaller, not cut. It also
    // makes front() and back() below the first and last letters.
    ASSERT_EQ(glyphs.size(), std::strlen(text));
    EXPECT_GE(glyphs.front().left, plate[0].left + 10);
    EXPECT_LE(glyphs.back().right, plate[0].right - 10);
    if (std::strlen(text) <= 6) {
      EXPECT_NEAR(glyphs[0].bottom - glyphs[0].top, 52.5f, 1.0f) << "full size";
    }
  }
}

TEST_F(WidgetTest, TitleBarTitleAndButtonPlateSitWhereEveryScreenExpectsThem) {
  input_.SetClientSize(1000, 1000);
  drawTitleBar(&device_);
  std::vector<Quad> bar = quadsOf("menuzas.tga");
  ASSERT_EQ(bar.size(), 1u);
  EXPECT_NEAR((bar[0].left + bar[0].right) / 2, 500.0f, 1.0f);
  EXPECT_NEAR((bar[0].top + bar[0].bottom) / 2, 130.0f, 1.0f);
  EXPECT_NEAR(bar[0].right - bar[0].left, 955.0f, 1.0f);
  EXPECT_EQ(bar[0].blending, 1u);
  EXPECT_EQ(bar[0].srcBlend, static_cast<uint32_t>(Blend::SrcAlpha));

  device_.calls.clear();
  // The test selects the font itself, so the title's glyphs can be found under a known texture.
  SelectFont("font.tga");
  drawMenuTitle(&device_, "ABC");
  std::vector<Quad> title = quadsOf("font.tga");
  ASSERT_EQ(title.size(), 3u);
  EXPECT_NEAR((title[1].left + title[1].right) / 2, 500.0f, 1.0f);  // centred: the middle glyph on x
  EXPECT_NEAR((title[1].top + title[1].bottom) / 2, 50.0f, 1.0f);  // above the bar, clear of its line

  device_.calls.clear();
  // The plate's picture is larger than the item it belongs to: 120 pixels high for an item of 70,
  // and centred 3 pixels below the item's centre at 600. Only its width, 0.2 * 1000 = 200, is the
  // item's own.
  drawButtonPlate(&device_, MakeMenuItem(0.3f, 0.6f, 0.2f, 0.07f));
  std::vector<Quad> plate = quadsOf("menubutton.tga");
  ASSERT_EQ(plate.size(), 1u);
  EXPECT_NEAR((plate[0].left + plate[0].right) / 2, 300.0f, 1.0f);
  EXPECT_NEAR((plate[0].top + plate[0].bottom) / 2, 603.0f, 1.0f);
  EXPECT_NEAR(plate[0].right - plate[0].left, 200.0f, 1.0f);
  EXPECT_NEAR(plate[0].bottom - plate[0].top, 120.0f, 1.0f);
  // Blending is off again after the plate, so whatever is drawn next does not inherit it.
  EXPECT_EQ(device_.Current().Get(RenderState::AlphaBlendEnable), 0u);
}

TEST_F(WidgetTest, ASliderOutsideZeroToOneDrawsNothingNotEvenItsLabel) {
  SelectFont("font.tga");
  MenuItem slider = MakeMenuItem(0.6f, 0.5f, 0.4f, 0.05f, "Music");
  // The recorder is not cleared between the values, since none of them may add a draw.
  for (float value : {-0.01f, 1.01f, 2.0f}) {
    drawSlider(&device_, slider, 0xFFFFFFFFu, value);
    EXPECT_TRUE(device_.Draws().empty()) << value;
  }
}

// The track starts at (0.6 - 0.2) * 1000 = 400 and is 400 wide, so a value of 0.25 puts the knob's
// centre at 500. The label ends at 380, 20 pixels left of the track.
TEST_F(WidgetTest, ASliderDrawsTrackKnobAtItsValueAndTheLabelEndingLeftOfTheTrack) {
  input_.SetClientSize(1000, 1000);
  SelectFont("font.tga");
  MenuItem slider = MakeMenuItem(0.6f, 0.5f, 0.4f, 0.05f, "AB");
  drawSlider(&device_, slider, 0xAAAAAAAAu, 0.25f);
  std::vector<Quad> track = quadsOf("slider_panel.tga"), knob = quadsOf("slider.tga"), label = quadsOf("font.tga");
  ASSERT_EQ(track.size(), 1u);
  ASSERT_EQ(knob.size(), 1u);
  ASSERT_EQ(label.size(), 2u);
  EXPECT_NEAR(track[0].right - track[0].left, 400.0f, 1.0f);
  // The track is drawn at 0.6 of the item's height, 30 of 50 pixels, and shows only the middle
  // strip of its texture, from 0.3 to 0.7.
  EXPECT_NEAR(track[0].bottom - track[0].top, 30.0f, 1.0f);
  EXPECT_FLOAT_EQ(track[0].vTop, 0.3f);
  EXPECT_FLOAT_EQ(track[0].vBottom, 0.7f);
  EXPECT_NEAR((knob[0].left + knob[0].right) / 2, 500.0f, 1.0f);  // a quarter along the track
  EXPECT_EQ(knob[0].colour, 0xAAAAAAAAu);
  // The last glyph's centre stands 0.21 of a glyph height left of the end (0.42 advance, half of it).
  const float glyph = 0.75f * 0.05f * 1000.0f;
  EXPECT_NEAR((label[1].left + label[1].right) / 2, 380.0f - 0.21f * glyph, 1.0f);
  EXPECT_NEAR((label[1].top + label[1].bottom) / 2, 500.0f, 1.0f);
}

TEST_F(WidgetTest, TheMouseSensitivityLabelGoesOnTwoLines) {
  input_.SetClientSize(1000, 1000);
  SelectFont("font.tga");
  MenuItem slider = MakeMenuItem(0.6f, 0.5f, 0.4f, 0.05f, "Mouse Sensitivity");
  drawSlider(&device_, slider, 0xFFFFFFFFu, 0.5f);
  std::vector<Quad> glyphs = quadsOf("font.tga");
  // The space between the words is not drawn: 5 + 11 = 16 glyphs, where a single line would have
  // 17.
  ASSERT_EQ(glyphs.size(), std::string("Mouse").size() + std::string("Sensitivity").size());
  // The lines stand 30 pixels above and below the slider's centre at 500. The first word is drawn
  // first, so front() belongs to the upper line and back() to the lower one.
  EXPECT_NEAR((glyphs.front().top + glyphs.front().bottom) / 2, 470.0f, 1.0f);
  EXPECT_NEAR((glyphs.back().top + glyphs.back().bottom) / 2, 530.0f, 1.0f);
}

// The frame is the number of twelfths of a second gone by, plus 3 for each flame to the left,
// modulo 16. At 1.0 second, flame 1 shows 12 + 3 = 15.
TEST_F(WidgetTest, FlameFramesStayOnTheSheetAndPlayAtTwelveASecondThreeApart) {
  for (int step = 0; step < 20000; ++step) {
    // A step advances the animation by about 0.16 of a frame, so the 274 seconds covered here pass
    // through the 16 frames many times, including where they wrap.
    const double t = step * 0.0137;
    for (int d = 0; d < kMenuFlames; ++d) {
      const int f = menuFlameFrame(t, d);
      ASSERT_GE(f, 0);
      ASSERT_LE(f, 15);
    }
    const uint32_t v = menuFlameBrightness(t);
    ASSERT_GE(v, 77u);
    ASSERT_LE(v, 101u);
  }
  EXPECT_EQ(menuFlameFrame(0.0, 0), 0);
  EXPECT_EQ(menuFlameFrame(0.0, 4), 12);
  EXPECT_EQ(menuFlameFrame(0.5, 0), 6);
  EXPECT_EQ(menuFlameFrame(0.5, 4), 2);  // 18 wraps to 2
  EXPECT_EQ(menuFlameFrame(1.0, 1), 15);
}

TEST_F(WidgetTest, TheFlameRowDrawsFiveAdditiveCellsAlongTheBottomRight) {
  input_.SetClientSize(1000, 1000);
  for (int i = 0; i < 25; ++i) nextFrame();  // half a second on the absolute clock
  drawMenuFlame(&device_);
  std::vector<Quad> flames = quadsOf("menuflame.bmp");
  ASSERT_EQ(flames.size(), 5u);
  // Six frames have passed after half a second, so flame d shows 6 + 3 * d, and the last one wraps
  // from 18 to 2.
  const int expectedFrames[] = {6, 9, 12, 15, 2};
  for (int d = 0; d < 5; ++d) {
    SCOPED_TRACE(d);
    const Quad& q = flames[static_cast<size_t>(d)];
    EXPECT_NEAR((q.left + q.right) / 2, 670.0f + 70.0f * d, 1.0f);
    EXPECT_NEAR((q.top + q.bottom) / 2, 860.0f, 1.0f);
    // The sheet has 4 x 4 cells: the column is the frame modulo 4 and the row the frame divided by
    // 4. Frame 6 is column 2 of row 1, which starts at u 0.5 and v 0.25.
    EXPECT_FLOAT_EQ(q.uLeft, (expectedFrames[d] % 4) * 0.25f);
    EXPECT_FLOAT_EQ(q.vTop, (expectedFrames[d] / 4) * 0.25f);
    EXPECT_EQ(q.srcBlend, static_cast<uint32_t>(Blend::One));
    EXPECT_EQ(q.destBlend, static_cast<uint32_t>(Blend::One));
    const uint32_t v = menuFlameBrightness(0.5);
    // The brightness is repeated in all four bytes, giving a grey. With both blend factors at One
    // it sets how much light the flame adds to the picture behind it.
    EXPECT_EQ(q.colour, (v << 24) | (v << 16) | (v << 8) | v);
  }
  EXPECT_EQ(device_.Current().Get(RenderState::AlphaBlendEnable), 0u);
}

}  // namespace
}  // namespace trevox
