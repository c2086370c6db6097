// language.ini as shipped: every key the game looks up exists in every language, and every text can be drawn
// with the bitmap font sheets, whose cell order is the "SymbolList" text.
#include <gtest/gtest.h>

#include <set>

#include "content_paths.h"
#include "ini_text.h"
#include "required_list.h"
#include "text_bytes.h"

namespace contentcheck {
namespace {

// Checks the shipped texts against the limits of lookup and drawing. SetUp reads the file once as
// raw bytes, for the encoding check, and once parsed, for the rest, and picks the Key needs out of
// the required list. The tests then run over every section, so each language meets the same rules.
// Tests on single keys skip missing entries, because EverySectionHoldsEveryKeyTheGameLooksUp
// reports those.
constexpr size_t kMostValueBytes = 254;  // the lookup buffer holds 255 bytes with the terminator
constexpr size_t kFontCells = 256;       // 16 x 16 cells per font sheet

class LanguageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes = ReadBytes(GameDir() + "/language.ini", fileRead);
    ini = IniText::Parse(bytes);
    NeedList list = LoadNeedList(RequiredListPath());
    for (const Need& need : list.needs)
      if (need.kind == NeedKind::Key) keys.push_back(need);
    // A fatal failure in SetUp keeps the test body from running, so a missing file gives one clear
    // message instead of a failure for every key.
    ASSERT_TRUE(fileRead) << "no language.ini in " << GameDir();
    ASSERT_FALSE(keys.empty());
  }

  // A section without the entry gives an empty string, which the callers treat as a font with no
  // cells.
  std::string symbolsOf(const IniSection& section) const {
    const IniEntry* entry = IniText::findEntry(section, "SymbolList");
    return entry == nullptr ? std::string() : entry->value;
  }

  bool fileRead = false;
  std::string bytes;
  IniText ini;
  std::vector<Need> keys;
};

TEST_F(LanguageFileTest, HasEnglishAndASecondLanguage) {
  EXPECT_NE(ini.findSection("ENGLISH"), nullptr) << "the default language section is missing";
  EXPECT_GE(ini.sections().size(), 2u) << "only one language section";
  // Names are folded to lower case before the insert because section lookup ignores case:
  // [English] after [ENGLISH] would never be reached.
  std::set<std::string> names;
  for (const IniSection& s : ini.sections()) {
    std::string lower;
    for (char c : s.name) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    EXPECT_TRUE(names.insert(lower).second) << "section [" << s.name << "] appears twice; only the first is read";
  }
}

// A missing key and an empty text are told apart in the report, since an empty entry is found by
// the lookup but shows nothing.
TEST_F(LanguageFileTest, EverySectionHoldsEveryKeyTheGameLooksUp) {
  for (const IniSection& section : ini.sections()) {
    std::string report;
    for (const Need& key : keys) {
      const IniEntry* entry = IniText::findEntry(section, key.name);
      if (entry == nullptr) report += "\n  \"" + key.name + "\" (missing)";
      else if (entry->value.empty()) report += "\n  \"" + key.name + "\" (empty text)";
    }
    EXPECT_TRUE(report.empty()) << "[" << section.name << "] lacks texts:" << report;
  }
}

TEST_F(LanguageFileTest, EverySectionHasTheSameSymbolList) {
  const IniSection* english = ini.findSection("ENGLISH");
  ASSERT_NE(english, nullptr);
  std::string symbols = symbolsOf(*english);
  ASSERT_FALSE(symbols.empty());
  // A symbol's position in the text is its cell number, so the list cannot be longer than the
  // sheet has cells.
  EXPECT_LE(symbols.size(), kFontCells);
  std::set<char> seen;
  // insert returns false in second for a repeated character, which would claim two cells.
  for (char c : symbols) EXPECT_TRUE(seen.insert(c).second) << "cell of " << Printable(std::string(1, c)) << " twice";
  EXPECT_EQ(symbols.find(' '), std::string::npos) << "a blank needs no cell, and at an end it would be cut off";
  // Positions decide which glyph is drawn, so the lists must agree in order and not just in
  // content. Printable is applied to both sides so that a mismatch reads well in the log.
  for (const IniSection& section : ini.sections())
    EXPECT_EQ(Printable(symbolsOf(section)), Printable(symbols)) << "[" << section.name << "] orders its cells otherwise";
}

// Sizes are bytes after trimming; a value of 254 bytes plus its terminator just fills the 255.
TEST_F(LanguageFileTest, ValuesFitTheLookupBuffer) {
  for (const IniSection& section : ini.sections())
    for (const IniEntry& entry : section.entries)
      EXPECT_LE(entry.value.size(), kMostValueBytes) << "[" << section.name << "] " << entry.key << ", line " << entry.line;
}

// Searches the raw file, so comments, keys and section names are covered as well as values.
TEST_F(LanguageFileTest, HoldsNoUtf8Sequences) {
  size_t at = FindUtf8MultiByte(bytes);
  EXPECT_EQ(at, std::string::npos) << "UTF-8 bytes at offset " << at << ": "
                                   << Printable(bytes.substr(at == std::string::npos ? 0 : at, 12))
                                   << " (texts are ISO-8859-1, one byte per character)";
}

// Each section is checked against its own symbol list; that the lists agree is tested separately.
TEST_F(LanguageFileTest, EveryCharacterHasAFontCell) {
  for (const IniSection& section : ini.sections()) {
    std::string symbols = symbolsOf(section);
    for (const IniEntry& entry : section.entries) {
      // The list defines the cells, so checking it against itself would prove nothing.
      if (SameNameIgnoringCase(entry.key, "SymbolList")) continue;
      for (char c : entry.value)
        EXPECT_TRUE(c == ' ' || symbols.find(c) != std::string::npos)
            << "[" << section.name << "] " << entry.key << ": " << Printable(std::string(1, c)) << " has no cell";
    }
  }
}

TEST_F(LanguageFileTest, KeysDifferingOnlyInCaseShareOneText) {
  // Lookups ignore letter case and take the first entry, so spellings the game uses side by side must agree.
  for (const IniSection& section : ini.sections())
    for (size_t i = 0; i < section.entries.size(); ++i)
      for (size_t j = i + 1; j < section.entries.size(); ++j)
        if (SameNameIgnoringCase(section.entries[i].key, section.entries[j].key)) {
          // Values are compared byte for byte although the keys match loosely: "Pause=Paused" and
          // "PAUSE=paused" in one section fail.
          EXPECT_EQ(section.entries[i].value, section.entries[j].value)
              << "[" << section.name << "] lines " << section.entries[i].line << " and " << section.entries[j].line;
        }
}

TEST_F(LanguageFileTest, TextsFitWhereTheyAreShown) {
  for (const IniSection& section : ini.sections())
    for (const Need& key : keys) {
      const IniEntry* entry = IniText::findEntry(section, key.name);
      // A maxLength of 0 means that the required list sets no limit for this text.
      if (entry == nullptr || key.maxLength == 0) continue;
      // With one byte per character, the byte count is also the number of characters shown.
      EXPECT_LE(entry->value.size(), static_cast<size_t>(key.maxLength))
          << "[" << section.name << "] \"" << key.name << "\" = " << Printable(entry->value);
    }
}

TEST_F(LanguageFileTest, HighScoreHeaderLinesUpWithTheRows) {
  // The header "#  " + Player + 25 blanks + Scores is centred like the 40-character rows below it.
  for (const IniSection& section : ini.sections()) {
    const IniEntry* player = IniText::findEntry(section, "Player");
    const IniEntry* scores = IniText::findEntry(section, "Scores");
    if (player == nullptr || scores == nullptr) continue;
    // The fixed parts take 3 + 25 = 28 characters, so the two words together must have exactly 12.
    // "Player" and "Scores" fit with 6 + 6; a translation with a longer word needs a shorter
    // partner.
    EXPECT_EQ(3 + player->value.size() + 25 + scores->value.size(), 40u)
        << "[" << section.name << "] Player = " << Printable(player->value) << ", Scores = " << Printable(scores->value);
  }
}

// Accepts 0x20 to 0x7E. Bytes from 0x80 up fail whether char is signed or not: as negative values
// they miss the lower bound, otherwise the upper one.
TEST_F(LanguageFileTest, OverlayTextsArePlainAscii) {
  for (const IniSection& section : ini.sections())
    for (const Need& key : keys) {
      const IniEntry* entry = IniText::findEntry(section, key.name);
      if (entry == nullptr || !key.asciiOnly) continue;
      for (char c : entry->value)
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "[" << section.name << "] \"" << key.name << "\" = " << Printable(entry->value);
    }
}

TEST_F(LanguageFileTest, BindingNamesMakeDistinctSettingKeys) {
  for (const IniSection& section : ini.sections()) {
    // Collected anew for each section, since names have to differ within one language but may
    // recur in another.
    std::vector<std::string> names;
    for (const Need& key : keys) {
      const IniEntry* entry = IniText::findEntry(section, key.name);
      if (entry == nullptr || !key.control) continue;
      const std::string& v = entry->value;
      // These texts serve as keys in config.ini: an equals sign would end the key early, a leading
      // bracket would read as a section and a leading semicolon as a comment. The empty test comes
      // first because front() on an empty string is undefined.
      EXPECT_FALSE(v.empty() || v.find('=') != std::string::npos || v.front() == '[' || v.front() == ';')
          << "[" << section.name << "] \"" << key.name << "\" = " << Printable(v) << " cannot name a config.ini key";
      // Compared without regard to case, as keys are looked up: "Left" and "LEFT" would be one
      // setting for two bindings.
      for (const std::string& other : names)
        EXPECT_FALSE(SameNameIgnoringCase(other, v)) << "[" << section.name << "] two bindings named " << Printable(v);
      names.push_back(v);
    }
    // Holds the count at four bindings per language, which also catches a control text that was
    // skipped above as missing.
    EXPECT_EQ(names.size(), 4u) << "[" << section.name << "]";
  }
}

}  // namespace
}  // namespace contentcheck
