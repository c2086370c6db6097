// The folder choice: where the data is found and where settings, saves, the log and screenshots go.
#include "platform/folder_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace trevox {
namespace {

namespace fs = std::filesystem;

// A made-up machine: which folders hold the data and which may be written.
struct Machine {
  // Folder names are matched letter for letter, so a folder spelled with a closing slash or a ".."
  // part counts as one without data. Both sets start empty, which stands for a machine with no
  // data and nothing writable.
  std::set<std::string> withData, writable;
  // Builds the inputs with no data option and no XDG values; a test sets those on the returned
  // object. The two lambdas keep a pointer to this Machine, so it must outlive the inputs, while
  // names added to the sets later are still seen.
  FolderInputs Inputs() const {
    FolderInputs in;
    in.executableFolder = "/opt/game/bin";
    in.installedData = {"/opt/game/share/trevox", "/usr/local/share/trevox", "/usr/share/trevox"};
    in.home = "/home/ann";
    in.holdsData = [this](const std::string& f) { return withData.count(f) > 0; };
    in.writable = [this](const std::string& f) { return writable.count(f) > 0; };
    return in;
  }
};

// Nothing is writable here, yet the choice succeeds because the home folder offers a place for the
// user's files. In the first case both /opt/game/bin and /usr/share/trevox hold data: the
// executable's folder wins and does not count as installed. In the --data cases the folder is
// taken without asking whether it holds data, and "/srv/mod/" comes back as "/srv/mod".
TEST(ChooseFoldersTest, DataIsFoundBesideTheExecutableThenInTheInstalledFoldersAndDataOptionWins) {
  struct Case {
    const char* what;
    std::set<std::string> withData;
    std::string dataOption;
    std::string expected;
    bool installed;
  };
  const Case cases[] = {
      {"beside the executable first", {"/opt/game/bin", "/usr/share/trevox"}, "", "/opt/game/bin", false},
      {"the prefix of the executable", {"/opt/game/share/trevox", "/usr/share/trevox"}, "", "/opt/game/share/trevox",
       true},
      {"a later installed folder", {"/usr/share/trevox"}, "", "/usr/share/trevox", true},
      {"--data wins over every other", {"/opt/game/bin"}, "/srv/mod/", "/srv/mod", false},
      {"--data is taken even without the data", {}, "/srv/empty", "/srv/empty", false},
  };
  for (const Case& c : cases) {
    Machine m;
    m.withData = c.withData;
    FolderInputs in = m.Inputs();
    in.dataOption = c.dataOption;
    FolderChoice choice = ChooseFolders(in);
    ASSERT_TRUE(choice.ok) << c.what << ": " << choice.error;
    EXPECT_EQ(choice.gameFolder, c.expected) << c.what;
    EXPECT_EQ(choice.installed, c.installed) << c.what;
  }
}

// The vectors are compared with their order, which is the order of the search. "/usr/games" has
// the prefix /usr, so share/games/trevox comes before share/trevox. "/opt/x/bin/../games" is first
// reduced to /opt/x/games, which makes the prefix /opt/x and not /opt/x/bin.
TEST(DataBesideExecutableTest, ThePrefixOfBinHoldsShareTrevoxAndThePrefixOfGamesShareGamesTrevox) {
  struct Case {
    const char* executableFolder;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"/usr/local/bin", {"/usr/local/share/trevox"}},
      {"/usr/games", {"/usr/share/games/trevox", "/usr/share/trevox"}},
      {"/usr/games/", {"/usr/share/games/trevox", "/usr/share/trevox"}},
      {"/opt/x/bin/../games", {"/opt/x/share/games/trevox", "/opt/x/share/trevox"}},
      {"/home/ann/mygames", {"/home/ann/share/trevox"}},  // only a folder named games is a games layout
  };
  for (const Case& c : cases) EXPECT_EQ(DataBesideExecutable(c.executableFolder), c.expected) << c.executableFolder;
}

// Both sets of the Machine stay empty, so the search runs through its whole list and fails.
TEST(ChooseFoldersTest, NoDataAnywhereIsAnErrorNamingEveryFolderTried) {
  Machine m;
  FolderChoice choice = ChooseFolders(m.Inputs());
  EXPECT_FALSE(choice.ok);
  // These must stay equal to the executable's folder and the installed folders that
  // Machine::Inputs() fills in.
  for (const char* folder : {"/opt/game/bin", "/opt/game/share/trevox", "/usr/local/share/trevox", "/usr/share/trevox"})
    EXPECT_NE(choice.error.find(folder), std::string::npos) << choice.error;
  EXPECT_NE(choice.error.find("--data"), std::string::npos) << choice.error;
}

// A writable game folder is used as it is for settings, state and screenshots, without a "trevox"
// folder added below it.
TEST(ChooseFoldersTest, AWritableGameFolderKeepsEveryFile) {
  Machine m;
  m.withData = {"/opt/game/bin"};
  m.writable = {"/opt/game/bin"};
  FolderChoice choice = ChooseFolders(m.Inputs());
  ASSERT_TRUE(choice.ok);
  EXPECT_TRUE(choice.inGameFolder);
  EXPECT_EQ(choice.user.config, "/opt/game/bin");
  EXPECT_EQ(choice.user.state, "/opt/game/bin");
  EXPECT_EQ(choice.user.screenshots, "/opt/game/bin");
}

// Each case runs twice, once with the data beside the executable in a folder that may not be
// written, once with an installed folder that may. "/x/conf/" becomes "/x/conf/trevox" without a
// double slash. A relative value such as "conf" falls back to the home folder as an empty one
// does. With neither home nor pictures folder, screenshots go below the state folder:
// "/x/state/trevox/screenshots".
TEST(ChooseFoldersTest, ReadOnlyOrInstalledFoldersSendFilesToTheXdgFolders) {
  struct Case {
    const char* what;
    std::string config, state, pictures;  // as set in the environment
    std::string home;
    // Filled in the order config, state, screenshots. The mission folders are not given here, so
    // the fields are compared one by one below and not as a whole.
    UserFolders expected;
  };
  const Case cases[] = {
      {"the usual fallbacks", "", "", "", "/home/ann",
       {"/home/ann/.config/trevox", "/home/ann/.local/state/trevox", "/home/ann/Pictures/trevox"}},
      {"set folders", "/x/conf/", "/x/state", "/x/pics", "/home/ann",
       {"/x/conf/trevox", "/x/state/trevox", "/x/pics/trevox"}},
      {"relative values are ignored", "conf", "./state", "pics", "/home/ann",
       {"/home/ann/.config/trevox", "/home/ann/.local/state/trevox", "/home/ann/Pictures/trevox"}},
      {"no home, but set folders", "/x/conf", "/x/state", "", "",
       {"/x/conf/trevox", "/x/state/trevox", "/x/state/trevox/screenshots"}},
  };
  for (bool installed : {false, true}) {
    for (const Case& c : cases) {
      Machine m;
      // /opt/game/bin is the executable's folder in Machine::Inputs() and /usr/share/trevox the
      // last of its installed folders, so the name alone decides which kind of folder is found.
      std::string folder = installed ? "/usr/share/trevox" : "/opt/game/bin";
      m.withData = {folder};
      // An installed folder is never written, even when it could be (the game run as root).
      if (installed) m.writable = {folder};
      FolderInputs in = m.Inputs();
      in.xdgConfigHome = c.config;
      in.xdgStateHome = c.state;
      in.xdgPicturesDir = c.pictures;
      in.home = c.home;
      FolderChoice choice = ChooseFolders(in);
      ASSERT_TRUE(choice.ok) << c.what << ": " << choice.error;
      EXPECT_FALSE(choice.inGameFolder) << c.what;
      EXPECT_EQ(choice.gameFolder, folder);
      EXPECT_EQ(choice.user.config, c.expected.config) << c.what;
      EXPECT_EQ(choice.user.state, c.expected.state) << c.what;
      EXPECT_EQ(choice.user.screenshots, c.expected.screenshots) << c.what;
    }
  }
}

// The data is found, so the failure comes from the second half of the choice: without a home and
// with the XDG values left unset there is no place for settings and state.
TEST(ChooseFoldersTest, NoHomeAndNoXdgFoldersForAReadOnlyGameIsAnError) {
  Machine m;
  m.withData = {"/usr/share/trevox"};
  FolderInputs in = m.Inputs();
  in.home = "";
  FolderChoice choice = ChooseFolders(in);
  EXPECT_FALSE(choice.ok);
  EXPECT_NE(choice.error.find("HOME"), std::string::npos) << choice.error;
}

// The value must be in double quotes and, once $HOME is replaced, an absolute path; otherwise the
// result is empty. Blanks around the line and a carriage return are tolerated, and a closing slash
// is dropped. Of two assignments the last one counts, so "a" then "b" gives /home/ann/b. $HOME is
// replaced only as a whole name, which rules out "$HOMEX/p". The home folder itself means that no
// pictures folder is set.
TEST(PicturesDirTest, UserDirsFileIsReadWithoutAShell) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/home/ann/Bilder"},
      {"XDG_PICTURES_DIR=\"/data/photos/\"\n", "/data/photos"},
      {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/ann/b"},
      {"  XDG_PICTURES_DIR=\"$HOME/Pics\"  \r\n", "/home/ann/Pics"},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},                 // disabled
      {"XDG_PICTURES_DIR=\"$HOME\"\n", ""},                  // disabled
      {"XDG_PICTURES_DIR=\"$(rm -rf /)\"\n", ""},            // never run
      {"XDG_PICTURES_DIR=\"$HOME/`id`\"\n", ""},             // never run
      {"XDG_PICTURES_DIR=\"$HOMEX/p\"\n", ""},
      {"XDG_PICTURES_DIR=\"relative/p\"\n", ""},
      {"XDG_PICTURES_DIR=$HOME/unquoted\n", ""},
      {"#XDG_PICTURES_DIR=\"/commented\"\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PicturesDirFromUserDirs(c.text, "/home/ann"), c.expected) << c.text;
  // Without this rule an empty home would turn "$HOME/p" into "/p", a folder at the root of the
  // disk.
  EXPECT_EQ(PicturesDirFromUserDirs("XDG_PICTURES_DIR=\"$HOME/p\"\n", ""), "") << "no home to expand";
}

// Works on real files: "game" plays the game folder, "home" the user's. The choice is filled in by
// hand, so these tests do not depend on ChooseFolders.
class AdoptSavesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the folders of different tests apart.
    root_ = fs::path(TREVOX_TEST_TMP) / "folders" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root_);
    // Only "game" is made here. "home" must not exist yet, since one test takes its absence as
    // proof that nothing was copied.
    fs::create_directories(root_ / "game");
    choice_.ok = true;
    choice_.gameFolder = (root_ / "game").string();
    // The order is config, state, screenshots; the last stays empty because these tests make no
    // screenshots.
    choice_.user = {(root_ / "home/.config/trevox").string(), (root_ / "home/.local/state/trevox").string(), ""};
  }
  void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next call reads or copies it.
    std::ofstream(path, std::ios::binary) << text;
  }
  // A missing file reads as an empty string, so a match with a text that is not empty also proves
  // that the file exists.
  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path root_;
  FolderChoice choice_;
};

TEST_F(AdoptSavesTest, FolderLocalSavesAreCopiedOnceAndNeverOverwrittenOrRemoved) {
  Write(root_ / "game/config.ini", "[VIDEO]\nMode=800 x 600\n");
  Write(root_ / "game/players.ini", "[PLAYERS]\nData=old\n");
  Write(root_ / "game/scores.ini", "[HIGH SCORES]\nData=local\n");
  Write(root_ / "game/app.log", "an old log\n");
  // This file is there before the adoption and must win over the game folder's scores.ini.
  Write(root_ / "home/.local/state/trevox/scores.ini", "[HIGH SCORES]\nData=newer\n");

  std::vector<std::string> lines = AdoptFolderLocalSaves(choice_);
  // Three lines come back for three saves, although only config.ini and players.ini are copied and
  // scores.ini is kept.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Read(root_ / "home/.config/trevox/config.ini"), "[VIDEO]\nMode=800 x 600\n");
  EXPECT_EQ(Read(root_ / "home/.local/state/trevox/players.ini"), "[PLAYERS]\nData=old\n");
  EXPECT_EQ(Read(root_ / "home/.local/state/trevox/scores.ini"), "[HIGH SCORES]\nData=newer\n") << "kept";
  EXPECT_FALSE(fs::exists(root_ / "home/.local/state/trevox/app.log")) << "a log is no save";
  for (const char* name : {"config.ini", "players.ini", "scores.ini"}) EXPECT_TRUE(fs::exists(root_ / "game" / name));
  EXPECT_EQ(Read(root_ / "game/scores.ini"), "[HIGH SCORES]\nData=local\n");

  // The next start finds its own copies and changes nothing.
  Write(root_ / "home/.local/state/trevox/players.ini", "[PLAYERS]\nData=played\n");
  AdoptFolderLocalSaves(choice_);
  EXPECT_EQ(Read(root_ / "home/.local/state/trevox/players.ini"), "[PLAYERS]\nData=played\n");
}

// Here the game folder is also the user's folder, so there is nothing to copy and no folder to
// make.
TEST_F(AdoptSavesTest, AGameFolderThatKeepsItsFilesAdoptsNothing) {
  Write(root_ / "game/players.ini", "[PLAYERS]\nData=x\n");
  choice_.inGameFolder = true;
  EXPECT_TRUE(AdoptFolderLocalSaves(choice_).empty());
  EXPECT_FALSE(fs::exists(root_ / "home"));
}

// The standard library makes "make" itself; MakeFolders makes a, a/b and a/b/c, and the mode is
// checked on the topmost of these.
TEST(MakeFoldersTest, CreatesEveryMissingParentPrivately) {
  fs::path root = fs::path(TREVOX_TEST_TMP) / "folders" / "make";
  fs::remove_all(root);
  fs::create_directories(root);
  fs::path deep = root / "a/b/c";
  ASSERT_TRUE(MakeFolders(deep.string()));
  EXPECT_TRUE(fs::is_directory(deep));
  // The mask leaves out bits beyond the nine access bits, such as a set-group-ID bit inherited
  // from the parent. What remains must be 0700.
  EXPECT_EQ(fs::status(root / "a").permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_TRUE(MakeFolders(deep.string())) << "an existing folder is fine";
  std::ofstream(root / "file") << "x";
  // A plain file stands where a parent folder is needed, so the folder cannot be made and the call
  // reports it.
  EXPECT_FALSE(MakeFolders((root / "file/sub").string()));
}

// The data home comes first; the game folder's "Missions", with a capital M, follows only if that
// folder is writable and not installed. "/x/data/" gives "/x/data/trevox/missions", and the
// relative value falls back to .local/share in the home folder.
TEST(ChooseFoldersTest, OwnMissionsAreInTheDataHomeAndInAGameFolderThatMayBeWritten) {
  struct Case {
    const char* what;
    std::string folder;
    bool writable, installed;
    std::string dataHome;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a writable game folder", "/opt/game/bin", true, false, "",
       {"/home/ann/.local/share/trevox/missions", "/opt/game/bin/Missions"}},
      {"a read-only one", "/opt/game/bin", false, false, "/x/data/",
       {"/x/data/trevox/missions"}},
      // An installed folder is never written, even when it could be (the game run as root).
      {"an installed one", "/usr/share/trevox", true, true, "relative", {"/home/ann/.local/share/trevox/missions"}},
  };
  for (const Case& c : cases) {
    Machine m;
    m.withData = {c.folder};
    if (c.writable) m.writable = {c.folder};
    FolderInputs in = m.Inputs();
    in.home = "/home/ann";
    in.xdgDataHome = c.dataHome;
    FolderChoice choice = ChooseFolders(in);
    ASSERT_TRUE(choice.ok) << c.what << ": " << choice.error;
    EXPECT_EQ(choice.installed, c.installed) << c.what;
    EXPECT_EQ(choice.user.missions, c.expected) << c.what;
  }
}

}  // namespace
}  // namespace trevox
