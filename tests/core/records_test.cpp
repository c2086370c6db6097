// Hex records with their check sum: round trips and every reason a stored record is refused.
#include <array>
#include <cstdint>
#include <numeric>

#include "core/settings.h"
#include "temp_folder.h"

namespace trevox {
namespace {

using testing::TempFolderTest;

// Writes byte blocks as hex text with WriteRecord and reads them back with ReadRecord, each test
// in its own empty current folder, so the bare file names stay apart. The stored form is two hex
// digits per byte, followed by two for the low byte of their sum, and a read has to find the
// length asked for, the digits and the sum in agreement. StoredRecordTest puts hand-made values
// into the file instead, to show which damage is refused.
class RecordTest : public TempFolderTest {};

TEST_F(RecordTest, RoundTripsAndEncodesUpperCase) {
  const uint8_t data[4] = {0x00, 0xAB, 0x7F, 0xFF};
  ASSERT_TRUE(WriteRecord("HIGH SCORES", "Data", data, sizeof data, "scores.ini"));
  // Sum 0x00+0xAB+0x7F+0xFF = 0x229 -> 0x29.
  EXPECT_EQ(ReadFile("scores.ini"), "[HIGH SCORES]\nData=00AB7FFF29\n");
  uint8_t back[4] = {};
  // Section and key are asked for in another letter case than they were written in, so the lookup
  // must ignore case.
  ASSERT_TRUE(ReadRecord("high scores", "data", back, sizeof back, "scores.ini"));
  EXPECT_EQ(0, std::memcmp(back, data, sizeof data));
}

TEST_F(RecordTest, FullSizeRecordSurvivesBesideOtherKeys) {
  std::array<uint8_t, 1320> profiles;
  // The count starts at 7 and wraps from 255 to 0, so every byte value occurs. The stored value is
  // 2 x 1320 + 2 = 2642 characters on one line.
  std::iota(profiles.begin(), profiles.end(), uint8_t{7});
  WriteFile("players.ini", "; kept\n[PLAYERS]\nOther=1\n");
  ASSERT_TRUE(WriteRecord("PLAYERS", "Data", profiles.data(), profiles.size(), "players.ini"));
  std::array<uint8_t, 1320> back{};
  ASSERT_TRUE(ReadRecord("PLAYERS", "Data", back.data(), back.size(), "players.ini"));
  EXPECT_EQ(back, profiles);
  EXPECT_EQ(ReadFile("players.ini").substr(0, 26), "; kept\n[PLAYERS]\nOther=1\nD");
}

struct StoredCase {
  const char* label;
  std::string value;  // stored for a 3-byte record
  bool readable;
};

class StoredRecordTest : public TempFolderTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredRecordTest, AcceptsOnlyWellFormed) {
  WriteFile("rec.ini", "[R]\nData=" + GetParam().value + "\n");
  uint8_t back[3] = {};
  EXPECT_EQ(ReadRecord("R", "Data", back, sizeof back, "rec.ini"), GetParam().readable);
  if (GetParam().readable) {
    EXPECT_EQ(back[0], 0x01);
    EXPECT_EQ(back[1], 0xA0);
    EXPECT_EQ(back[2], 0x10);
  }
}

// 01 A0 10 sums to B1.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredRecordTest,
    ::testing::Values(StoredCase{"Good", "01A010B1", true},
                      StoredCase{"BlanksAround", "  01A010B1  ", true},
                      StoredCase{"LowerCaseAccepted", "01a010b1", true},
                      StoredCase{"DigitEdited", "01A011B1", false},
                      StoredCase{"SumEdited", "01A010B2", false},
                      StoredCase{"TooShort", "01A010B", false},
                      StoredCase{"TooLong", "01A010B100", false},
                      StoredCase{"Empty", "", false},
                      StoredCase{"NotHex", "01G010B1", false},
                      StoredCase{"SignInside", "01+A10B1", false},
                      StoredCase{"Junk", "hello!!!", false}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.label); });

TEST_F(RecordTest, MissingFileSectionOrKeyFails) {
  uint8_t back[1];
  EXPECT_FALSE(ReadRecord("R", "Data", back, 1, "none.ini"));
  // 0000 is a well-formed one-byte record, byte 00 with sum 00. The last check reads it, which
  // proves that the two refusals before it come from the names and not from the value.
  WriteFile("rec.ini", "[R]\nOther=0000\n");
  EXPECT_FALSE(ReadRecord("R", "Data", back, 1, "rec.ini"));
  EXPECT_FALSE(ReadRecord("S", "Other", back, 1, "rec.ini"));
  EXPECT_TRUE(ReadRecord("R", "Other", back, 1, "rec.ini"));
}

TEST_F(RecordTest, WrongSizeRequestFails) {
  const uint8_t data[3] = {1, 2, 3};
  ASSERT_TRUE(WriteRecord("R", "Data", data, 3, "rec.ini"));
  uint8_t back[4];
  // The bytes 1, 2, 3 are stored as 01020306, eight digits. Two bytes would need six digits and
  // four would need ten, so both requests fail: nothing is cut or padded to fit.
  EXPECT_FALSE(ReadRecord("R", "Data", back, 2, "rec.ini"));
  EXPECT_FALSE(ReadRecord("R", "Data", back, 4, "rec.ini"));
  EXPECT_TRUE(ReadRecord("R", "Data", back, 3, "rec.ini"));
}

}  // namespace
}  // namespace trevox
