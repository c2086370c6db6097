// Language texts: one section of language.ini, looked up by key into one shared buffer.
#include "core/language.h"

#include <cstring>

#include "core/app_log.h"
#include "core/ini_store.h"
#include "core/settings.h"

namespace trevox {
namespace {

// Finds the game's texts in one section of language.ini, the one SetLanguageName picked. Lookups
// go through ReadIniValue, so a missing key gives an empty text. LookupText answers from one
// shared buffer and LookupTextCopy copies that answer out at once.
constexpr const char* kLanguageFile = "language.ini";

char languageName[kSettingSize] = "ENGLISH";
char lookupResult[kSettingSize] = "";

}  // namespace

void SetLanguageName(const char* name) {
  if (!name) name = "";
  // strncpy adds no terminator when name has kSettingSize - 1 bytes or more, so the last byte is
  // set by hand.
  std::strncpy(languageName, name, kSettingSize - 1);
  languageName[kSettingSize - 1] = '\0';
}

const char* LanguageName() { return languageName; }

bool CheckLanguageFile() {
  IniSectionState state = FindIniSection(kLanguageFile, languageName);
  if (!state.fileRead) {
    LogFormat(0, "%s cannot be read; every text of the game is empty", kLanguageFile);
    return false;
  }
  if (!state.sectionFound) {
    LogFormat(0, "%s has no section [%s]; every text of the game is empty", kLanguageFile, languageName);
    return false;
  }
  return true;
}

const char* LookupText(const char* key) {
  // Emptied first, so a null key gives "" and not the text of the lookup before.
  lookupResult[0] = '\0';
  if (key) ReadIniValue(kLanguageFile, languageName, key, lookupResult);
  return lookupResult;
}

std::string LookupTextCopy(const std::string& key) { return LookupText(key.c_str()); }

std::vector<std::string> LanguageNames() { return IniSectionNames(kLanguageFile); }

std::string LookupTextIn(const std::string& language, const std::string& key) {
  // A buffer of its own keeps a pointer from LookupText valid across this call.
  char text[kSettingSize] = "";
  ReadIniValue(kLanguageFile, language.c_str(), key.c_str(), text);
  return text;
}

}  // namespace trevox
