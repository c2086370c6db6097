// Language texts: one section of language.ini, looked up by key into one shared buffer.
#include "core/language.h"

#include <cstring>

#include "core/settings.h"

namespace trevox {
namespace {

constexpr const char* kLanguageFile = "language.ini";

char languageName[kSettingSize] = "ENGLISH";
char lookupResult[kSettingSize] = "";

}  // namespace

void SetLanguageName(const char* name) {
  if (!name) name = "";
  std::strncpy(languageName, name, kSettingSize - 1);
  languageName[kSettingSize - 1] = '\0';
}

const char* LanguageName() { return languageName; }

const char* LookupText(const char* key) {
  lookupResult[0] = '\0';
  if (key) ReadIniValue(kLanguageFile, languageName, key, lookupResult);
  return lookupResult;
}

std::string LookupTextCopy(const std::string& key) { return LookupText(key.c_str()); }

}  // namespace trevox
