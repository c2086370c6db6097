// app.log lines: fresh file, appending, the time stamp and a log that cannot be opened.
#include "core/app_log.h"

#include <regex>

#include "temp_folder.h"

namespace trevox {
namespace {

using testing::TempFolderTest;

class LogTest : public TempFolderTest {};

TEST_F(LogTest, NewFileFlagLeavesExactlyOneLine) {
  WriteFile("app.log", "old line\nanother\n");
  Log("*** Session started ***", kLogNewFile);
  EXPECT_EQ(ReadFile("app.log"), "*** Session started ***\n");
}

TEST_F(LogTest, LinesAppendInOrder) {
  Log("first", kLogNewFile);
  Log("second");
  LogString("third");
  LogFormat(0, "%s: %d", "fourth", 4);
  EXPECT_EQ(ReadFile("app.log"), "first\nsecond\nthird\nfourth: 4\n");
}

TEST_F(LogTest, MissingLogIsCreatedByAppend) {
  Log("only");
  EXPECT_EQ(ReadFile("app.log"), "only\n");
}

TEST_F(LogTest, TimeStampPrefix) {
  Log("start", kLogNewFile);
  Log("Loading model", kLogTimeStamp);
  Log("fresh", kLogNewFile | kLogTimeStamp);
  std::string text = ReadFile("app.log");
  EXPECT_TRUE(std::regex_match(text, std::regex("([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9] : fresh\n"))) << text;
  Log("Loading model", kLogTimeStamp);
  text = ReadFile("app.log");
  EXPECT_TRUE(std::regex_match(text, std::regex("(\\d\\d:\\d\\d:\\d\\d : (fresh|Loading model)\n){2}"))) << text;
}

TEST_F(LogTest, LongFormattedLineIsWhole) {
  std::string big(5000, 'z');
  LogFormat(kLogNewFile, "<%s>", big.c_str());
  EXPECT_EQ(ReadFile("app.log"), "<" + big + ">\n");
}

TEST_F(LogTest, UnopenableLogIsSilent) {
  std::filesystem::create_directory("app.log");
  Log("lost", kLogNewFile);
  Log("lost too");
  EXPECT_TRUE(std::filesystem::is_directory("app.log"));
}

}  // namespace
}  // namespace trevox
