// The wave encoder on small signals: chunk layouts, sample rounding and saturation.
#include <gtest/gtest.h>

#include "audio_files.h"
#include "contentgen/sound_wav.h"

namespace audiotest {
namespace {

// Encodes tiny signals in memory and reads them back with ParseWave, so layout and sample values
// are checked without the sound generators. The parameterised test goes through the four
// combinations of an extended fmt chunk and a LIST chunk. The last two tests cover
// WriteGeneratedFile, once with folders to create and once with a path that cannot exist.
struct LayoutCase {
  bool extended, listed;
  uint32_t fmtSize;
};

class WaveLayouts : public ::testing::TestWithParam<LayoutCase> {};

// The byte count is built up from the chunks: the plain layout has 12 + (8 + 16) + (8 + 6) = 50
// bytes. The longer fmt adds 2 and the list 24, so the fullest layout has 76.
TEST_P(WaveLayouts, ChunksAreWhereTheLayoutPutsThem) {
  LayoutCase c = GetParam();
  contentgen::Signal signal = {0.0f, 0.5f, -0.5f};
  std::vector<uint8_t> bytes = contentgen::EncodeWave(signal, 22050, {c.extended, c.listed}, "odd");
  WaveInfo w = ParseWave(bytes);
  ASSERT_EQ(w.error, "");
  EXPECT_EQ(w.fmtSize, c.fmtSize);
  EXPECT_EQ(w.hasList, c.listed);
  EXPECT_EQ(w.extraSize, 0);
  EXPECT_EQ(w.rate, 22050u);
  ASSERT_EQ(w.samples.size(), 3u);
  // The data chunk comes last, right after fmt (and the list).
  EXPECT_EQ(bytes.size(), 12 + 8 + c.fmtSize + (c.listed ? 8 + 4 + 8 + 4 : 0) + 8 + 6);
}

INSTANTIATE_TEST_SUITE_P(All, WaveLayouts,
                         ::testing::Values(LayoutCase{false, false, 16}, LayoutCase{true, false, 18},
                                           LayoutCase{false, true, 16}, LayoutCase{true, true, 18}));

TEST(WaveEncoding, SamplesRoundAndSaturate) {
  contentgen::Signal signal = {0.0f, 1.0f, -1.0f, 2.0f, -3.0f, 0.5f, -0.25f};
  WaveInfo w = ParseWave(contentgen::EncodeWave(signal, 44100, {}, ""));
  ASSERT_EQ(w.error, "");
  // The scale is 32767 in both directions, so -32768 does not appear. 0.5 gives 16383.5 and rounds
  // to 16384, -0.25 gives -8191.75 and rounds to -8192, and values beyond ±1 are held at the
  // limits.
  std::vector<int16_t> expected = {0, 32767, -32767, 32767, -32767, 16384, -8192};
  EXPECT_EQ(w.samples, expected);
}

TEST(WaveEncoding, WritingIntoAMissingFolderCreatesIt) {
  std::string path = std::string(TREVOX_TEST_TMP) + "/contentgen_audio/encoding/deep/er/x.wav";
  std::vector<uint8_t> bytes = contentgen::EncodeWave({0.0f}, 22050, {}, "");
  ASSERT_TRUE(contentgen::WriteGeneratedFile(path, bytes));
  EXPECT_EQ(ReadBytes(path), bytes);
}

TEST(WaveEncoding, AnUnwritablePathIsReportedAsAFailure) {
  // A file where a folder should be.
  std::string blocker = std::string(TREVOX_TEST_TMP) + "/contentgen_audio/encoding/blocker";
  ASSERT_TRUE(contentgen::WriteGeneratedFile(blocker, {1}));
  EXPECT_FALSE(contentgen::WriteGeneratedFile(blocker + "/x.wav", {1, 2}));
}

}  // namespace
}  // namespace audiotest
