// Parsing, lookup and line-preserving edits of INI text.
#include "core/ini_document.h"

#include <algorithm>

namespace trevox {

// Holds INI text as a list of lines, each with its own text and line break, and edits single lines
// instead of writing the text anew. Parse splits and classifies the lines, and rebuildIndex maps
// section and key names to line positions for keyLine, on which find, set and erase rest. Names
// are compared trimmed and in ASCII lower case. The index holds positions, so an edit that moves
// lines must rebuild it before the next lookup.
std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\v\f";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

IniDocument::Line IniDocument::ParseLine(std::string text, std::string end, int section) {
  Line line;
  line.section = section;
  // A NUL byte makes the whole line junk, which rebuildIndex counts; its text is still kept and
  // written back.
  if (text.find('\0') != std::string::npos) {
    line.kind = Kind::Junk;
  } else {
    std::string_view body = TrimBlanks(text);
    if (!body.empty() && body.front() == '[') {
      size_t close = body.find(']');
      if (close != std::string_view::npos) {
        line.kind = Kind::Section;
        line.name = AsciiLower(TrimBlanks(body.substr(1, close - 1)));
      }
    } else if (!body.empty() && body.front() != ';') {
      size_t equals = body.find('=');
      if (equals != std::string_view::npos) {
        std::string_view key = TrimBlanks(body.substr(0, equals));
        if (!key.empty()) {
          line.kind = Kind::Key;
          line.name = AsciiLower(key);
          line.value = std::string(TrimBlanks(body.substr(equals + 1)));
        }
      }
    }
  }
  line.text = std::move(text);
  line.end = std::move(end);
  return line;
}

IniDocument IniDocument::Parse(std::string_view text) {
  IniDocument doc;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    doc.bom = std::string(text.substr(0, 3));
    text.remove_prefix(3);
  }
  while (!text.empty()) {
    size_t newline = text.find('\n');
    std::string_view body = text.substr(0, newline);
    std::string_view end;
    if (newline == std::string_view::npos) {
      text = {};
    } else {
      text.remove_prefix(newline + 1);
      end = "\n";
      if (!body.empty() && body.back() == '\r') {
        body.remove_suffix(1);
        end = "\r\n";
      }
    }
    // The section is not known yet: -1 stands until rebuildIndex walks the lines in order.
    doc.lines.push_back(ParseLine(std::string(body), std::string(end), -1));
  }
  doc.rebuildIndex();
  return doc;
}

void IniDocument::rebuildIndex() {
  sectionLookup.clear();
  keyLookup.clear();
  junkCount = 0;
  int current = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    Line& line = lines[i];
    // A section that appears twice gets the same number both times, so its keys are found as if it
    // stood once.
    if (line.kind == Kind::Section) current = sectionIndex(line.name);
    if (line.kind == Kind::Junk) ++junkCount;
    line.section = current;
    // Keys above the first section belong to no section and are never found.
    if (line.kind == Kind::Key && current >= 0) keyLookup.emplace(KeyId(current, line.name), i);
  }
}

std::string IniDocument::KeyId(int section, std::string_view lowerKey) {
  // Without the break between them, section 1 with key 2x and section 12 with key x would both
  // give 12x.
  std::string id = std::to_string(section);
  id += '\n';  // never part of a name
  id += lowerKey;
  return id;
}

int IniDocument::sectionIndex(std::string_view lowerName) {
  return sectionLookup.try_emplace(std::string(lowerName), static_cast<int>(sectionLookup.size())).first->second;
}

int IniDocument::keyLine(std::string_view section, std::string_view key) const {
  auto index = sectionLookup.find(AsciiLower(TrimBlanks(section)));
  if (index == sectionLookup.end()) return -1;
  auto found = keyLookup.find(KeyId(index->second, AsciiLower(TrimBlanks(key))));
  return found == keyLookup.end() ? -1 : static_cast<int>(found->second);
}

const std::string* IniDocument::find(std::string_view section, std::string_view key) const {
  int at = keyLine(section, key);
  // The pointer leads into lines, so it holds only until the next set or erase.
  return at < 0 ? nullptr : &lines[at].value;
}

void IniDocument::insertLine(size_t at, Line line) {
  // Whatever ends up before a new line must end in a line break.
  if (at > 0 && lines[at - 1].end.empty()) lines[at - 1].end.assign(1, '\n');
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
  std::string text = std::string(TrimBlanks(key)) + "=" + std::string(value);
  int at = keyLine(section, key);
  if (at >= 0) {
    // Same key, same place: the index stays as it is.
    lines[at] = ParseLine(std::move(text), "\n", lines[at].section);
    return;
  }
  std::string lowerSection = AsciiLower(TrimBlanks(section));
  // After the last non-blank line of the first section of that name, so blank separators stay below.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != Kind::Section || lines[i].name != lowerSection) continue;
    // With the header at 0, a key at 1, a blank at 2 and the next header at 3, insertAt goes from
    // 1 to 2, above the blank.
    size_t insertAt = i + 1;
    for (size_t j = i + 1; j < lines.size() && lines[j].kind != Kind::Section; ++j)
      if (!TrimBlanks(lines[j].text).empty()) insertAt = j + 1;
    insertLine(insertAt, ParseLine(std::move(text), "\n", -1));
    rebuildIndex();
    return;
  }
  // A new section goes to the end with one blank line before it, unless there are no lines or the
  // last one is blank already.
  if (!lines.empty() && !TrimBlanks(lines.back().text).empty()) insertLine(lines.size(), ParseLine("", "\n", -1));
  std::string header(1, '[');
  header.append(TrimBlanks(section)).push_back(']');
  insertLine(lines.size(), ParseLine(std::move(header), "\n", -1));
  insertLine(lines.size(), ParseLine(std::move(text), "\n", -1));
  rebuildIndex();
}

bool IniDocument::erase(std::string_view section, std::string_view key) {
  int at = keyLine(section, key);
  if (at < 0) return false;
  // The lines below move up by one. After the rebuild a later duplicate of the key, if there is
  // one, is the line found.
  lines.erase(lines.begin() + at);
  rebuildIndex();
  return true;
}

// Without edits this gives back the parsed text byte for byte, even when its last line has no
// break.
std::string IniDocument::Serialize() const {
  std::string out = bom;
  for (const Line& line : lines) {
    out += line.text;
    out += line.end;
  }
  return out;
}

std::vector<std::string> IniDocument::sectionNames() const {
  std::vector<std::string> names;
  std::vector<std::string> seen;
  for (const Line& line : lines) {
    if (line.kind != Kind::Section) continue;
    if (std::find(seen.begin(), seen.end(), line.name) != seen.end()) continue;
    seen.push_back(line.name);
    // line.name is in lower case, so the spelling is cut from the text again; a line is a Section
    // only if ParseLine found its ']'.
    std::string_view body = TrimBlanks(line.text);
    names.emplace_back(TrimBlanks(body.substr(1, body.find(']') - 1)));
  }
  return names;
}

}  // namespace trevox
