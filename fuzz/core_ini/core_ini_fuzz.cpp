// Arbitrary bytes as an INI file (config.ini, language.ini, players.ini), parsed, looked up, edited and
// written back in memory: the same document code every settings read and write goes through, without the
// files, so a run costs no disk write and no fsync.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/ini_document.h"
#include "core/settings.h"

using namespace trevox;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// The first line of the input names the section and key to probe, so the fuzzer can find real ones.
void ProbeNames(std::string_view text, std::string* section, std::string* key) {
  std::string head(text.substr(0, std::min<size_t>(text.size(), 64)));
  head = head.substr(0, head.find('\n'));
  size_t split = head.find('|');
  *section = head.substr(0, split);
  *key = split == std::string::npos ? "Data" : head.substr(split + 1);
}

// What the settings reader hands on from a found value: one trimmed line.
void CheckValue(const std::string* value) {
  if (!value) return;
  Check(value->find('\n') == std::string::npos && value->find('\0') == std::string::npos);
  Check(TrimBlanks(*value).size() == value->size());
  ParseSettingFloat(value->c_str());
  ParseSettingInt(value->c_str());
  static uint8_t record[1320];
  DecodeRecord(*value, record, 4);
  DecodeRecord(*value, record, sizeof record);
}

// The names as the writer cleans them: a write to one of these must read back.
bool Writable(const std::string& section) {
  std::string_view trimmed = TrimBlanks(section);
  return !trimmed.empty() && section.find(']') == std::string::npos && section.find('\0') == std::string::npos &&
         section.find('\r') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  IniDocument doc = IniDocument::Parse(text);
  // Nothing is lost or changed by reading a file and writing it back untouched, junk lines included.
  Check(doc.Serialize() == text);

  std::string section, key;
  ProbeNames(text, &section, &key);
  const std::string* probed = doc.find(section, key);
  CheckValue(probed);
  std::string before = probed ? *probed : std::string();
  bool hadProbe = probed != nullptr;
  CheckValue(doc.find("VIDEO", "Mode"));
  CheckValue(doc.find("PLAYERS", "Data"));

  if (!Writable(section)) return 0;
  std::string clean(TrimBlanks(section));
  doc.set(clean, "FuzzKey", "fuzz value");
  IniDocument again = IniDocument::Parse(doc.Serialize());
  const std::string* written = again.find(clean, "FuzzKey");
  Check(written && *written == "fuzz value");
  // Every other value stays as it was.
  if (AsciiLower(TrimBlanks(key)) != "fuzzkey") {
    const std::string* still = again.find(section, key);
    Check((still != nullptr) == hadProbe && (!still || *still == before));
  }
  Check(again.erase(clean, "FuzzKey"));
  // What the edited document says is what the file written from it says.
  IniDocument reread = IniDocument::Parse(again.Serialize());
  const std::string* a = again.find(clean, "FuzzKey");
  const std::string* b = reread.find(clean, "FuzzKey");
  Check((a == nullptr) == (b == nullptr) && (!a || *a == *b));
  return 0;
}
