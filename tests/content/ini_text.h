// A small private-profile reader for checking language.ini byte for byte, independent of the game's own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace contentcheck {

struct IniEntry {
  std::string key;    // as written, blanks around it removed
  std::string value;  // as written, blanks around it removed
  int line = 0;       // 1-based line in the file
};

struct IniSection {
  std::string name;
  std::vector<IniEntry> entries;  // file order; lookups take the first match
};

class IniText {
 public:
  static IniText Parse(std::string_view bytes);

  const std::vector<IniSection>& sections() const { return sections_; }
  // Section and key names match without regard to ASCII letter case; blanks around the key are ignored.
  const IniSection* findSection(std::string_view name) const;
  static const IniEntry* findEntry(const IniSection& section, std::string_view key);

 private:
  std::vector<IniSection> sections_;
};

bool SameNameIgnoringCase(std::string_view a, std::string_view b);
std::string_view TrimBlanks(std::string_view text);

}  // namespace contentcheck
