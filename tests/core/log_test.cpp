// app.log lines: fresh file, appending, the time stamp and a log that cannot be opened.
#include "core/app_log.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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

TEST_F(LogTest, AnUnwritableLogSaysSoOnceAndItsLinesGoToStderr) {
  // A folder in the way and a full disk alike: nothing is lost without a word.
  for (const char* blocker : {"folder", "/dev/full"}) {
    SCOPED_TRACE(blocker);
    std::filesystem::remove_all("app.log");
    if (std::string(blocker) == "folder") {
      std::filesystem::create_directory("app.log");
    } else {
      std::filesystem::create_symlink(blocker, "app.log");
    }
    // Each child is a fresh process, so the notice comes once in each.
    ::testing::internal::CaptureStderr();
    pid_t child = ::fork();
    if (child == 0) {
      Log("lost", kLogNewFile);
      Log("lost too");
      std::fflush(stderr);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("trevox: cannot write app.log ("), 0u) << err;
    EXPECT_EQ(err.find("cannot write", 10), std::string::npos) << err;
    EXPECT_NE(err.find("\nlost\nlost too\n"), std::string::npos) << err;
  }
}

TEST_F(LogTest, AFullDiskKeepsEveryLineWholeAndApart) {
  // A file size limit stands in for a disk that fills up: writes beyond it fail like ENOSPC does.
  pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    std::freopen("/dev/null", "w", stderr);
    struct rlimit limit {100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Log("*** Session started ***", kLogNewFile);
    for (int i = 0; i < 20; ++i) LogFormat(0, "line %d of a log that soon fills the disk", i);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  std::string text = ReadFile("app.log");
  // 65 bytes fit; the next line would end at 106 and is cut off again whole, and so is every later one.
  EXPECT_EQ(text, "*** Session started ***\nline 0 of a log that soon fills the disk\n");
}

}  // namespace
}  // namespace trevox
