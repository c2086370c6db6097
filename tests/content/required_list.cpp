// Reading required_files.txt.
#include "required_list.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ini_text.h"

namespace contentcheck {
namespace {

// Turns the list text into needs and gathers lines it cannot take as errors, so one bad line does
// not stop the rest. LoadNeedList reads the file and passes its text to ParseNeedList, which
// splits each line into kind and name and leaves quoted keys with their tags to ParseKeyNeed. That
// helper may leave a need half filled when it fails, and the caller then drops it.
bool ParseKeyNeed(std::string_view rest, Need& need) {
  if (rest.empty() || rest.front() != '"') return false;
  size_t close = rest.find('"', 1);
  if (close == std::string_view::npos || close == 1) return false;
  need.name = std::string(rest.substr(1, close - 1));
  std::istringstream tags{std::string(rest.substr(close + 1))};
  std::string tag;
  while (tags >> tag) {
    if (tag == "ascii") {
      need.asciiOnly = true;
    } else if (tag == "control") {
      need.control = true;
    } else {
      char* end = nullptr;
      long width = std::strtol(tag.c_str(), &end, 10);
      // Refuses "10px" for its rest, and 0 or "-3" for its value.
      if (*end != '\0' || width <= 0) return false;
      need.maxLength = static_cast<int>(width);
    }
  }
  return true;
}

}  // namespace

NeedList ParseNeedList(const std::string& text) {
  NeedList list;
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  while (std::getline(in, raw)) {
    ++lineNumber;
    std::string_view line = TrimBlanks(raw);
    if (line.empty() || line.front() == '#') continue;
    size_t blank = line.find(' ');
    std::string_view word = line.substr(0, blank);
    // A lone word gives an empty rest, which makes the line an error.
    std::string_view rest = blank == std::string_view::npos ? std::string_view{} : TrimBlanks(line.substr(blank));
    Need need;
    need.line = lineNumber;
    bool ok = !rest.empty();
    if (word == "texture") need.kind = NeedKind::Texture;
    else if (word == "model") need.kind = NeedKind::Model;
    else if (word == "sound") need.kind = NeedKind::Sound;
    else if (word == "file") need.kind = NeedKind::File;
    else if (word == "key") need.kind = NeedKind::Key;
    else ok = false;
    if (ok && need.kind == NeedKind::Key) ok = ParseKeyNeed(rest, need);
    else if (ok) need.name = std::string(rest);
    // Only quoted keys may contain spaces.
    if (ok && need.kind != NeedKind::Key && need.name.find(' ') != std::string::npos) ok = false;
    if (!ok) {
      list.errors.push_back("line " + std::to_string(lineNumber) + ": " + raw);
      continue;
    }
    list.needs.push_back(std::move(need));
  }
  return list;
}

NeedList LoadNeedList(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that does not open is reported as an error entry with no needs.
  if (!in) {
    NeedList list;
    list.errors.push_back("cannot open " + path);
    return list;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return ParseNeedList(bytes.str());
}

}  // namespace contentcheck
