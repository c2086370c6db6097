// File services: game paths, folder listings by pattern, whole-file reads and atomic replacement.
#include "platform/files.h"

#include <algorithm>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "temp_folder.h"

namespace trevox {
namespace {

using testing::TempFolderTest;
using Names = std::vector<std::string>;

// Exercises the file services on real files: path conversion, folder listings, whole reads, atomic
// writes, cleaning up temporary files, file identity and the current directory. Most tests use
// relative names and count on the fixture's folder being the current directory. ListFolderTest
// fills a small tree before each test, while FileAccessTest expects to start empty, since several
// of its tests compare the complete listing to show that no temporary file stays behind.
TEST(NativePathTest, BackslashesBecomeSlashes) {
  EXPECT_EQ(NativePath("Levels\\mission1.txt"), "Levels/mission1.txt");
  EXPECT_EQ(NativePath("Graphics\\Mission1\\"), "Graphics/Mission1/");
  EXPECT_EQ(NativePath("plain.ini"), "plain.ini");
}

class ListFolderTest : public TempFolderTest {
 protected:
  void SetUp() override {
    // Must come first, because the relative paths below belong in the folder it prepares.
    TempFolderTest::SetUp();
    std::filesystem::create_directories("Graphics/Mission1");
    // A folder whose name fits *.bmp; it appears in no expected list, so listings must leave
    // folders out.
    std::filesystem::create_directory("Graphics/folder.bmp");
    // The names include near misses: d.bmp.txt has .bmp in the middle, f.xx only starts like .x,
    // and b.BMP differs in case.
    for (const char* name : {"b.BMP", "a.bmp", "c.tga", "d.bmp.txt", "noext", "e.x", "f.xx", "Z.bmp"})
      WriteFile(std::string("Graphics/") + name, "x");
    std::filesystem::create_symlink("a.bmp", "Graphics/link.bmp");
  }
};

TEST_F(ListFolderTest, PatternsMatchExtensionsWithoutCase) {
  struct Case {
    const char* folder;
    const char* pattern;
    Names expected;
  };
  // Matching ignores case but sorting does not: "Z.bmp" comes before "a.bmp" because 'Z' is 90 and
  // 'a' is 97. The pattern *.* also takes "noext", and a missing folder gives the same empty list
  // as an empty one.
  const Case cases[] = {
      {"Graphics", "*.bmp", {"Z.bmp", "a.bmp", "b.BMP", "link.bmp"}},
      {"Graphics\\", "*.BMP", {"Z.bmp", "a.bmp", "b.BMP", "link.bmp"}},
      {"Graphics/", "*.x", {"e.x"}},
      {"Graphics", "*.tga", {"c.tga"}},
      {"Graphics", "*",
       {"Z.bmp", "a.bmp", "b.BMP", "c.tga", "d.bmp.txt", "e.x", "f.xx", "link.bmp", "noext"}},
      {"Graphics", "*.*",
       {"Z.bmp", "a.bmp", "b.BMP", "c.tga", "d.bmp.txt", "e.x", "f.xx", "link.bmp", "noext"}},
      {"Graphics", "*.wav", {}},
      {"Graphics\\Mission1", "*", {}},
      {"Missing", "*", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ListFolder(c.folder, c.pattern), c.expected) << c.folder << " " << c.pattern;
}

TEST_F(ListFolderTest, AbsoluteFolderWithBackslashes) {
  std::string absolute = (folder / "Graphics").string() + "\\";
  EXPECT_EQ(ListFolder(absolute, "*.x"), Names{"e.x"});
}

class FileAccessTest : public TempFolderTest {};

TEST_F(FileAccessTest, ReadWholeFileBothForms) {
  // The explicit length keeps the zero byte; without it the string would end after "a". The \r\n
  // must come back unconverted.
  std::string bytes("a\0b\r\nc", 6);
  WriteFile("blob.bin", bytes);
  std::string text;
  ASSERT_TRUE(ReadWholeFile("blob.bin", &text));
  EXPECT_EQ(text, bytes);
  std::vector<uint8_t> raw;
  ASSERT_TRUE(ReadWholeFile("blob.bin", &raw));
  EXPECT_EQ(raw.size(), 6u);
  EXPECT_EQ(raw[1], 0);
  EXPECT_FALSE(ReadWholeFile("missing.bin", &text));
  std::filesystem::create_directory("dir");
  EXPECT_FALSE(ReadWholeFile("dir", &text));
  // The first read put six bytes here, so the failed reads must have cleared them.
  EXPECT_TRUE(text.empty());
}

TEST_F(FileAccessTest, FileExistsOnlyForRegularFiles) {
  WriteFile("there.txt", "");
  std::filesystem::create_directory("dir");
  EXPECT_TRUE(FileExists("there.txt"));
  EXPECT_FALSE(FileExists("dir"));
  EXPECT_FALSE(FileExists("gone.txt"));
}

TEST_F(FileAccessTest, AtomicWriteReplacesAndKeepsMode) {
  // Longer than the new text, so a write over the old bytes without truncation would leave a
  // visible tail.
  WriteFile("scores.ini", "old contents that are longer");
  ::chmod("scores.ini", 0640);
  ASSERT_TRUE(WriteFileAtomic("scores.ini", "new"));
  EXPECT_EQ(ReadFile("scores.ini"), "new");
  struct stat info {};
  ASSERT_EQ(::stat("scores.ini", &info), 0);
  // The new contents must carry the mode set above rather than the default for a new file.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(ListFolder(".", "*"), Names{"scores.ini"});
}

TEST_F(FileAccessTest, AtomicWriteFailureLeavesTargetAlone) {
  EXPECT_FALSE(WriteFileAtomic("no/such/folder/file.ini", "x"));
  std::filesystem::create_directory("taken");
  // A folder holds the target name, so the write must fail and the folder must survive.
  EXPECT_FALSE(WriteFileAtomic("taken", "x"));
  EXPECT_TRUE(std::filesystem::is_directory("taken"));
  // Empty although "taken" exists, since folders are not listed; a leftover temporary file would
  // show.
  EXPECT_EQ(ListFolder(".", "*"), Names{});
}

TEST_F(FileAccessTest, AtomicWriteThroughALinkReplacesWhatItPointsTo) {
  std::filesystem::create_directories("store/deep");
  WriteFile("store/deep/scores.ini", "old");
  ::chmod("store/deep/scores.ini", 0600);
  std::filesystem::create_symlink("deep/scores.ini", "store/hop.ini");  // relative to the link's own folder
  std::filesystem::create_symlink("store/hop.ini", "scores.ini");      // a chain of two
  // The path runs from scores.ini to store/hop.ini and on to store/deep/scores.ini. Both links
  // must remain links, and the file at the end takes the new text and keeps its mode.
  ASSERT_TRUE(WriteFileAtomic("scores.ini", "new"));
  EXPECT_TRUE(std::filesystem::is_symlink("scores.ini"));
  EXPECT_TRUE(std::filesystem::is_symlink("store/hop.ini"));
  EXPECT_EQ(ReadFile("store/deep/scores.ini"), "new");
  struct stat info {};
  ASSERT_EQ(::stat("store/deep/scores.ini", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(ListFolder("store/deep", "*"), Names{"scores.ini"});
  // A link to a file not made yet creates that file.
  std::filesystem::create_symlink("store/later.ini", "later.ini");
  ASSERT_TRUE(WriteFileAtomic("later.ini", "made"));
  EXPECT_TRUE(std::filesystem::is_symlink("later.ini"));
  EXPECT_EQ(ReadFile("store/later.ini"), "made");
  // A loop of links is a failed write, not a hang.
  std::filesystem::create_symlink("loop_b", "loop_a");
  std::filesystem::create_symlink("loop_a", "loop_b");
  EXPECT_FALSE(WriteFileAtomic("loop_a", "x"));
}

TEST_F(FileAccessTest, TemporaryFilesOfKilledWritersAreRemovedAndOthersKept) {
  // The child ends at once and is waited for, which gives the number of a process that no longer
  // runs. It uses _exit so that it does not run the test program's own cleanup.
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);  // a writer that is gone
  // The parent of the test process serves as a different process that is still alive.
  const std::string dead = std::to_string(child), live = std::to_string(::getppid());
  const std::string self = std::to_string(::getpid());  // an earlier process of our number, gone too
  WriteFile("config.ini", "[A]\n");
  // Only the first three should go: two of the dead process and one with our own number. The rest
  // have a live owner, no process number, a counter that is missing or not a number, or belong to
  // another file.
  for (const std::string& name : Names{"config.ini.tmp." + dead + ".0", "config.ini.tmp." + dead + ".7", "config.ini.tmp." + self + ".0",
        "config.ini.tmp." + live + ".0", "config.ini.tmp.notes", "config.ini.tmp." + dead + ".x",
        "config.ini.tmp." + dead, "config.ini.bak", "players.ini.tmp." + dead + ".0"})
    WriteFile(name, "partial");
  EXPECT_EQ(RemoveStaleTempFiles("config.ini"), 3);
  Names kept{"config.ini", "config.ini.bak", "config.ini.tmp." + dead,
                                         "config.ini.tmp." + dead + ".x", "config.ini.tmp." + live + ".0",
                                         "config.ini.tmp.notes", "players.ini.tmp." + dead + ".0"};
  // Process numbers differ from run to run, so the expected order has to be worked out here to
  // match the sorted listing.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(ListFolder(".", "*"), kept);
  EXPECT_EQ(ReadFile("config.ini"), "[A]\n");
  // Beside a linked file, the leftovers lie beside its target.
  std::filesystem::create_directory("real");
  WriteFile("real/scores.ini", "x");
  WriteFile("real/scores.ini.tmp." + dead + ".0", "partial");
  std::filesystem::create_symlink("real/scores.ini", "scores.ini");
  // Asked for by the link's name, yet the one file removed lies in real, beside the target.
  EXPECT_EQ(RemoveStaleTempFiles("scores.ini"), 1);
  EXPECT_EQ(ListFolder("real", "*"), Names{"scores.ini"});
  EXPECT_EQ(RemoveStaleTempFiles("missing/folder/x.ini"), 0);
}

TEST_F(FileAccessTest, IdentityChangesWithReplacement) {
  WriteFile("a.ini", "1");
  FileIdentity before, after;
  ASSERT_TRUE(GetFileIdentity("a.ini", &before));
  ASSERT_TRUE(WriteFileAtomic("a.ini", "2"));
  ASSERT_TRUE(GetFileIdentity("a.ini", &after));
  // Both contents are one byte long, so size alone could not tell the two files apart.
  EXPECT_NE(before, after);
  EXPECT_FALSE(GetFileIdentity("none.ini", &after));
}

TEST_F(FileAccessTest, OnlyFilesLeftAloneForAWhileAreSettled) {
  WriteFile("fresh.ini", "1");
  FileIdentity fresh, old;
  ASSERT_TRUE(GetFileIdentity("fresh.ini", &fresh));
  // A file written a moment ago may still change, so it must not count as settled.
  EXPECT_FALSE(fresh.settled);
  // The source tree was written well before its tests were built and run.
  ASSERT_TRUE(GetFileIdentity(std::string(TREVOX_SOURCE_DIR) + "/CMakeLists.txt", &old));
  EXPECT_TRUE(old.settled);
}

TEST_F(FileAccessTest, CurrentAndChangeDirectory) {
  std::filesystem::create_directory("Sub");
  EXPECT_EQ(CurrentDirectory(), folder.string());
  // The trailing backslash must be accepted as a separator here too.
  ASSERT_TRUE(ChangeDirectory("Sub\\"));
  EXPECT_EQ(CurrentDirectory(), (folder / "Sub").string());
  EXPECT_FALSE(ChangeDirectory("nowhere"));
  EXPECT_FALSE(ChangeDirectory(""));
  // Steps out of Sub again, back to the folder the test began in.
  ASSERT_TRUE(ChangeDirectory(".."));
}

}  // namespace
}  // namespace trevox
