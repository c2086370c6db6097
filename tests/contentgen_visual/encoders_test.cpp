// The picture encoders decode back exactly, and the font sheets' symbol list is read as the game reads it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"
#pragma GCC diagnostic pop

#include "contentgen/image.h"
#include "contentgen/rng.h"
#include "contentgen/textures.h"

using namespace contentgen;

namespace {

// Flat runs, noise and partial alpha, in a width that needs row padding in BMP.
Image Pattern(int w, int h) {
  Image img(w, h);
  // A fixed seed makes the noise the same on each run, so a mismatch can be reproduced.
  Rng rng(5);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Integer halves: width 37 gives flat columns 0 to 17 and noise from 18 on, while width 1
      // has no flat part. Alpha in the noisy part cycles through 0, 0.5 and 1.
      bool flat = x < w / 2;
      img.At(x, y) = flat ? Rgba{0.2f, 0.4f, 0.6f, 1.0f}
                          : Rgba{rng.Uniform(), rng.Uniform(), rng.Uniform(), (x % 3) / 2.0f};
    }
  return img;
}

// The pixels come back with the requested channel count, while *n receives the count stored in the
// file. A picture that fails to decode gives an empty vector.
std::vector<uint8_t> Decode(const std::vector<uint8_t>& file, int channels, int* w, int* h, int* n) {
  unsigned char* p = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), w, h, n, channels);
  std::vector<uint8_t> out;
  if (p) out.assign(p, p + static_cast<size_t>(*w) * *h * channels);
  stbi_image_free(p);
  return out;
}

}  // namespace

TEST(ImageEncoders, BmpRoundTripsWithRowPadding) {
  // BMP rows are padded to four bytes. At three bytes a pixel, widths 1, 3 and 5 need 1, 3 and 1
  // bytes of padding; 64 needs none.
  for (int w : {1, 3, 5, 64}) {
    Image img = Pattern(w, 7);
    int dw, dh, dn;
    std::vector<uint8_t> px = Decode(EncodeBmp(img), 3, &dw, &dh, &dn);
    ASSERT_EQ(dw, w);
    ASSERT_EQ(dh, 7);
    EXPECT_EQ(dn, 3);
    EXPECT_EQ(px, img.Bytes(3)) << "width " << w;
  }
}

TEST(ImageEncoders, TgaPlainAndRunLengthDecodeToTheSamePixels) {
  Image img = Pattern(37, 9);
  for (bool rle : {false, true}) {
    int dw, dh, dn;
    std::vector<uint8_t> px = Decode(EncodeTga(img, rle), 4, &dw, &dh, &dn);
    ASSERT_EQ(dw, 37);
    ASSERT_EQ(dh, 9);
    EXPECT_EQ(dn, 4);
    EXPECT_EQ(px, img.Bytes(4)) << (rle ? "rle" : "plain");
  }
}

TEST(ImageEncoders, RunLengthActuallyCompressesFlatAreas) {
  // The plain file holds 256 * 64 * 4 = 65536 bytes of pixels, so the packed one must stay below
  // roughly 3300.
  Image flat(256, 64, {0, 0, 0, 0});
  EXPECT_LT(EncodeTga(flat, true).size(), EncodeTga(flat, false).size() / 20);
}

TEST(ImageEncoders, ChannelsAreClampedAndRounded) {
  EXPECT_EQ(ToByte(-0.5f), 0);
  EXPECT_EQ(ToByte(2.0f), 255);
  // 0.5 * 255 is 127.5, which must round up rather than be cut to 127.
  EXPECT_EQ(ToByte(0.5f), 128);
  EXPECT_EQ(ToByte(std::nanf("")), 0);
}

namespace {

// Binary mode keeps the CRLF and single-byte test data unchanged. The temporary stream closes at
// the end of its statement, so the content is written before the path is returned.
std::string WriteTemp(const std::string& name, const std::string& content) {
  std::filesystem::create_directories(TREVOX_TEST_TMP);
  std::string path = std::string(TREVOX_TEST_TMP) + "/" + name;
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

}  // namespace

TEST(SymbolList, TheShippedLanguageFileMatchesTheBuiltInList) {
  // Editing either list alone breaks this test; change both together.
  EXPECT_EQ(ReadSymbolList(std::string(TREVOX_SOURCE_DIR) + "/data/language.ini"), DefaultSymbolList());
}

TEST(SymbolList, ReadsOnlyTheEnglishSection) {
  struct Case {
    const char* name;
    std::string content, expected;
  };
  const Case cases[] = {
      {"plain", "[DEUTSCH]\nSymbolList=xyz\n[ENGLISH]\nFPS=FPS\nSymbolList=ABC\n", "ABC"},
      {"quoted", "[ENGLISH]\nSymbolList=\" AB\"\n", " AB"},
      {"crlf", "[ENGLISH]\r\nSymbolList=AB\xC4\r\n", "AB\xC4"},
      {"utf8", "[ENGLISH]\nSymbolList=A\xC3\x84\n", "A\xC4"},
      {"other key prefix", "[ENGLISH]\nSymbolListX=Q\nSymbolList=AB\n", "AB"},
      {"missing", "[ENGLISH]\nFPS=FPS\n", DefaultSymbolList()},
      {"empty", "[ENGLISH]\nSymbolList=\n", DefaultSymbolList()},
  };
  // The cases share one file name, and each write replaces the content of the case before.
  for (const Case& c : cases)
    EXPECT_EQ(ReadSymbolList(WriteTemp("symbols.ini", c.content)), c.expected) << c.name;
  EXPECT_EQ(ReadSymbolList(std::string(TREVOX_TEST_TMP) + "/no-such-file.ini"), DefaultSymbolList());
}

TEST(SymbolList, LongListsAreCutToWhatTheGameKeeps) {
  std::string longList(400, 'A');
  EXPECT_EQ(ReadSymbolList(WriteTemp("long.ini", "[ENGLISH]\nSymbolList=" + longList + "\n")).size(), 254u);
}
