// Language texts: the section chosen by name, the shared result buffer and missing texts.
#include "core/language.h"

#include "temp_folder.h"

namespace trevox {
namespace {

using testing::TempFolderTest;

// Checks text lookup in language.ini by language section and key, and the log line written when
// the file is of no use. The chosen language name and the lookup buffer outlive a single test, so
// the fixture sets the name to ENGLISH both before and after each one.
class LanguageTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    SetLanguageName("ENGLISH");
    // PAUSE has blanks around its name and value to show that they are trimmed, and DEUTSCH leaves
    // it out on purpose.
    WriteFile("language.ini", "[ENGLISH]\nFPS=Frames\nPAUSE = Paused \n[DEUTSCH]\nFPS=Bilder\n");
  }
  void TearDown() override {
    SetLanguageName("ENGLISH");
    TempFolderTest::TearDown();
  }
};

TEST_F(LanguageTest, ALanguageFileThatLeavesEveryTextEmptyIsLogged) {
  struct Case {
    const char* language;
    bool fileThere;
    bool usable;
    const char* logged;  // nullptr: nothing
  };
  // The case without a file must stay last, because the loop deletes language.ini and never writes
  // it again.
  const Case cases[] = {
      {"ENGLISH", true, true, nullptr},
      {"deutsch", true, true, nullptr},
      {"KLINGON", true, false, "language.ini has no section [KLINGON]; every text of the game is empty\n"},
      {"ENGLISH", false, false, "language.ini cannot be read; every text of the game is empty\n"},
  };
  for (const Case& c : cases) {
    if (!c.fileThere) std::filesystem::remove("language.ini");
    // Clears the log so that each case sees only its own line.
    std::filesystem::remove("app.log");
    SetLanguageName(c.language);
    EXPECT_EQ(CheckLanguageFile(), c.usable) << c.language;
    EXPECT_EQ(ReadFile("app.log"), c.logged ? c.logged : "") << c.language;
  }
}

TEST_F(LanguageTest, LooksUpInTheNamedSection) {
  EXPECT_STREQ(LookupText("FPS"), "Frames");
  EXPECT_STREQ(LookupText("pause"), "Paused");
  SetLanguageName("deutsch");
  EXPECT_STREQ(LanguageName(), "deutsch");
  EXPECT_STREQ(LookupText("FPS"), "Bilder");
  // PAUSE exists only under ENGLISH; there is no fallback to another section.
  EXPECT_STREQ(LookupText("PAUSE"), "");
}

TEST_F(LanguageTest, MissingSectionKeyOrFileIsEmpty) {
  SetLanguageName("KLINGON");
  EXPECT_STREQ(LookupText("FPS"), "");
  SetLanguageName("ENGLISH");
  EXPECT_STREQ(LookupText("NoSuchKey"), "");
  EXPECT_STREQ(LookupText(nullptr), "");
  std::filesystem::remove("language.ini");
  EXPECT_STREQ(LookupText("FPS"), "");
}

TEST_F(LanguageTest, NextLookupOverwritesTheSharedBuffer) {
  const char* first = LookupText("FPS");
  // Must be taken before the second lookup, which overwrites what first points to.
  std::string copy = LookupTextCopy("FPS");
  const char* second = LookupText("PAUSE");
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "Paused");
  EXPECT_EQ(copy, "Frames");
}

TEST_F(LanguageTest, OverlongNameIsCut) {
  std::string name(400, 'N');
  SetLanguageName(name.c_str());
  // Of the 400 characters, 254 are kept.
  EXPECT_EQ(std::string(LanguageName()), std::string(254, 'N'));
}

TEST_F(LanguageTest, EditedFileIsSeen) {
  EXPECT_STREQ(LookupText("FPS"), "Frames");
  WriteFile("language.ini", "[ENGLISH]\nFPS=Frames per second\n");
  // The new text must show without setting the language again.
  EXPECT_STREQ(LookupText("FPS"), "Frames per second");
}

}  // namespace
}  // namespace trevox
