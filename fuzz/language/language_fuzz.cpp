// Arbitrary bytes as language.ini, read as the game reads it: the language check at start, then lookups of the
// texts the screens ask for, of the key the input names, and of the symbol list the bitmap font is built from.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/ini_store.h"
#include "core/language.h"
#include "core/settings.h"
#include "platform/user_folders.h"

using namespace trevox;

namespace {

std::string folder;

void RemoveFolder() {
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

void Check(bool ok) {
  if (!ok) std::abort();
}

// A text as the game holds it: within the 255-byte buffer, one line, no NUL inside.
void CheckText(const char* text) {
  size_t length = std::strlen(text);
  Check(length < kSettingSize);
  Check(std::strchr(text, '\n') == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/language_fuzz.XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  folder = pattern;
  std::atexit(RemoveFolder);
  // The log lines about the file land in the fuzzer's own folder, emptied every run.
  SetUserFolders(UserFolders{folder, folder, folder});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = folder + "/language.ini";
  // Written plainly, not through the atomic writer: only the reading is under test, and no fsync is needed.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
  ::unlink((folder + "/app.log").c_str());
  DropIniCache();  // rewritten faster than its timestamps move

  // The first line names the language and a key, "NAME|key", so the fuzzer can find real sections.
  std::string head(reinterpret_cast<const char*>(data), std::min<size_t>(size, 64));
  head = head.substr(0, head.find('\n'));
  size_t split = head.find('|');
  std::string language = head.substr(0, split), key = split == std::string::npos ? "FPS" : head.substr(split + 1);

  for (const std::string& name : {std::string("ENGLISH"), language}) {
    SetLanguageName(name.c_str());
    Check(std::strlen(LanguageName()) < kSettingSize);
    bool usable = CheckLanguageFile();
    for (const char* k : {"SymbolList", "FPS", "PAUSE", "OPTIONS", "Turn left", "stats_SPEED", key.c_str()}) {
      const char* text = LookupText(k);
      CheckText(text);
      Check(LookupTextCopy(k) == text);
      if (!usable) Check(*text == '\0');
    }
  }
  SetLanguageName("ENGLISH");
  return 0;
}
