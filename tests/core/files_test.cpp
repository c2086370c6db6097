// File services: game paths, folder listings by pattern, whole-file reads and atomic replacement.
#include "platform/files.h"

#include <sys/stat.h>

#include "temp_folder.h"

namespace trevox {
namespace {

using testing::TempFolderTest;
using Names = std::vector<std::string>;

TEST(NativePathTest, BackslashesBecomeSlashes) {
  EXPECT_EQ(NativePath("Levels\\mission1.txt"), "Levels/mission1.txt");
  EXPECT_EQ(NativePath("Graphics\\Mission1\\"), "Graphics/Mission1/");
  EXPECT_EQ(NativePath("plain.ini"), "plain.ini");
}

class ListFolderTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    std::filesystem::create_directories("Graphics/Mission1");
    std::filesystem::create_directory("Graphics/folder.bmp");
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
  WriteFile("scores.ini", "old contents that are longer");
  ::chmod("scores.ini", 0640);
  ASSERT_TRUE(WriteFileAtomic("scores.ini", "new"));
  EXPECT_EQ(ReadFile("scores.ini"), "new");
  struct stat info {};
  ASSERT_EQ(::stat("scores.ini", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(ListFolder(".", "*"), Names{"scores.ini"});
}

TEST_F(FileAccessTest, AtomicWriteFailureLeavesTargetAlone) {
  EXPECT_FALSE(WriteFileAtomic("no/such/folder/file.ini", "x"));
  std::filesystem::create_directory("taken");
  EXPECT_FALSE(WriteFileAtomic("taken", "x"));
  EXPECT_TRUE(std::filesystem::is_directory("taken"));
  EXPECT_EQ(ListFolder(".", "*"), Names{});
}

TEST_F(FileAccessTest, IdentityChangesWithReplacement) {
  WriteFile("a.ini", "1");
  FileIdentity before, after;
  ASSERT_TRUE(GetFileIdentity("a.ini", &before));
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
  ASSERT_TRUE(ChangeDirectory(".."));
}

}  // namespace
}  // namespace trevox
