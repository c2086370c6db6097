// Pixel checks on the OpenGL device: a sprite's covered pixels, brightness, and a line of bitmap text.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/language.h"
#include "core/settings.h"
#include "media/bitmap_text.h"
#include "media/font_texture.h"
#include "media/sprites.h"
#include "media/texture_registry.h"
#include "media_fixture.h"
#include "platform/offscreen/offscreen_gl.h"

namespace trevox::testing {
namespace {

// Draws sprites and text into a 256 x 128 offscreen OpenGL surface and checks the pixels read back
// from it. SetUp builds the surface, binds an input of the same size and sets full brightness, so
// a test can predict places and colours. The tests clear to opaque black, draw between BeginScene
// and EndScene, and read the frame only after that. Brightness, bound input, textures and chosen
// font live outside the fixture, so TearDown resets them before the surface goes.
constexpr int kWidth = 256, kHeight = 128;

class GlPixelTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    gl_ = std::make_unique<OffscreenGl>(kWidth, kHeight, "media_platform_tests");
    // A failure here ends SetUp and skips the test body, but TearDown still runs, with device_
    // still null.
    ASSERT_TRUE(gl_->Ok()) << gl_->Error();
    device_ = &gl_->Device();
    // The client size equals the surface size, so a position given as a fraction lands on a known
    // pixel: 0.5 across is 128.
    BindInput(&input_);
    SetBrightness(1.0f);
    device_->SetRenderState(RenderState::ZEnable, 0);
    device_->SetRenderState(RenderState::Lighting, 0);
    device_->SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
  }
  // Textures are released while the surface behind device_ still exists; device_ is only borrowed
  // from gl_. The input is unbound first because input_ dies with the fixture.
  void TearDown() override {
    BindInput(nullptr);
    SetBrightness(kDefaultBrightness);
    ReleaseTextures();
    SelectFont("none");
    device_ = nullptr;
    gl_.reset();
    ScratchFolderTest::TearDown();
  }
  std::vector<uint32_t> Frame() {
    std::vector<uint32_t> pixels;
    uint32_t w = 0, h = 0;
    // EXPECT is used because an ASSERT cannot leave a function that returns a value.
    EXPECT_EQ(device_->ReadPixels(&pixels, &w, &h), kOk);
    EXPECT_EQ(w, static_cast<uint32_t>(kWidth));
    EXPECT_EQ(h, static_cast<uint32_t>(kHeight));
    return pixels;
  }
  // Rows lie one after another, so (64, 32) is element 32 * 256 + 64 = 8256. The mask drops alpha,
  // which makes the cleared background compare as 0.
  static uint32_t Rgb(const std::vector<uint32_t>& p, int x, int y) { return p[static_cast<size_t>(y) * kWidth + x] & 0xFFFFFFu; }

  std::unique_ptr<OffscreenGl> gl_;
  RenderDevice* device_ = nullptr;
  FixedInput input_{kWidth, kHeight};
};

TEST_F(GlPixelTest, SpriteCoversExactlyItsPixelRectangle) {
  auto white = CreateTextureFromImage(device_, Image{2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF)});
  ASSERT_TRUE(white);
  device_->Clear(true, true, false, 0xFF000000, 1.0f, 0);
  device_->BeginScene();
  // 64 .. 192 across, 32 .. 96 down.
  ASSERT_EQ(DrawSprite(device_, white.get(), 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 1, 1, 0xFFFFFFFF), kOk);
  device_->EndScene();
  const auto p = Frame();
  struct Probe {
    int x, y;
    bool covered;
  };
  // The far edges are exclusive: 128 pixels from 64 on end at 191, so 192 is already background.
  // The probes sit on both sides of the edges to catch a shift of one pixel.
  for (const Probe& c : {Probe{64, 32, true}, Probe{191, 95, true}, Probe{128, 64, true}, Probe{63, 64, false},
                         Probe{192, 64, false}, Probe{128, 31, false}, Probe{128, 96, false}}) {
    EXPECT_EQ(Rgb(p, c.x, c.y), c.covered ? 0xFFFFFFu : 0u) << c.x << "," << c.y;
  }
}

TEST_F(GlPixelTest, HalfBrightnessHalvesTheSpritesColour) {
  auto white = CreateTextureFromImage(device_, Image{2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF)});
  SetBrightness(0.5f);
  device_->Clear(true, true, false, 0xFF000000, 1.0f, 0);
  device_->BeginScene();
  DrawSprite(device_, white.get(), 0.5f, 0.5f, 1.0f, 1.0f, 0, 0, 1, 1, 0xFFFFFFFF);
  device_->EndScene();
  const uint32_t c = Rgb(Frame(), 128, 64);
  // 255 * 0.5 is 127.5, so the tolerance accepts either rounding in blue, green and red.
  for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>((c >> shift) & 0xFF), 127, 2) << std::hex << c;
}

TEST_F(GlPixelTest, BitmapTextLineShowsItsGlyphsAndGaps) {
  // A 64 x 64 sheet whose first cell ('A') is opaque white and the rest transparent.
  TestImage sheet{64, 64, std::vector<uint32_t>(64 * 64, 0)};
  for (uint32_t y = 0; y < 4; ++y) {
    for (uint32_t x = 0; x < 4; ++x) sheet.argb[y * 64 + x] = 0xFFFFFFFF;
  }
  WriteFile("Graphics/font.tga", MakeTga(sheet, 32, false));
  WriteText("language.ini", "[ENGLISH]\nSymbolList=AB\n");
  SetLanguageName("ENGLISH");
  WriteSetting("VIDEO", "Brightness", "1.0");
  // The sheet has to be loaded before SelectFont, which gets only the file name.
  LoadTextureFolder(device_, "Graphics\\");
  ASSERT_NE(SelectFont("font.tga"), nullptr);
  device_->Clear(true, true, false, 0xFF000000, 1.0f, 0);
  device_->BeginScene();
  // Size 0.2: glyphs 30 pixels wide, centres 21.5 pixels apart from x = 25.6 on: about 36, 58, 79 and 101.
  DrawBitmapText(device_, 0.1f, 0.5f, 0.2f, 0xFFFFFFFF, kAlignLeft, "AB?A");
  device_->EndScene();
  // The first centre is half an advance in, 25.6 + 10.75 = 36.35, then 57.85, 79.35 and 100.85. A
  // glyph reaches 15 pixels to either side, so the two 'A's span about 21 to 51 and 86 to 116 and
  // leave the probes at 58, 79 and 130 untouched.
  const auto p = Frame();
  EXPECT_EQ(Rgb(p, 36, 64), 0xFFFFFFu);  // 'A'
  EXPECT_EQ(Rgb(p, 58, 64), 0u);         // 'B': a transparent cell, blended away
  EXPECT_EQ(Rgb(p, 79, 64), 0u);         // '?': not in the list, its place kept empty
  EXPECT_EQ(Rgb(p, 101, 64), 0xFFFFFFu); // the second 'A', three advances on
  EXPECT_EQ(Rgb(p, 36, 40), 0u);         // above the line
  EXPECT_EQ(Rgb(p, 130, 64), 0u);        // after it
}

TEST_F(GlPixelTest, OverlayTextLightsPixelsOnlyWhereItsLineIs) {
  FontTexture font("Arial", 12, 0);
  ASSERT_EQ(font.CreateGlyphSheet(device_), kOk);
  ASSERT_EQ(font.CreateDrawResources(), kOk);
  device_->Clear(true, true, false, 0xFF000000, 1.0f, 0);
  device_->BeginScene();
  ASSERT_EQ(font.DrawOverlayText(2, 2, 0xFFFFFFFF, "MMMM", kFontFiltered), kOk);
  device_->EndScene();
  const auto p = Frame();
  const auto& m = font.Rect('M');
  // Rect gives fractions of the sheet, so multiplying by SheetSize turns them into pixels; four
  // equal letters then give the width of the line.
  const int right = 2 + static_cast<int>(4 * (m.right - m.left) * font.SheetSize());
  const int bottom = 2 + static_cast<int>((m.bottom - m.top) * font.SheetSize());
  int lit = 0, stray = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // White text on black has equal channels, so blue alone is enough. Faint edge pixels under
      // half brightness count neither as lit nor as stray.
      if ((Rgb(p, x, y) & 0xFF) < 0x80) continue;
      (x >= 1 && x <= right && y >= 1 && y <= bottom ? lit : stray) += 1;
    }
  }
  EXPECT_GT(lit, 40);
  EXPECT_EQ(stray, 0);
  font.ReleaseDrawResources();
  font.ReleaseGlyphSheet();
}

}  // namespace
}  // namespace trevox::testing
