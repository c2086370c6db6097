// An INI file held line by line: private-profile lookups, and edits that keep every untouched line as it was.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace trevox {

std::string AsciiLower(std::string_view text);
std::string_view TrimBlanks(std::string_view text);

class IniDocument {
 public:
  // Splits at "\n" (a "\r" before it belongs to the line end); a line holding a NUL byte is junk.
  static IniDocument Parse(std::string_view text);
  std::string Serialize() const;

  // The first value of key in the first sections named so; nullptr when missing.
  const std::string* find(std::string_view section, std::string_view key) const;
  // Replaces the first such line, or adds the key to the section, or adds the section at the end.
  // Lookups cost the same however many sections the file holds, and an edit one pass over its lines, so
  // settings work stays linear in the size of the file.
  void set(std::string_view section, std::string_view key, std::string_view value);
  bool hasSection(std::string_view section) const {
    return sectionLookup.count(AsciiLower(TrimBlanks(section))) > 0;
  }
  // The sections' names as written, in file order, each name once.
  std::vector<std::string> sectionNames() const;
  // Drops the first such line; false when there was none.
  bool erase(std::string_view section, std::string_view key);

  // Lines that are not text (binary junk): never read, written back as they were so nothing is lost.
  int junkLines() const { return junkCount; }

 private:
  enum class Kind { Other, Section, Key, Junk };
  struct Line {
    std::string text;  // without its line end
    std::string end;   // "\n", "\r\n", or "" for an unterminated last line
    Kind kind = Kind::Other;
    std::string name;   // lower-cased section or key name
    std::string value;  // trimmed value of a key line
    int section = -1;   // index of the section holding this line
  };

  static Line ParseLine(std::string text, std::string end, int section);
  static std::string KeyId(int section, std::string_view lowerKey);
  int sectionIndex(std::string_view lowerName);
  int keyLine(std::string_view section, std::string_view key) const;
  void rebuildIndex();
  void insertLine(size_t at, Line line);

  std::string bom;  // a UTF-8 byte-order mark in front of the first line, kept
  std::vector<Line> lines;
  // Lower-cased section name -> its index, one per distinct name; sections of one name read as one.
  std::unordered_map<std::string, int> sectionLookup;
  // KeyId (section index, lower-cased key) -> line index of the key's first occurrence.
  std::unordered_map<std::string, size_t> keyLookup;
  int junkCount = 0;
};

}  // namespace trevox
