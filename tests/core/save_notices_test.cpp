// Failed saves: the player's line in both languages, mended by a later save, and remembered for the exit code.
#include "core/save_notices.h"

#include <filesystem>
#include <vector>

#include "core/language.h"
#include "core/settings.h"
#include "temp_folder.h"

namespace trevox {
namespace {

// These tests check what the player is told when a save fails: the sentence for each file and
// fault, how a later good save takes it back, and the flag that outlasts the mending. Two of them
// feed ReportSave by hand, and the last goes through WriteSettings on a simulated full disk.
// Notices, observer, language and disk simulation are state shared by the whole process, so the
// fixture resets them around each test.
class SaveNoticesTest : public testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    std::filesystem::copy_file(std::filesystem::path(TREVOX_SOURCE_DIR) / "data/language.ini", "language.ini");
    SetLanguageName("ENGLISH");
    ResetSaveNotices();
  }
  // The observer goes first because it holds a reference to a vector local to the test body, which
  // is already destroyed when TearDown runs.
  void TearDown() override {
    SetSaveNoticeObserver(nullptr);
    ResetSaveNotices();
    SimulateFullDisk("");
    SetLanguageName("ENGLISH");
    TempFolderTest::TearDown();
  }
};

TEST_F(SaveNoticesTest, TheLineNamesTheFileAndWhyInTheLanguageOfTheGame) {
  struct Case {
    const char* file;
    FileFault fault;
    const char* english;
    const char* german;
  };
  const Case cases[] = {
      {"players.ini", FileFault::DiskFull, "Could not save the player list: the disk is full",
       "Die Spielerliste konnte nicht gespeichert werden: der Datentr\xE4ger ist voll"},
      {"scores.ini", FileFault::NotAllowed, "Could not save the high scores: the folder may not be written",
       "Die Bestenliste konnte nicht gespeichert werden: der Ordner darf nicht beschrieben werden"},
      {"config.ini", FileFault::NotAFile,
       "Could not save the settings: something that is not a file stands in its place",
       "Die Einstellungen konnten nicht gespeichert werden: an ihrer Stelle steht etwas, das keine Datei ist"},
      {"/some/folder/players.ini", FileFault::Other, "Could not save the player list: the file cannot be written",
       "Die Spielerliste konnte nicht gespeichert werden: die Datei kann nicht geschrieben werden"},
  };
  for (const Case& c : cases) {
    ResetSaveNotices();
    ReportSave(c.file, false, c.fault);
    // The language changes after the report, so the sentence must be put together when SaveNotice
    // is called, not when the failure comes in. From the second case on, the report is even made
    // while German is still set.
    SetLanguageName("ENGLISH");
    EXPECT_EQ(SaveNotice(), c.english);
    SetLanguageName("DEUTSCH");
    EXPECT_EQ(SaveNotice(), c.german);
  }
}

TEST_F(SaveNoticesTest, ALaterSaveOfTheFileMendsTheNoticeButNotTheRun) {
  std::vector<std::string> told;
  SetSaveNoticeObserver([&told](const std::string& text) { told.push_back(text); });
  EXPECT_FALSE(AnySaveFailed());
  // A good save with no failure before it tells the observer nothing: the list at the end starts
  // with the player list's failure.
  ReportSave("config.ini", true, FileFault::None);
  ReportSave("players.ini", false, FileFault::DiskFull);
  ReportSave("players.ini", false, FileFault::DiskFull);  // the same line again is not told again
  ReportSave("scores.ini", false, FileFault::DiskFull);
  EXPECT_EQ(SaveNotice(), "Could not save the high scores: the disk is full");
  // Mending the newest failure brings back the older one that still stands, so the player list's
  // line is told a second time.
  ReportSave("scores.ini", true, FileFault::None);
  EXPECT_EQ(SaveNotice(), "Could not save the player list: the disk is full");
  ReportSave("players.ini", true, FileFault::None);
  EXPECT_EQ(SaveNotice(), "");
  EXPECT_TRUE(AnySaveFailed());
  EXPECT_EQ(told, (std::vector<std::string>{"Could not save the player list: the disk is full",
                                            "Could not save the high scores: the disk is full",
                                            "Could not save the player list: the disk is full", ""}));
}

TEST_F(SaveNoticesTest, SettingsWrittenOnAFullDiskAreReportedAndTheFileKept) {
  WriteFile("config.ini", "[VIDEO]\nBrightness=0.500000\n");
  SimulateFullDisk(".");
  // The failed batch must leave the old file whole, with neither the new brightness nor the new
  // sound section in it.
  EXPECT_FALSE(WriteSettings({{"VIDEO", "Brightness", "0.900000"}, {"SOUND", "SfxVolume", "0.100000"}}));
  EXPECT_EQ(SaveNotice(), "Could not save the settings: the disk is full");
  SimulateFullDisk("");
  EXPECT_EQ(ReadFile("config.ini"), "[VIDEO]\nBrightness=0.500000\n");
  EXPECT_TRUE(WriteSettings({{"VIDEO", "Brightness", "0.900000"}}));
  EXPECT_EQ(SaveNotice(), "");
  EXPECT_TRUE(AnySaveFailed());
}

}  // namespace
}  // namespace trevox
