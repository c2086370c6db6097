// File services: game paths, folder listings by pattern, whole-file reads and atomic replacement.
#include "platform/files.h"

#include <algorithm>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "temp_folder.h"

namespace trevox {
namespace {

using testing::TempFolderTest;
using Names = std::vector<std::string>;

// Exercises the file services on real files, links and folders in a temporary folder that is also
// the working directory, so the tests can use short relative paths. Each test plants its own
// entries, calls the service, then looks at the disk again through the helpers of the fixture or a
// folder listing. Those listings double as the check for leftover temporary files, so a stray
// extra file in a test would break them. Writes are judged by return value, by reported fault and
// by what still stands at the path.
TEST(NativePathTest, BackslashesBecomeSlashes) {
  EXPECT_EQ(NativePath("Levels\\mission1.txt"), "Levels/mission1.txt");
  EXPECT_EQ(NativePath("Graphics\\Mission1\\"), "Graphics/Mission1/");
  EXPECT_EQ(NativePath("plain.ini"), "plain.ini");
}

class ListFolderTest : public TempFolderTest {
 protected:
  // The base set-up has to run first, because the relative paths below are meant to land in the
  // temporary folder.
  void SetUp() override {
    TempFolderTest::SetUp();
    std::filesystem::create_directories("Graphics/Mission1");
    // A folder whose name fits *.bmp: the expected lists leave it out, so matching by name alone
    // would fail.
    std::filesystem::create_directory("Graphics/folder.bmp");
    // Near misses are planted on purpose: d.bmp.txt holds .bmp in the middle, f.xx only begins
    // like .x, and noext has no dot at all.
    for (const char* name : {"b.BMP", "a.bmp", "c.tga", "d.bmp.txt", "noext", "e.x", "f.xx", "Z.bmp"})
      WriteFile(std::string("Graphics/") + name, "x");
    std::filesystem::create_symlink("a.bmp", "Graphics/link.bmp");
  }
};

// The vectors are compared element by element, so order counts too: names come in byte order,
// which puts Z.bmp before a.bmp.
TEST_F(ListFolderTest, PatternsMatchExtensionsWithoutCase) {
  struct Case {
    const char* folder;
    const char* pattern;
    Names expected;
  };
  // Here *.* also takes noext, which has no dot, and a missing folder gives the same empty list as
  // an empty one.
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
  // The length is given because the literal holds a zero byte; without it the string would end
  // after the first letter instead of holding six bytes.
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
  // The first read left six bytes in text, so this shows that a failed read does not leave older
  // contents behind.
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
  // The old contents are longer than the new, so writing over them without truncation would leave
  // a visible tail.
  WriteFile("scores.ini", "old contents that are longer");
  ::chmod("scores.ini", 0640);
  ASSERT_TRUE(WriteFileAtomic("scores.ini", "new"));
  EXPECT_EQ(ReadFile("scores.ini"), "new");
  struct stat info {};
  ASSERT_EQ(::stat("scores.ini", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // The listing holds the target alone, so the temporary file of the write is gone.
  EXPECT_EQ(ListFolder(".", "*"), Names{"scores.ini"});
}

TEST_F(FileAccessTest, AtomicWriteFailureLeavesTargetAlone) {
  EXPECT_FALSE(WriteFileAtomic("no/such/folder/file.ini", "x"));
  std::filesystem::create_directory("taken");
  EXPECT_FALSE(WriteFileAtomic("taken", "x"));
  EXPECT_TRUE(std::filesystem::is_directory("taken"));
  // Folders are not listed, so an empty result means that neither failed write left a file here.
  EXPECT_EQ(ListFolder(".", "*"), Names{});
}

// What stands at a path, to tell that nothing replaced it.
std::string Look(const std::string& path) {
  struct stat info {};
  // lstat describes the link itself; stat would follow it and miss a link that was replaced by a
  // file.
  if (::lstat(path.c_str(), &info) != 0) return "missing";
  if (S_ISLNK(info.st_mode)) return "link to " + std::filesystem::read_symlink(path).string();
  // The inode number tells a new file of the same type from the one that stood here before.
  return std::to_string(info.st_mode & S_IFMT) + ":" + std::to_string(info.st_ino);
}

TEST_F(FileAccessTest, WhatIsNotARegularFileIsNeitherReadNorWrittenNorWaitedOn) {
  WriteFile("real.ini", "kept");
  struct Case {
    const char* name;
    // Returns whether the obstacle could be made; lambdas without captures convert to this plain
    // function pointer.
    bool (*plant)(const char* path);
    bool readable;  // a link to a regular file is still read; it is only never written through
  };
  const Case cases[] = {
      {"fifo", [](const char* p) { return ::mkfifo(p, 0644) == 0; }, false},
      {"device", [](const char* p) { return ::mknod(p, S_IFCHR | 0666, makedev(1, 3)) == 0; }, false},
      {"folder", [](const char* p) { return std::filesystem::create_directory(p); }, false},
      {"dangling", [](const char* p) { return ::symlink("missing/file", p) == 0; }, false},
      {"devlink", [](const char* p) { return ::symlink("/dev/null", p) == 0; }, false},
      {"filelink", [](const char* p) { return ::symlink("real.ini", p) == 0; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.plant(c.name)) continue;  // device nodes need root
    // Taken before the calls and compared after them, so a refused write that still swapped the
    // entry is caught.
    const std::string before = Look(c.name);
    FileProblem problem;
    EXPECT_FALSE(CheckWritablePath(c.name, &problem));
    EXPECT_EQ(problem.fault, FileFault::NotAFile);
    EXPECT_NE(problem.text.find(std::string(c.name) + " is "), std::string::npos) << problem.text;
    EXPECT_FALSE(WriteFileAtomic(c.name, "new", &problem));
    EXPECT_EQ(problem.fault, FileFault::NotAFile);
    WholePieceFile piece;
    EXPECT_FALSE(piece.Open(c.name, true));
    EXPECT_NE(piece.Error().find("not a regular file"), std::string::npos) << piece.Error();
    std::string text;
    EXPECT_EQ(ReadWholeFile(c.name, &text, &problem), c.readable) << problem.text;
    // Contents are compared only for the readable case; otherwise both sides are empty strings.
    EXPECT_EQ(c.readable ? text : "", c.readable ? "kept" : "");
    EXPECT_EQ(Look(c.name), before);
  }
  EXPECT_EQ(ReadFile("real.ini"), "kept");
  for (const std::string& name : ListFolder(".", "*")) EXPECT_EQ(name.find(".tmp."), std::string::npos) << name;
  // A loop of links is a refused write, not a hang.
  std::filesystem::create_symlink("loop_b", "loop_a");
  std::filesystem::create_symlink("loop_a", "loop_b");
  EXPECT_FALSE(WriteFileAtomic("loop_a", "x"));
}

TEST_F(FileAccessTest, ReadsStopAtTheirLimit) {
  WriteFile("big.bin", std::string(1000, 'x'));
  std::string text;
  FileProblem problem;
  // The limit is inclusive: 1000 bytes are refused at 999 and read at 1000.
  EXPECT_FALSE(ReadWholeFile("big.bin", &text, &problem, 999));
  EXPECT_EQ(problem.fault, FileFault::TooLarge);
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(ReadWholeFile("big.bin", &text, &problem, 1000));
  EXPECT_EQ(text.size(), 1000u);
}

TEST_F(FileAccessTest, ASimulatedFullDiskFailsEveryWriteBelowItsFolderAndKeepsTheFiles) {
  std::filesystem::create_directories("full/deep");
  WriteFile("full/deep/scores.ini", "old");
  SimulateFullDisk("full");
  FileProblem problem;
  EXPECT_FALSE(WriteFileAtomic("full/deep/scores.ini", "new", &problem));
  EXPECT_EQ(problem.fault, FileFault::DiskFull);
  EXPECT_NE(problem.text.find("No space left on device"), std::string::npos) << problem.text;
  WholePieceFile log;
  // Opening still succeeds on the simulated full disk; the failure shows at the write and again at
  // the close.
  ASSERT_TRUE(log.Open("full/app.log", false));
  EXPECT_FALSE(log.Write("a line\n"));
  EXPECT_FALSE(log.Close());
  // The name begins with "full" but lies beside that folder, so a bare prefix comparison would
  // wrongly refuse it.
  EXPECT_TRUE(WriteFileAtomic("fuller.ini", "beside it, not below"));
  SimulateFullDisk("");
  EXPECT_EQ(ReadFile("full/deep/scores.ini"), "old");
  EXPECT_EQ(ReadFile("full/app.log"), "");
  EXPECT_TRUE(WriteFileAtomic("full/deep/scores.ini", "new"));
  EXPECT_EQ(ReadFile("full/deep/scores.ini"), "new");
}

TEST_F(FileAccessTest, TemporaryFilesOfKilledWritersAreRemovedAndOthersKept) {
  pid_t child = ::fork();
  // _exit ends the child at once, without running the exit handlers or flushing the buffers it
  // inherited from the test program.
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  // The child must be reaped before its number is used, since an unreaped process still holds its
  // process number.
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);  // a writer that is gone
  // The parent process is still running, so its number stands for a writer that may yet finish.
  const std::string dead = std::to_string(child), live = std::to_string(::getppid());
  const std::string self = std::to_string(::getpid());  // an earlier process of our number, gone too
  WriteFile("config.ini", "[A]\n");
  // Of these nine names three go: the two numbered ones of the dead child and the one with our own
  // number. A living writer, a suffix that is not a number, a missing counter and another file's
  // leftovers are kept.
  for (const std::string& name : Names{"config.ini.tmp." + dead + ".0", "config.ini.tmp." + dead + ".7", "config.ini.tmp." + self + ".0",
        "config.ini.tmp." + live + ".0", "config.ini.tmp.notes", "config.ini.tmp." + dead + ".x",
        "config.ini.tmp." + dead, "config.ini.bak", "players.ini.tmp." + dead + ".0"})
    WriteFile(name, "partial");
  EXPECT_EQ(RemoveStaleTempFiles("config.ini"), 3);
  Names kept{"config.ini", "config.ini.bak", "config.ini.tmp." + dead,
                                         "config.ini.tmp." + dead + ".x", "config.ini.tmp." + live + ".0",
                                         "config.ini.tmp.notes", "players.ini.tmp." + dead + ".0"};
  // Process numbers differ from run to run, so the order of the dead and live names is known only
  // after sorting.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(ListFolder(".", "*"), kept);
  EXPECT_EQ(ReadFile("config.ini"), "[A]\n");
  // Beside a linked file, the leftovers lie beside its target.
  std::filesystem::create_directory("real");
  WriteFile("real/scores.ini", "x");
  WriteFile("real/scores.ini.tmp." + dead + ".0", "partial");
  std::filesystem::create_symlink("real/scores.ini", "scores.ini");
  EXPECT_EQ(RemoveStaleTempFiles("scores.ini"), 1);
  EXPECT_EQ(ListFolder("real", "*"), Names{"scores.ini"});
  EXPECT_EQ(RemoveStaleTempFiles("missing/folder/x.ini"), 0);
}

TEST_F(FileAccessTest, IdentityChangesWithReplacement) {
  WriteFile("a.ini", "1");
  FileIdentity before, after;
  ASSERT_TRUE(GetFileIdentity("a.ini", &before));
  // Old and new contents are both one byte long, so size alone could not tell the two files apart.
  ASSERT_TRUE(WriteFileAtomic("a.ini", "2"));
  ASSERT_TRUE(GetFileIdentity("a.ini", &after));
  EXPECT_NE(before, after);
  EXPECT_FALSE(GetFileIdentity("none.ini", &after));
}

TEST_F(FileAccessTest, OnlyFilesLeftAloneForAWhileAreSettled) {
  WriteFile("fresh.ini", "1");
  FileIdentity fresh, old;
  ASSERT_TRUE(GetFileIdentity("fresh.ini", &fresh));
  EXPECT_FALSE(fresh.settled);
  // The source tree was written well before its tests were built and run.
  ASSERT_TRUE(GetFileIdentity(std::string(TREVOX_SOURCE_DIR) + "/CMakeLists.txt", &old));
  EXPECT_TRUE(old.settled);
}

TEST_F(FileAccessTest, CurrentAndChangeDirectory) {
  std::filesystem::create_directory("Sub");
  EXPECT_EQ(CurrentDirectory(), folder.string());
  ASSERT_TRUE(ChangeDirectory("Sub\\"));
  EXPECT_EQ(CurrentDirectory(), (folder / "Sub").string());
  EXPECT_FALSE(ChangeDirectory("nowhere"));
  EXPECT_FALSE(ChangeDirectory(""));
  // Steps out of Sub, so that the test ends in the folder where it began.
  ASSERT_TRUE(ChangeDirectory(".."));
}

}  // namespace
}  // namespace trevox
