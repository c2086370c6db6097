// INI files of the current directory, parsed once and kept until the file on disk changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trevox {

// The whole trimmed value, however long (records are thousands of digits); false when missing.
bool ReadIniRaw(std::string_view file, std::string_view section, std::string_view key, std::string* value);
// Whether the file can be read and holds a section of that name (either may be false).
struct IniSectionState {
  bool fileRead = false;
  bool sectionFound = false;
};
IniSectionState FindIniSection(std::string_view file, std::string_view section);
// The file's section names as written, in file order; empty when it cannot be read.
std::vector<std::string> IniSectionNames(std::string_view file);
// Sets (value non-null) or removes (null) one key and replaces the file atomically; false when not written.
bool WriteIniRaw(std::string_view file, std::string_view section, std::string_view key, const char* value);
// One key of a batch: set to value, or removed when it has none.
struct IniChange {
  std::string section, key;
  std::optional<std::string> value;
};
// Every change in one atomic replace of the file: it holds all of them or none. False when not written.
bool WriteIniValues(std::string_view file, const std::vector<IniChange>& changes);
// Removes the temporary files a killed save of `file` left beside it, with a log line when there were any.
void RemoveIniLeftovers(std::string_view file);
// Forgets every parsed file, for callers that rewrite files faster than the file clock ticks.
void DropIniCache();

}  // namespace trevox
