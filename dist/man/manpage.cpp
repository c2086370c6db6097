// Writes the manual page trevox.6: the hand-written template with its OPTIONS filled from the command line's table.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/command_line.h"

namespace {

// Text for a roff line: backslashes shown as such, a leading dot or quote kept from being read as a request.
std::string Roff(const std::string& text, bool minus) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-' && minus) {
      // In roff a bare - may print as a hyphen, while \- is a minus sign that can be copied as an
      // option.
      out += "\\-";
    } else {
      out += c;
    }
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

// Each option becomes a .TP paragraph: a tag line, then its help, where hyphens stay plain.
std::string OptionsSection() {
  std::string roff;
  for (const trevox::OptionHelp& o : trevox::OptionHelps()) {
    roff += ".TP\n";
    if (o.value.empty()) {
      roff += ".B " + Roff(o.name, true) + "\n";
    } else {
      // .BI alternates bold and italic; the quotes keep the blank before the value, so --frames
      // with N gives \-\-frames " N".
      roff += ".BI " + Roff(o.name, true) + " \" " + Roff(o.value, true) + "\"\n";
    }
    roff += Roff(o.help, false) + "\n";
  }
  if (!roff.empty()) roff.pop_back();
  return roff;
}

// Swaps only the first occurrence; false means the mark is absent and the text unchanged.
bool Replace(std::string* text, const std::string& mark, const std::string& with) {
  size_t at = text->find(mark);
  if (at == std::string::npos) return false;
  text->replace(at, mark.size(), with);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: trevox_manpage TEMPLATE OUTPUT DATE\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string page = buffer.str();
  // A failed open shows in the stream's state, an empty template only in the text.
  if (!in || page.empty()) {
    std::fprintf(stderr, "trevox_manpage: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string version = trevox::VersionText();  // "trevox 1.2.3\n"
  // Without a blank, npos + 1 wraps to 0 and the whole text is kept.
  version = version.substr(version.find(' ') + 1);
  while (!version.empty() && version.back() == '\n') version.pop_back();
  if (!Replace(&page, "@OPTIONS@", OptionsSection()) || !Replace(&page, "@VERSION@", version) ||
      !Replace(&page, "@DATE@", argv[3])) {
    std::fprintf(stderr, "trevox_manpage: %s lacks @OPTIONS@, @VERSION@ or @DATE@\n", argv[1]);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << page;
  // Closing flushes the buffer, so a late write error shows in the test below.
  out.close();
  if (!out) {
    std::fprintf(stderr, "trevox_manpage: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
