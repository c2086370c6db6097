// Arbitrary bytes as config.ini, language.ini and players.ini: every reader and a write must cope.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/ini_store.h"
#include "core/language.h"
#include "core/settings.h"

using namespace trevox;

namespace {

void Store(const char* name, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(name, "wb");
  if (!file) std::abort();
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
}

// The first line of the input names the section and key to probe, so the fuzzer can find real ones.
void ProbeNames(const uint8_t* data, size_t size, std::string* section, std::string* key) {
  std::string head(reinterpret_cast<const char*>(data), std::min<size_t>(size, 64));
  head = head.substr(0, head.find('\n'));
  size_t split = head.find('|');
  *section = head.substr(0, split);
  *key = split == std::string::npos ? "Data" : head.substr(split + 1);
}

char folder[] = "/tmp/core_ini_fuzz.XXXXXX";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!mkdtemp(folder)) std::abort();
  return 0;
}

// The readers work in the current folder; the fuzzer's own corpus and crash paths are relative to the start one.
void RunOne(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int home = open(".", O_RDONLY | O_DIRECTORY);
  if (home < 0 || chdir(folder) != 0) std::abort();
  RunOne(data, size);
  if (fchdir(home) != 0) std::abort();
  close(home);
  return 0;
}

void RunOne(const uint8_t* data, size_t size) {
  // Files are rewritten faster than their timestamps move; start from what is on disk each time.
  DropIniCache();
  unlink("app.log");  // the dropped-line notes would pile up over millions of runs
  Store("config.ini", data, size);
  Store("language.ini", data, size);
  Store("players.ini", data, size);
  std::string section, key;
  ProbeNames(data, size, &section, &key);

  char value[kSettingSize];
  ReadSetting(section.c_str(), key.c_str(), value);
  if (std::strlen(value) >= kSettingSize) std::abort();
  ReadSetting("VIDEO", "Mode", value);
  ParseSettingFloat(value);
  ParseSettingInt(value);

  SetLanguageName(section.c_str());
  const char* text = LookupText(key.c_str());
  if (std::strlen(text) >= kSettingSize) std::abort();

  static uint8_t record[1320];
  ReadRecord("PLAYERS", "Data", record, sizeof record, "players.ini");
  ReadRecord(section.c_str(), key.c_str(), record, 4, "players.ini");

  // A write must keep the file readable and the written value must read back.
  WriteSetting(section.c_str(), "FuzzKey", "fuzz value");
  if (!section.empty() && section.find_first_not_of(" \t\r\v\f") != std::string::npos &&
      section.find(']') == std::string::npos && section.find('\0') == std::string::npos &&
      section.find('\r') == std::string::npos) {
    if (!ReadSetting(section.c_str(), "FuzzKey", value) || std::strcmp(value, "fuzz value") != 0) std::abort();
  }
  WriteRecord("PLAYERS", "Data", record, 8, "players.ini");
  if (!ReadRecord("PLAYERS", "Data", record, 8, "players.ini")) std::abort();
}
