// language.ini texts by key, in the section named by config.ini LANGUAGE/Name.
#pragma once

#include <string>
#include <vector>

namespace trevox {

// Sets the section used by every lookup (read once at scene initialisation).
void SetLanguageName(const char* name);
// Logs once what would leave every text empty: no readable language.ini, or no section for the language.
// True when the texts can be found.
bool CheckLanguageFile();
const char* LanguageName();
// The languages language.ini holds: its section names, in file order.
std::vector<std::string> LanguageNames();
// The text of key in another language's section; "" when missing.
std::string LookupTextIn(const std::string& language, const std::string& key);

// The text of key, in a shared 255-byte buffer that the next lookup overwrites; "" when missing.
const char* LookupText(const char* key);
std::string LookupTextCopy(const std::string& key);

}  // namespace trevox
