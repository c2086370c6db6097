// Tests of image decoding, mip chains and the texture registry's folder loading, lookup and brightness.
#include <gtest/gtest.h>

#include "core/settings.h"
#include "fake_render_device.h"
#include "media/texture_registry.h"
#include "media_fixture.h"

namespace trevox::testing {
namespace {

// Builds small image files in memory, decodes them, and follows the texels through halving,
// texture creation and the named texture table. Decoding is checked against the source pixels, and
// the averages against values worked out by hand on a fake device that keeps the texels it was
// given. The registry tests write files to a scratch folder, load it, then look at lookups, log
// lines and the stored brightness setting. The table and the brightness are shared by the whole
// process, so the registry fixture resets both around each test.
const TestImage kPattern{3, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080}};
// Four different alpha values, including 0, show whether alpha survives decoding.
const TestImage kTranslucent{2, 2, {0x80FF0000, 0x00000000, 0xFF00FF00, 0x400000FF}};

// The expected image is kept apart from the file because a format can lose data, as 24-bit files
// do with alpha.
struct DecodeCase {
  const char* name;
  Bytes file;
  TestImage expected;
};

class DecodeImageTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeImageTest, KeepsEveryPixel) {
  const DecodeCase& c = GetParam();
  Image image;
  ASSERT_TRUE(DecodeImage(c.file.data(), c.file.size(), &image));
  ASSERT_EQ(image.width, c.expected.width);
  ASSERT_EQ(image.height, c.expected.height);
  for (uint32_t y = 0; y < image.height; ++y) {
    for (uint32_t x = 0; x < image.width; ++x) {
      // Texels are packed row after row with no gaps. BMP rows are padded to four bytes, so the
      // three-pixel-wide pattern would come out skewed if the padding were not skipped.
      EXPECT_EQ(image.texels[y * image.width + x], c.expected.At(x, y)) << "at " << x << "," << y;
    }
  }
}

// The run-length case has three equal texels followed by five different ones, which suits both
// repeated and literal packets. The last argument names each test after its case, so names must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, DecodeImageTest,
    ::testing::Values(DecodeCase{"bmp8", MakeBmp(kPattern, 8), kPattern},
                      DecodeCase{"bmp24", MakeBmp(kPattern, 24), kPattern},
                      DecodeCase{"bmp32_alpha", MakeBmp(kTranslucent, 32), kTranslucent},
                      // A 24-bit image carries no alpha: it comes out opaque.
                      DecodeCase{"tga24", MakeTga({2, 2, {0x12FF0000, 0x3400FF00, 0x560000FF, 0x78FFFFFF}}, 24, false),
                                 {2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}}},
                      DecodeCase{"tga32", MakeTga(kTranslucent, 32, false), kTranslucent},
                      DecodeCase{"tga32_rle", MakeTga({4, 2, {0x80112233, 0x80112233, 0x80112233, 0xFF445566, 0x10000000,
                                                              0x20000000, 0x30000000, 0x40000000}},
                                                      32, true),
                                 {4, 2, {0x80112233, 0x80112233, 0x80112233, 0xFF445566, 0x10000000, 0x20000000,
                                         0x30000000, 0x40000000}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeImage, RefusesBrokenFiles) {
  Bytes truncated = MakeBmp(kPattern, 24);
  // A BMP file header and info header take 14 + 40 bytes, so 40 cuts the second one short.
  truncated.resize(40);
  Bytes huge = MakeBmp(kPattern, 24);
  // Width is stored at bytes 18 to 21, lowest byte first, so 0x10 in byte 21 gives 0x10000000.
  huge[18] = 0x00;  // width 0x10000000
  huge[21] = 0x10;
  Bytes cutOff = MakeBmp(kPattern, 24);  // claims 1000 x 1000 pixels but holds six
  // 0xE8, 0x03 is 0x03E8 = 1000, written to the width at byte 18 and the height at byte 22.
  cutOff[18] = 0xE8, cutOff[19] = 0x03, cutOff[22] = 0xE8, cutOff[23] = 0x03;
  const Bytes garbage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  for (const Bytes* b : std::initializer_list<const Bytes*>{&truncated, &huge, &cutOff, &garbage}) {
    Image image;
    EXPECT_FALSE(DecodeImage(b->data(), b->size(), &image));
  }
  Image image;
  EXPECT_FALSE(DecodeImage(nullptr, 0, &image));
}

// Each channel is averaged on its own and halves round up: (0 + 255 + 0 + 255) / 4 = 127.5 becomes
// 0x80. Colour is not weighted by alpha, so the transparent right block still gives red and green.
// The 2 x 1 image then averages its two texels, 0x80 and 0 giving 0x40.
TEST(HalveImage, AveragesBlocksDownToOneTexel) {
  const Image base{4, 2, {0xFF000000, 0xFF0000FF, 0x00FF0000, 0x00FF0000, 0xFF000000, 0xFF0000FF, 0x0000FF00, 0x0000FF00}};
  const Image half = HalveImage(base);
  ASSERT_EQ(half.width, 2u);
  ASSERT_EQ(half.height, 1u);
  EXPECT_EQ(half.texels[0], 0xFF000080u);  // 0xFF, 0x00/0xFF blue: rounded half
  EXPECT_EQ(half.texels[1], 0x00808000u);
  const Image quarter = HalveImage(half);
  ASSERT_EQ(quarter.width, 1u);
  ASSERT_EQ(quarter.height, 1u);
  EXPECT_EQ(quarter.texels[0], 0x80404040u);
  // A single texel halves to itself, so a loop that builds mip levels must stop on size.
  EXPECT_EQ(HalveImage(quarter).texels, quarter.texels);
}

// A 4 x 4 image has levels of 4, 2 and 1 texels a side. With one colour throughout, averaging must
// give back exactly that colour, so an unfilled level or a rounding drift shows.
TEST(CreateTextureFromImage, FillsTheWholeMipChain) {
  FakeRenderDevice device;
  const Image base{4, 4, std::vector<uint32_t>(16, 0xFF204060)};
  auto texture = CreateTextureFromImage(&device, base);
  ASSERT_TRUE(texture);
  ASSERT_EQ(texture->Levels(), 3u);
  for (const auto& level : device.created[0]->texels) {
    for (uint32_t t : level) EXPECT_EQ(t, 0xFF204060u);
  }
  device.failCreateTexture = kOutOfVideoMemory;
  EXPECT_FALSE(CreateTextureFromImage(&device, base));
}

// Only the width is over the limit, yet both sides are halved until the image fits: 8 x 2, 4 x 1,
// 2 x 1. The white corner becomes one white texel after the first step, and averaging it with its
// black neighbour gives 127.5, rounded to 0x80.
TEST(CreateTextureFromImage, HalvesImagesBeyondTheDeviceLimits) {
  FakeRenderDevice device;
  device.caps.maxTextureWidth = 2;
  device.caps.maxTextureHeight = 4;
  Image wide{8, 2, std::vector<uint32_t>(16, 0xFF000000)};
  wide.texels[0] = wide.texels[1] = wide.texels[8] = wide.texels[9] = 0xFFFFFFFF;  // a white 2x2 corner
  auto texture = CreateTextureFromImage(&device, wide);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), 2u);
  EXPECT_EQ(texture->Height(), 1u);  // halved twice, keeping its shape
  EXPECT_EQ(device.created[0]->texels[0][0], 0xFF808080u);  // the corner averaged with black
  EXPECT_EQ(device.created[0]->texels[0][1], 0xFF000000u);
}

class TextureRegistryTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ReleaseTextures();
    SetBrightness(kDefaultBrightness);
  }
  void TearDown() override {
    // Textures are released while device_, which created them, still exists.
    ReleaseTextures();
    SetBrightness(kDefaultBrightness);
    ScratchFolderTest::TearDown();
  }
  FakeRenderDevice device_;
};

// The two menuback images differ in size, so the width tells which one was found. Both stay in the
// table, hence a count of 3, and the lookup returns the one loaded first; the common folder must
// therefore be loaded before the theme folder.
TEST_F(TextureRegistryTest, CommonFolderHidesThemeTextureOfTheSameName) {
  WriteFile("Graphics/menuback.bmp", MakeBmp({1, 1, {0xFF112233}}, 24));
  WriteFile("Graphics/Mission1/menuback.bmp", MakeBmp({2, 2, {0, 0, 0, 0}}, 24));
  WriteFile("Graphics/Mission1/Brick.TGA", MakeTga({2, 1, {0xFF000000, 0xFFFFFFFF}}, 32, false));
  LoadTextureFolder(&device_, "Graphics\\");
  LoadTextureFolder(&device_, "Graphics\\Mission1\\");
  EXPECT_EQ(TextureCount(), 3u);
  ASSERT_NE(FindTexture("menuback.bmp"), nullptr);
  EXPECT_EQ(FindTexture("menuback.bmp")->Width(), 1u);
  ASSERT_NE(FindTexture("brick.tga"), nullptr);
  EXPECT_EQ(FindTexture("Brick.TGA"), nullptr);  // names are stored lower-cased and compared exactly
  EXPECT_EQ(FindTexture("missing.bmp"), nullptr);
  ReleaseTextures();
  EXPECT_EQ(TextureCount(), 0u);
  EXPECT_EQ(FindTexture("brick.tga"), nullptr);
}

// The targa is written first to show that the log order does not follow creation order. A broken
// image is logged but not counted, and a file of another type is neither.
TEST_F(TextureRegistryTest, LogsEachFileBitmapsBeforeTargas) {
  WriteFile("Graphics/b.tga", MakeTga({1, 1, {0xFF000000}}, 24, false));
  WriteFile("Graphics/a.bmp", MakeBmp({1, 1, {0xFF000000}}, 24));
  WriteText("Graphics/broken.bmp", "BM not really");
  WriteText("Graphics/notes.txt", "not a texture");
  LoadTextureFolder(&device_, "Graphics\\");
  const std::vector<std::string> expected = {"Bitmap loading: Graphics\\a.bmp ... OK",
                                             "Bitmap loading: Graphics\\broken.bmp ... FAILED",
                                             "Bitmap loading: Graphics\\b.tga ... OK"};
  EXPECT_EQ(LogLines(), expected);
  // Each of those lines carries the time stamp.
  const std::string raw = ReadText("app.log");
  // The stamp takes eight characters before the separator; LogLines returns the lines without it.
  EXPECT_EQ(raw.substr(8, 3), " : ");
  EXPECT_EQ(TextureCount(), 2u);
}

TEST_F(TextureRegistryTest, MissingBrightnessIsWrittenBack) {
  LoadTextureFolder(&device_, "Graphics\\");
  char value[kSettingSize];
  ASSERT_TRUE(ReadSetting("VIDEO", "Brightness", value));
  EXPECT_STREQ(value, "0.800000");
  EXPECT_FLOAT_EQ(GetBrightness(), 0.8f);
}

// A stored value outside 0 to 1 is ignored and the current brightness stays, which is why the loop
// resets it to 0.8 each time. Zero is a valid setting and must not be taken for a missing one.
TEST_F(TextureRegistryTest, StoredBrightnessIsAppliedWhenInRange) {
  struct Case {
    const char* stored;
    float expected;
  };
  for (const Case& c : {Case{"0.5", 0.5f}, Case{"1.5", 0.8f}, Case{"-0.1", 0.8f}, Case{"0", 0.0f}}) {
    SetBrightness(kDefaultBrightness);
    WriteSetting("VIDEO", "Brightness", c.stored);
    LoadTextureFolder(&device_, "Graphics\\");
    EXPECT_FLOAT_EQ(GetBrightness(), c.expected) << c.stored;
    char value[kSettingSize];
    ASSERT_TRUE(ReadSetting("VIDEO", "Brightness", value));
    EXPECT_STREQ(value, c.stored);  // a stored value is never rewritten
  }
}

TEST_F(TextureRegistryTest, SetBrightnessRefusesValuesOutsideZeroToOne) {
  EXPECT_TRUE(SetBrightness(1.0f));
  EXPECT_FALSE(SetBrightness(1.01f));
  EXPECT_FALSE(SetBrightness(-0.01f));
  // The refused values left the last accepted one in place.
  EXPECT_FLOAT_EQ(GetBrightness(), 1.0f);
}

// Numbering from 1000 keeps four digits in each name, so name order equals number order. The table
// holds 200 textures, t1000 to t1199; the two extra files do not end the loading early but are
// each tried and logged as FAILED.
TEST_F(TextureRegistryTest, StopsAtTheTableSize) {
  const Bytes tiny = MakeBmp({1, 1, {0xFF000000}}, 24);
  for (size_t i = 0; i < kMaxTextures + 2; ++i) WriteFile("Graphics/t" + std::to_string(1000 + i) + ".bmp", tiny);
  LoadTextureFolder(&device_, "Graphics\\");
  EXPECT_EQ(TextureCount(), kMaxTextures);
  EXPECT_NE(FindTexture("t1199.bmp"), nullptr);
  EXPECT_EQ(FindTexture("t1200.bmp"), nullptr);
  EXPECT_EQ(LogLines().back(), "Bitmap loading: Graphics\\t1201.bmp ... FAILED");
}

// The texture gets its mip levels like any other, but it stays out of the table, so the count
// remains 0 and the caller holds it. A missing file gives an empty pointer.
TEST_F(TextureRegistryTest, LoadTextureFileGivesTheCallerItsOwnTexture) {
  WriteFile("Models/skin.bmp", MakeBmp({2, 2, {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF}}, 24));
  auto texture = LoadTextureFile(&device_, "Models\\skin.bmp");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Levels(), 2u);
  EXPECT_EQ(device_.created.back()->texels[1][0], 0xFF0000FFu);
  EXPECT_EQ(TextureCount(), 0u);
  EXPECT_FALSE(LoadTextureFile(&device_, "Models\\none.bmp"));
}

}  // namespace
}  // namespace trevox::testing
