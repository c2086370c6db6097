// language.ini texts by key, in the section named by config.ini LANGUAGE/Name.
#pragma once

#include <string>

namespace trevox {

// Sets the section used by every lookup (read once at scene initialisation).
void SetLanguageName(const char* name);
// Logs once what would leave every text empty: no readable language.ini, or no section for the language.
// True when the texts can be found.
bool CheckLanguageFile();
const char* LanguageName();

// The text of key, in a shared 255-byte buffer that the next lookup overwrites; "" when missing.
const char* LookupText(const char* key);
std::string LookupTextCopy(const std::string& key);

}  // namespace trevox
