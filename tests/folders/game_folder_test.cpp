// The built game started from another folder: data beside the executable, in an installed prefix, through --data,
// nowhere; files kept in a writable game folder, in the XDG folders otherwise, and old folder-local saves kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/run_game.h"

namespace trevox {
namespace {

namespace fs = std::filesystem;
using test::GameRun;
using test::ReadFile;

// Each test lays out a copy of the game below root_, starts it from "elsewhere" with "home" as the
// home folder, and then looks at which files appeared where. A file in "elsewhere" shows that the
// game wrote relative to the start folder.
class GameFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The "game_" in front keeps these folders apart from those of folder_search_test.cpp, which
    // lie in the same parent folder.
    root_ = fs::path(TREVOX_TEST_TMP) / "folders" /
            (std::string("game_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // On a first run root_ does not exist, and the error goes to ignored_ and not into an
    // exception.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored_);
    fs::remove_all(root_, ignored_);
    for (const char* sub : {"elsewhere", "home"}) fs::create_directories(root_ / sub);
  }
  // Tests without a "portable" folder get an error here too, which ignored_ takes up.
  void TearDown() override {
    // A read-only folder left behind would stop the next run from clearing it.
    fs::permissions(root_ / "portable", fs::perms::owner_all, fs::perm_options::add, ignored_);
  }
  // A home of its own and no other installed copy of the game to find.
  std::string Env() const {
    // The single quotes keep a path with blanks in one piece for the shell. The empty XDG values
    // override those of the person running the tests, so settings and state fall back to the home
    // folder given here.
    return "HOME='" + (root_ / "home").string() +
           "' XDG_CONFIG_HOME= XDG_STATE_HOME= XDG_PICTURES_DIR= XDG_DATA_HOME=/nonexistent "
           "XDG_DATA_DIRS=/nonexistent";
  }
  GameRun RunFromElsewhere(const std::string& exe, const std::string& args) {
    return test::RunExecutable(root_ / "elsewhere", exe, args, 120, Env());
  }
  // A prefix as `cmake --install` lays it out, with links in place of copies.
  std::string FakeInstall() {
    // The executable in bin and the data in share/trevox have the same prefix, which is the layout
    // the game's search beside its executable expects.
    fs::path prefix = root_ / "prefix";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/trevox");
    test::LinkGameData(prefix / "share/trevox");
    // A hard link has no target to follow, so the game sees itself in this prefix and not in the
    // build folder. It needs both folders on the same file system.
    fs::create_hard_link(fs::path(TREVOX_GAME_DIR) / "trevox", prefix / "bin/trevox");
    return (prefix / "bin/trevox").string();
  }
  // Also passes for a folder that does not exist.
  void ExpectNothingWrittenIn(const fs::path& folder) {
    for (const char* name : {"config.ini", "players.ini", "scores.ini", "app.log"})
      EXPECT_FALSE(fs::exists(folder / name)) << (folder / name);
  }

  fs::path root_;
  std::error_code ignored_;
};

// The frame limit ends the run by itself, so the tests need no input to close the game.
constexpr const char* kShortRun = "--headless --fixed-step 0.02 --frames 20";

TEST_F(GameFolderTest, DataBesideTheExecutableKeepsEveryFileThere) {
  fs::create_directories(root_ / "portable");
  std::string exe = test::MakePortableCopy(root_ / "portable");
  GameRun run = RunFromElsewhere(exe, kShortRun);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // rfind with position 0 looks at the very start alone: it gives 0 if the log begins with this
  // line and npos otherwise.
  EXPECT_EQ(ReadFile(root_ / "portable/app.log").rfind("*** Session started ***\n", 0), 0u);
  EXPECT_NE(ReadFile(root_ / "portable/config.ini").find("Name=ENGLISH"), std::string::npos);
  ExpectNothingWrittenIn(root_ / "elsewhere");
  EXPECT_TRUE(fs::is_empty(root_ / "home")) << "a portable copy leaves the home folder alone";
}

// Covers the whole path at once: the data is found through the prefix, the log and settings go to
// the home folder, and the old save is copied there while the original stays.
TEST_F(GameFolderTest, AnInstalledGameFindsItsDataAndKeepsItsFilesInTheXdgFolders) {
  std::string exe = FakeInstall();
  // A save left in the data folder by an older, folder-local copy.
  std::ofstream(root_ / "prefix/share/trevox/players.ini") << "[PLAYERS]\nData=0011\n";
  GameRun run = RunFromElsewhere(exe, kShortRun);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string log = ReadFile(root_ / "home/.local/state/trevox/app.log");
  EXPECT_EQ(log.rfind("*** Session started ***\n", 0), 0u) << log;
  EXPECT_NE(log.find("Game folder " + (root_ / "prefix/share/trevox").string()), std::string::npos) << log;
  EXPECT_NE(log.find("Copied "), std::string::npos) << log;
  EXPECT_NE(ReadFile(root_ / "home/.config/trevox/config.ini").find("Name=ENGLISH"), std::string::npos);
  EXPECT_EQ(ReadFile(root_ / "home/.local/state/trevox/players.ini"), "[PLAYERS]\nData=0011\n");
  EXPECT_EQ(ReadFile(root_ / "prefix/share/trevox/players.ini"), "[PLAYERS]\nData=0011\n") << "the old save stays";
  // The test put this save here itself, and the check below would take it for a file written by
  // the game.
  fs::remove(root_ / "prefix/share/trevox/players.ini");
  ExpectNothingWrittenIn(root_ / "prefix/share/trevox");
  ExpectNothingWrittenIn(root_ / "elsewhere");
  // The settings folder was made by the game, so others must have no access to it: mode 0700.
  EXPECT_EQ(fs::status(root_ / "home/.config/trevox").permissions() & fs::perms::all, fs::perms::owner_all);
}

// "--data mine" is looked up from "elsewhere". The script and the screenshot are then relative to
// the data folder: script.txt is read from "mine" and shot.png lands there, unlike in the next
// test.
TEST_F(GameFolderTest, DataOptionIsRelativeToTheStartFolderAndWinsOverTheExecutablesOwn) {
  fs::create_directories(root_ / "elsewhere/mine");
  test::MakeBareGameFolder(root_ / "elsewhere/mine");
  std::ofstream(root_ / "elsewhere/mine/script.txt") << "5 screenshot shot.png\n6 quit\n";
  GameRun run = RunFromElsewhere(std::string(TREVOX_GAME_DIR) + "/trevox",
                                 "--data mine --script script.txt --headless --fixed-step 0.02 --frames 50");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(fs::exists(root_ / "elsewhere/mine/app.log"));
  EXPECT_TRUE(fs::exists(root_ / "elsewhere/mine/shot.png"));
  ExpectNothingWrittenIn(root_ / "elsewhere");
}

// Without --data the script, the trace and the screenshot stay with the start folder even though
// the game folder is another one. No frame limit is given, so the script's quit ends the run.
TEST_F(GameFolderTest, PathsGivenWithoutDataOptionAreRelativeToTheStartFolder) {
  fs::create_directories(root_ / "portable");
  std::string exe = test::MakePortableCopy(root_ / "portable");
  std::ofstream(root_ / "elsewhere/script.txt") << "5 screenshot shot.png\n6 quit\n";
  GameRun run = RunFromElsewhere(exe, "--script script.txt --trace trace.jsonl --headless --fixed-step 0.02");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(fs::exists(root_ / "elsewhere/shot.png"));
  EXPECT_TRUE(fs::exists(root_ / "elsewhere/trace.jsonl"));
  EXPECT_FALSE(fs::exists(root_ / "portable/shot.png"));
}

TEST_F(GameFolderTest, NoDataAnywhereIsAClearMessageAndAFailure) {
  // Env() cannot turn the game away from these fixed system folders, so a machine with the game
  // installed would find data and the test is skipped there.
  for (const char* installed : {"/usr/local/share/trevox", "/usr/share/trevox"}) {
    if (fs::exists(fs::path(installed) / "language.ini")) GTEST_SKIP() << "the game is installed in " << installed;
  }
  fs::create_directories(root_ / "bare/bin");
  // The executable stands alone, without data beside it or in bare/share/trevox. The message must
  // name both places.
  fs::create_hard_link(fs::path(TREVOX_GAME_DIR) / "trevox", root_ / "bare/bin/trevox");
  GameRun run = RunFromElsewhere((root_ / "bare/bin/trevox").string(), kShortRun);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("trevox: the game's data"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find((root_ / "bare/bin").string()), std::string::npos) << run.output;
  EXPECT_NE(run.output.find((root_ / "bare/share/trevox").string()), std::string::npos) << run.output;
  ExpectNothingWrittenIn(root_ / "elsewhere");
  // A failed start must not leave a log or settings in the home folder either.
  EXPECT_TRUE(fs::is_empty(root_ / "home"));
}

TEST_F(GameFolderTest, AReadOnlyGameFolderKeepsItsSavesAndWritesToTheXdgFolders) {
  fs::create_directories(root_ / "portable");
  std::string exe = test::MakePortableCopy(root_ / "portable");
  // The old save has to be written before the folder loses its write permission, as no new file
  // can be made in it afterwards.
  std::ofstream(root_ / "portable/scores.ini") << "[HIGH SCORES]\nData=00\n";
  fs::permissions(root_ / "portable", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  GameRun run;
  if (::geteuid() == 0) {
    // Root may write any folder: the game runs as root without the capabilities that let it, so the folder's
    // modes count again. (Running it as nobody instead fails wherever the clone lies under a folder nobody may
    // enter, such as /root.)
    run = test::RunExecutable(root_ / "elsewhere", "setpriv",
                              "--bounding-set=-dac_override,-dac_read_search '" + exe + "' " + kShortRun, 120, Env());
  } else {
    run = RunFromElsewhere(exe, kShortRun);
  }
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(fs::exists(root_ / "home/.local/state/trevox/app.log"));
  // The scores were copied from the read-only folder, so the player keeps them although the game
  // now writes elsewhere.
  EXPECT_EQ(ReadFile(root_ / "home/.local/state/trevox/scores.ini"), "[HIGH SCORES]\nData=00\n");
  EXPECT_TRUE(fs::exists(root_ / "home/.config/trevox/config.ini"));
  EXPECT_FALSE(fs::exists(root_ / "portable/app.log"));
}

}  // namespace
}  // namespace trevox
