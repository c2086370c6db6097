// Private-profile parsing: "[section]" lines, "key=value" lines, ';' comments, first match wins.
#include "ini_text.h"

namespace contentcheck {

// Splits profile text into sections of entries that keep file order, and looks names up in them.
// Parse trims each line, attaches entries to the latest section header and drops what it cannot
// use without reporting it. The find functions return pointers into the parsed object, or null
// when nothing matches, so the IniText must outlive them.
std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view blanks = " \t\r";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  a = TrimBlanks(a);
  b = TrimBlanks(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

IniText IniText::Parse(std::string_view bytes) {
  IniText ini;
  // Points into sections_, whose growth may move the elements; it is therefore set again right
  // after each push_back.
  IniSection* current = nullptr;
  int lineNumber = 0;
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    std::string_view line = TrimBlanks(bytes.substr(0, end));
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    ++lineNumber;
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      // A header without its bracket is ignored, and following entries still go to the previous
      // section.
      if (close == std::string_view::npos) continue;
      ini.sections_.push_back({std::string(TrimBlanks(line.substr(1, close - 1))), {}});
      current = &ini.sections_.back();
      continue;
    }
    // The first equals sign splits the line: "a=b=c" has key "a" and value "b=c".
    size_t equals = line.find('=');
    // Entries before the first header have no section and are dropped.
    if (current == nullptr || equals == std::string_view::npos) continue;
    std::string_view key = TrimBlanks(line.substr(0, equals));
    if (key.empty()) continue;
    current->entries.push_back({std::string(key), std::string(TrimBlanks(line.substr(equals + 1))), lineNumber});
  }
  return ini;
}

const IniSection* IniText::findSection(std::string_view name) const {
  for (const IniSection& s : sections_)
    if (SameNameIgnoringCase(s.name, name)) return &s;
  return nullptr;
}

const IniEntry* IniText::findEntry(const IniSection& section, std::string_view key) {
  for (const IniEntry& e : section.entries)
    if (SameNameIgnoringCase(e.key, key)) return &e;
  return nullptr;
}

}  // namespace contentcheck
