// config.ini reads and writes: lookup rules, line-preserving edits, broken files and the parsed-file cache.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/settings.h"
#include "platform/files.h"
#include "temp_folder.h"

namespace trevox {
namespace {

using testing::TempFolderTest;

// These tests pin down how settings are looked up in config.ini, how one value is changed while
// the other lines stay byte for byte, and how text turns into numbers and back. The table tests
// write a file, make one call and compare the result; the later ones cover files that cannot or
// must not be used, changes made behind the parsed-file cache, and a writer killed midway. File
// names are relative, so each test works in the current folder.
struct ReadCase {
  const char* label;
  std::string file;
  const char* section;
  const char* key;
  bool found;
  std::string value;
};

class ReadSettingTest : public TempFolderTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadSettingTest, ReadsLikePrivateProfile) {
  const ReadCase& c = GetParam();
  WriteFile("config.ini", c.file);
  char out[kSettingSize];
  // The buffer starts full of x with no terminator, so a read that finds nothing must still write
  // an empty string. Otherwise the std::string below would run past its end.
  std::memset(out, 'x', sizeof out);
  EXPECT_EQ(ReadSetting(c.section, c.key, out), c.found);
  EXPECT_EQ(std::string(out), c.value);
}

// Longer than what ReadSetting hands out: the LongValueCut case expects 254 of these 300
// characters back, and still counts the value as found.
const std::string kLong300(300, 'v');

// The explicit lengths keep zero bytes in the text, where a plain C string would end. BinaryJunk
// is a junk line of 12 bytes and 4 for the key line, 16 in all; its [A] does not start the line,
// so it opens no section and k is not found. An empty or blank value counts as not found, just
// like a missing key.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadSettingTest,
    ::testing::Values(
        ReadCase{"Exact", "[VIDEO]\nMode=800 x 600\n", "VIDEO", "Mode", true, "800 x 600"},
        ReadCase{"CaseInsensitive", "[video]\nMODE=1\n", "Video", "mode", true, "1"},
        ReadCase{"Trimmed", "[A]\n  key  =   spaced value \t \n", "A", "key", true, "spaced value"},
        ReadCase{"EmptyValue", "[A]\nkey=\n", "A", "key", false, ""},
        ReadCase{"BlankValue", "[A]\nkey=   \n", "A", "key", false, ""},
        ReadCase{"MissingKey", "[A]\nother=1\n", "A", "key", false, ""},
        ReadCase{"MissingSection", "[B]\nkey=1\n", "A", "key", false, ""},
        ReadCase{"KeyInOtherSection", "[A]\nx=1\n[B]\nkey=1\n", "A", "key", false, ""},
        ReadCase{"Crlf", "[A]\r\nkey=v\r\nother=w\r\n", "A", "other", true, "w"},
        ReadCase{"DuplicateKeyFirstWins", "[A]\nk=first\nk=second\n", "A", "k", true, "first"},
        ReadCase{"RepeatedSection", "[A]\nx=1\n[B]\n[a]\nk=2\n", "A", "k", true, "2"},
        ReadCase{"KeyAboveSections", "k=1\n[A]\n", "A", "k", false, ""},
        ReadCase{"Comment", "[A]\n;k=1\n", "A", "k", false, ""},
        ReadCase{"EqualsInValue", "[A]\nk=a=b\n", "A", "k", true, "a=b"},
        ReadCase{"BlanksInSectionName", "[ A ]\nk=1\n", "a", "k", true, "1"},
        ReadCase{"NoFinalLineEnd", "[A]\nk=v", "A", "k", true, "v"},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", true, "1"},
        ReadCase{"LongValueCut", "[A]\nk=" + kLong300 + "\n", "A", "k", true, std::string(254, 'v')},
        ReadCase{"BinaryJunk", std::string("PK\x03\x04\0\0[A]\x01\xff\nk=1\n", 16), "A", "k", false, ""},
        ReadCase{"JunkLineSkipped", std::string("[A]\nj\0unk=2\nk=1\n", 17), "A", "k", true, "1"},
        ReadCase{"EmptyFile", "", "A", "k", false, ""}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.label); });

// One edit: the file before it, or no file when exists is false, and the exact bytes expected
// after it. A null value asks for the key to be removed.
struct WriteCase {
  const char* label;
  bool exists;
  std::string before;
  const char* section;
  const char* key;
  const char* value;
  std::string after;
};

class WriteSettingTest : public TempFolderTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteSettingTest, KeepsEveryOtherLine) {
  const WriteCase& c = GetParam();
  // CreatesFile and EmptyFile both have an empty text before, and only this flag tells a missing
  // file from an empty one.
  if (c.exists) WriteFile("config.ini", c.before);
  WriteSetting(c.section, c.key, c.value);
  EXPECT_EQ(ReadFile("config.ini"), c.after);
}

// A replaced or added line takes the caller's spelling and ends in a bare line feed, even among
// CRLF lines, while an existing section header keeps its own spelling. A new section is set off by
// a blank line. Line breaks inside a value become blanks, so "a\nb=c\r" is stored as "a b=c " and
// cannot start a second key line.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteSettingTest,
    ::testing::Values(
        WriteCase{"CreatesFile", false, "", "VIDEO", "Mode", "800 x 600", "[VIDEO]\nMode=800 x 600\n"},
        WriteCase{"EmptyFile", true, "", "A", "k", "v", "[A]\nk=v\n"},
        WriteCase{"AddsKeyToSection", true, "[A]\nx=1\n\n[B]\ny=2\n", "a", "k", "v",
                  "[A]\nx=1\nk=v\n\n[B]\ny=2\n"},
        WriteCase{"ReplacesKeepingOthers", true, "; note\n[A]\nodd line\nK = old \n[Z]\n", "a", "k", "new",
                  "; note\n[A]\nodd line\nk=new\n[Z]\n"},
        WriteCase{"AddsSection", true, "[A]\nx=1\n", "B", "k", "v", "[A]\nx=1\n\n[B]\nk=v\n"},
        WriteCase{"NoFinalLineEnd", true, "[A]\nx=1", "A", "k", "v", "[A]\nx=1\nk=v\n"},
        WriteCase{"CrlfReplaced", true, "[A]\r\nx=1\r\ny=2\r\n", "A", "x", "2", "[A]\r\nx=2\ny=2\r\n"},
        WriteCase{"CrlfAdded", true, "[A]\r\nx=1\r\n", "A", "k", "v", "[A]\r\nx=1\r\nk=v\n"},
        WriteCase{"FirstDuplicateReplaced", true, "[A]\nk=1\nk=2\n", "A", "k", "9", "[A]\nk=9\nk=2\n"},
        WriteCase{"LineBreakInValue", true, "[A]\n", "A", "k", "a\nb=c\r", "[A]\nk=a b=c \n"},
        WriteCase{"JunkLinesKept", true, std::string("\0\x01junk\n[A]\nx=1\n", 15), "A", "k", "v",
                  std::string("\0\x01junk\n[A]\nx=1\nk=v\n", 19)},
        WriteCase{"JunkOnlyFile", true, std::string("\xFF\xFE[\0A\0]\0", 8), "A", "k", "v",
                  std::string("\xFF\xFE[\0A\0]\0\n\n[A]\nk=v\n", 18)},
        WriteCase{"ByteOrderMarkKept", true, "\xEF\xBB\xBF[A]\n", "A", "k", "v", "\xEF\xBB\xBF[A]\nk=v\n"},
        WriteCase{"NullValueRemovesKey", true, "[A]\nx=1\nk=2\n", "A", "k", nullptr, "[A]\nx=1\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.label); });

class SettingsFileTest : public TempFolderTest {};

TEST_F(SettingsFileTest, MissingFileReadsEmpty) {
  // The old content must be gone after a failed read, so a caller never takes a leftover for the
  // setting. Looking up a value must not create the file either.
  char out[kSettingSize] = "stale";
  EXPECT_FALSE(ReadSetting("VIDEO", "Mode", out));
  EXPECT_STREQ(out, "");
  EXPECT_FALSE(std::filesystem::exists("config.ini"));
}

TEST_F(SettingsFileTest, LongValueIsStoredWhole) {
  // More than the 254 characters ReadSetting returned above, so the check looks at the file
  // itself: the cut belongs to reading and not to writing.
  std::string value(600, 'q');
  ASSERT_TRUE(WriteIniValue("other.ini", "S", "K", value.c_str()));
  EXPECT_EQ(ReadFile("other.ini"), "[S]\nK=" + value + "\n");
}

TEST_F(SettingsFileTest, WritesLeaveNoTempFiles) {
  WriteSetting("A", "k", "1");
  // The second write replaces a file that already exists, the first one creates it; neither may
  // leave anything else in the folder.
  WriteSetting("A", "k", "2");
  std::vector<std::string> names = ListFolder(".", "*");
  EXPECT_EQ(names, std::vector<std::string>{"config.ini"});
}

TEST_F(SettingsFileTest, UnreadableFileIsNotOverwritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  WriteFile("config.ini", "[A]\nx=1\n");
  ::chmod("config.ini", 0);
  char out[kSettingSize];
  EXPECT_FALSE(ReadSetting("A", "x", out));
  // A file that exists but cannot be read must not be treated as a missing one. Writing a fresh
  // file with only k=v would lose x=1.
  WriteSetting("A", "k", "v");
  ::chmod("config.ini", 0644);
  EXPECT_EQ(ReadFile("config.ini"), "[A]\nx=1\n");
}

TEST_F(SettingsFileTest, FolderInPlaceOfFileIsLeftAlone) {
  std::filesystem::create_directory("config.ini");
  char out[kSettingSize];
  EXPECT_FALSE(ReadSetting("A", "x", out));
  // The write has to report the failure, and the folder must still be there afterwards.
  EXPECT_FALSE(WriteIniValue("config.ini", "A", "x", "1"));
  EXPECT_TRUE(std::filesystem::is_directory("config.ini"));
}

TEST_F(SettingsFileTest, EmptyNamesAreRefused) {
  EXPECT_FALSE(WriteIniValue("config.ini", "", "k", "v"));
  // A key of blanks alone is refused like an empty name, and a refused write does not create the
  // file.
  EXPECT_FALSE(WriteIniValue("config.ini", "A", "  ", "v"));
  EXPECT_FALSE(std::filesystem::exists("config.ini"));
}

TEST_F(SettingsFileTest, ChangedFileIsReadAgain) {
  char out[kSettingSize];
  WriteFile("config.ini", "[A]\nk=1\n");
  ASSERT_TRUE(ReadSetting("A", "k", out));
  EXPECT_STREQ(out, "1");
  // Another length.
  WriteFile("config.ini", "[A]\nk=22\n");
  ASSERT_TRUE(ReadSetting("A", "k", out));
  EXPECT_STREQ(out, "22");
  // Same length, edited in place: the modification time tells.
  WriteFile("config.ini", "[A]\nk=33\n");
  // The texts with 22 and 33 are both 9 bytes long, so the length cannot give the change away. The
  // access time is left alone and the modification time is set far ahead, to a moment in 2096, so
  // that it differs even if both writes fall into one tick of the file system's clock.
  struct timespec times[2] = {{0, UTIME_OMIT}, {4000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, "config.ini", times, 0), 0);
  ASSERT_TRUE(ReadSetting("A", "k", out));
  EXPECT_STREQ(out, "33");
  // Replaced by another writer.
  ASSERT_TRUE(WriteFileAtomic("config.ini", "[A]\nk=44\n"));
  ASSERT_TRUE(ReadSetting("A", "k", out));
  EXPECT_STREQ(out, "44");
  std::filesystem::remove("config.ini");
  // A removed file must not go on answering from its parsed copy.
  EXPECT_FALSE(ReadSetting("A", "k", out));
}

TEST_F(SettingsFileTest, SettledFileIsStillReadAgainWhenChanged) {
  char out[kSettingSize];
  WriteFile("config.ini", "[A]\nk=1\n");
  // Only a file left alone for a while is kept parsed between reads.
  ::sleep(3);
  ASSERT_TRUE(ReadSetting("A", "k", out));
  EXPECT_STREQ(out, "1");
  // Both texts are 8 bytes long, so a parsed copy kept since the read above cannot be told stale
  // by the length.
  WriteFile("config.ini", "[A]\nk=2\n");
  ASSERT_TRUE(ReadSetting("A", "k", out));
  EXPECT_STREQ(out, "2");
}

TEST_F(SettingsFileTest, AFileTooLargeForSettingsIsNeitherReadNorWrittenAndLoggedOnce) {
  // A real settings line at the front, then zeros to just past the limit (a sparse file: quick to make).
  WriteFile("config.ini", "[VIDEO]\nBrightness=0.3\n");
  // 4 MiB and one byte: 4194304 + 1 = 4194305, the number the log line must name.
  constexpr off_t kSize = (off_t{4} << 20) + 1;
  ASSERT_EQ(::truncate("config.ini", kSize), 0);
  struct stat before {};
  ASSERT_EQ(::stat("config.ini", &before), 0);
  char out[kSettingSize];
  // These three reads, the two writes and the read after them are all refused, yet they may add
  // only one line to the log.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(ReadSetting("VIDEO", "Brightness", out));
  WriteSetting("VIDEO", "Brightness", "0.800000");
  WriteSetting("SOUND", "SfxVolume", "0.750000");
  EXPECT_FALSE(ReadSetting("VIDEO", "Brightness", out));
  struct stat after {};
  ASSERT_EQ(::stat("config.ini", &after), 0);
  EXPECT_EQ(after.st_size, kSize);
  // The same inode shows that no new file was put in its place, and the unchanged modification
  // time that nothing was written into it.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  // The settings text at the front is 23 bytes: 8 for the section line and 15 for the brightness
  // line. The same count is used to cut the file back below.
  EXPECT_EQ(ReadFile("config.ini").substr(0, 23), "[VIDEO]\nBrightness=0.3\n");
  std::string log = ReadFile("app.log");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("config.ini: 4194305 bytes is too large"), std::string::npos) << log;
  // Cut back to a settings file's size, it reads again.
  ASSERT_EQ(::truncate("config.ini", 23), 0);
  ASSERT_TRUE(ReadSetting("VIDEO", "Brightness", out));
  EXPECT_STREQ(out, "0.3");
}

TEST_F(SettingsFileTest, TwoHundredThousandSectionsReadAndWriteLikeAFew) {
  // Work that grows with the square of the sections (4e10 steps here) would not finish within the test's time.
  std::string text;
  // This comes to about 3.6 million bytes, below the size refused in the test above. Many more
  // sections would run into that limit instead of testing speed.
  for (int i = 0; i < 200000; ++i) text += "[S" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
  WriteFile("config.ini", text);
  char out[kSettingSize];
  ASSERT_TRUE(ReadSetting("S199999", "k", out));
  EXPECT_STREQ(out, "199999");
  ASSERT_TRUE(ReadSetting("s100000", "K", out));
  EXPECT_STREQ(out, "100000");
  WriteSetting("S150000", "extra", "1");
  WriteSetting("VIDEO", "Brightness", "0.800000");
  ASSERT_TRUE(ReadSetting("S150000", "extra", out));
  ASSERT_TRUE(ReadSetting("VIDEO", "Brightness", out));
  std::string expected = text;
  // The added key goes to the end of its own section, which is right before the next header, and
  // the new section goes to the end of the file after a blank line.
  expected.insert(expected.find("[S150001]"), "extra=1\n");
  expected += "\n[VIDEO]\nBrightness=0.800000\n";
  // Compared inside EXPECT_TRUE so that a failure does not print two texts of several megabytes.
  EXPECT_TRUE(ReadFile("config.ini") == expected);
}

TEST_F(SettingsFileTest, ALinkedSettingsFileIsReadButNeverWrittenThrough) {
  std::filesystem::create_directory("real");
  WriteFile("real/config.ini", "[A]\nx=1\n");
  std::filesystem::create_symlink("real/config.ini", "config.ini");
  char out[kSettingSize];
  EXPECT_TRUE(ReadSetting("A", "x", out));
  EXPECT_STREQ(out, "1");
  // Reading follows the link, writing does not. The link must stay a link, its target must keep
  // its text, and no temp file may turn up in the target's folder.
  WriteSetting("A", "k", "v");
  WriteSetting("A", "k", "w");
  EXPECT_TRUE(std::filesystem::is_symlink("config.ini"));
  EXPECT_EQ(ReadFile("real/config.ini"), "[A]\nx=1\n");
  std::vector<std::string> names = ListFolder("real", "*");
  EXPECT_EQ(names, std::vector<std::string>{"config.ini"});
  // One line for a file refused again and again.
  std::string log = ReadFile("app.log");
  const std::string line = "config.ini is a symbolic link, not a regular file: it is not written over";
  size_t first = log.find(line);
  ASSERT_NE(first, std::string::npos) << log;
  // The second refused write adds no second line.
  EXPECT_EQ(log.find(line, first + 1), std::string::npos) << log;
}

// Options OK saves five values in one go: a kill at any moment leaves all old or all new ones, never a mix.
TEST_F(SettingsFileTest, ABatchOfValuesKilledAtAnyMomentLeavesAllOldOrAllNew) {
  const char* keys[] = {"Brightness", "SfxVolume", "MusicVolume", "MouseSensitivity", "Turn left"};
  // All five keys get the same value in a batch, so a file holding parts of two batches shows up
  // as two different values.
  auto batch = [&keys](const std::string& value) {
    std::vector<IniChange> changes;
    for (const char* key : keys) changes.push_back({"OPTIONS", key, value});
    return changes;
  };
  // There has to be a complete file before the first kill, since a child killed before its first
  // write would otherwise leave nothing to read.
  ASSERT_TRUE(WriteSettings(batch("0")));
  // The pause before each kill runs through 200 to 3199 microseconds: round 0 waits 200, round 1
  // 597, round 7 2979, and round 8 wraps round to 376.
  for (int kill = 0; kill < 60; ++kill) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The values alternate 2, 1, 2, 1, so neighbouring batches always differ. The loop has no
      // way out: the child must never return into the test program, and only the kill ends it.
      for (int round = 1;; ++round) WriteSettings(batch(std::to_string(round % 2 + 1)));
    }
    ::usleep(static_cast<useconds_t>(200 + (kill * 397) % 3000));  // a spread of moments in the write
    ::kill(child, SIGKILL);
    // The child is waited for before the file is read, so none of its writes can still be under
    // way.
    int status = 0;
    ::waitpid(child, &status, 0);
    // The file was written by another process; the check must see what is on the disk and not what
    // this process parsed earlier.
    DropIniCache();
    char first[kSettingSize] = "";
    ASSERT_TRUE(ReadSetting("OPTIONS", keys[0], first)) << ReadFile("config.ini");
    for (const char* key : keys) {
      char value[kSettingSize] = "";
      EXPECT_TRUE(ReadSetting("OPTIONS", key, value));
      EXPECT_STREQ(value, first) << key << " after kill " << kill << ":\n" << ReadFile("config.ini");
    }
    // Temp files left by a killed child are cleared away so that they do not pile up over the 60
    // rounds.
    RemoveStaleTempFiles("config.ini");
  }
}

TEST_F(SettingsFileTest, FilesFollowTheCurrentFolder) {
  WriteSetting("A", "k", "here");
  std::filesystem::create_directory("sub");
  std::filesystem::current_path("sub");
  char out[kSettingSize];
  // The same relative name now means another file, which does not exist. The value read or written
  // in the parent folder must not be handed out here.
  EXPECT_FALSE(ReadSetting("A", "k", out));
  std::filesystem::current_path("..");
  EXPECT_TRUE(ReadSetting("A", "k", out));
}

struct FloatCase {
  const char* text;
  float value;
};

// Text after the number is ignored and leading blanks are skipped. What does not fit a float gives
// 0 and not infinity: 1e39 fits a double but is above the largest float, about 3.4e38, and 1e999
// fits neither. The words inf and nan give 0 as well.
TEST(ParseSettingFloatTest, LeadingNumber) {
  const FloatCase cases[] = {{"0.750000", 0.75f}, {"  1.5xyz", 1.5f}, {"-2", -2.0f}, {"+3.25", 3.25f},
                             {"abc", 0.0f},       {"", 0.0f},         {"1e3", 1000.0f}, {".5", 0.5f},
                             {"inf", 0.0f},       {"nan", 0.0f},      {"1e999", 0.0f}, {"1e39", 0.0f}};
  for (const FloatCase& c : cases) EXPECT_EQ(ParseSettingFloat(c.text), c.value) << c.text;
  EXPECT_EQ(ParseSettingFloat(nullptr), 0.0f);
}

// Unlike the float reader, which falls back to 0, this one stops at the nearest end of the int
// range when the number is too large or too small.
TEST(ParseSettingIntTest, LeadingNumber) {
  const std::pair<const char*, int> cases[] = {{"37", 37},          {"  -12abc", -12},  {"+5", 5},
                                               {"x1", 0},           {"", 0},            {"3.9", 3},
                                               {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
                                               {"-2147483648", INT_MIN}};
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseSettingInt(text), value) << text;
  EXPECT_EQ(ParseSettingInt(nullptr), 0);
}

TEST(FormatSettingFloatTest, SixDecimals) {
  EXPECT_EQ(FormatSettingFloat(0.75f), "0.750000");
  EXPECT_EQ(FormatSettingFloat(-1.0f), "-1.000000");
  // 31 digits before the point, the point itself and 6 decimals make 38 characters, so the text
  // needs far more room than everyday values do.
  EXPECT_EQ(FormatSettingFloat(1e30f).size(), 38u);
  // Six decimals are enough for this value: "0.800000" reads back as exactly the same float, so
  // saving and loading do not make it drift.
  EXPECT_EQ(ParseSettingFloat(FormatSettingFloat(0.8f).c_str()), 0.8f);
}

}  // namespace
}  // namespace trevox
