// Settings, records and the log go to the folders chosen for them; data files stay in the game folder.
#include <gtest/gtest.h>

#include "core/app_log.h"
#include "core/settings.h"
#include "core/temp_folder.h"
#include "platform/user_folders.h"

namespace trevox {
namespace {

// Gives settings, state and screenshots three separate folders below the temporary one, which is
// also the current directory and stands for the game folder. A file in the wrong place is thus
// seen by its relative path.
class UserFilesTest : public testing::TempFolderTest {
 protected:
  void SetUp() override {
    // Must run first: the relative paths and `folder` below depend on it.
    TempFolderTest::SetUp();
    std::filesystem::create_directories("conf");
    std::filesystem::create_directories("state");
    SetUserFolders({(folder / "conf").string(), (folder / "state").string(), (folder / "shots").string()});
  }
  void TearDown() override {
    // The folders are shared by the whole process; left set, they would send a later test's files
    // into this test's folder.
    SetUserFolders({});
    TempFolderTest::TearDown();
  }
};

TEST_F(UserFilesTest, EachWrittenFileLandsInItsFolderAndReadsBackFromThere) {
  WriteSetting("LANGUAGE", "Name", "ENGLISH");
  const unsigned char record[4] = {1, 2, 3, 4};
  ASSERT_TRUE(WriteRecord("PLAYERS", "Data", record, sizeof record, "players.ini"));
  ASSERT_TRUE(WriteRecord("HIGH SCORES", "Data", record, sizeof record, "scores.ini"));
  Log("*** Session started ***", kLogNewFile);

  EXPECT_NE(ReadFile("conf/config.ini").find("Name=ENGLISH"), std::string::npos);
  EXPECT_NE(ReadFile("state/players.ini").find("[PLAYERS]"), std::string::npos);
  EXPECT_NE(ReadFile("state/scores.ini").find("[HIGH SCORES]"), std::string::npos);
  EXPECT_EQ(ReadFile("state/app.log"), "*** Session started ***\n");
  for (const char* name : {"config.ini", "players.ini", "scores.ini", "app.log"})
    EXPECT_FALSE(std::filesystem::exists(name)) << name << " written into the game folder";

  char value[kSettingSize];
  ASSERT_TRUE(ReadSetting("LANGUAGE", "Name", value));
  EXPECT_STREQ(value, "ENGLISH");
  // Starts zeroed, so the 4 checked below can only come from the file.
  unsigned char back[4] = {};
  ASSERT_TRUE(ReadRecord("PLAYERS", "Data", back, sizeof back, "players.ini"));
  EXPECT_EQ(back[3], 4);
}

TEST_F(UserFilesTest, DataFilesAndOtherNamesStayInTheGameFolder) {
  WriteFile("language.ini", "[ENGLISH]\nFPS=Frames\n");
  char value[kSettingSize];
  ASSERT_TRUE(ReadIniValue("language.ini", "ENGLISH", "FPS", value));
  EXPECT_STREQ(value, "Frames");
  // A name that is not redirected comes back unchanged, backslash included.
  EXPECT_EQ(UserFilePath("Levels\\mission1.txt"), "Levels\\mission1.txt");
  EXPECT_EQ(UserFilePath("my.ini"), "my.ini");
  // Case is ignored for matching only; the result keeps the caller's spelling.
  EXPECT_EQ(UserFilePath("CONFIG.INI"), (folder / "conf" / "CONFIG.INI").string()) << "names match in any case";
}

TEST_F(UserFilesTest, EmptyFoldersMeanTheCurrentDirectory) {
  // Undoes the folders chosen in SetUp, so the plain file names apply again.
  SetUserFolders({});
  WriteSetting("LANGUAGE", "Name", "ENGLISH");
  EXPECT_TRUE(std::filesystem::exists("config.ini"));
  EXPECT_EQ(UserFilePath("app.log"), "app.log");
}

}  // namespace
}  // namespace trevox
