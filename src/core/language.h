// language.ini texts by key, in the section named by config.ini LANGUAGE/Name.
#pragma once

#include <string>

namespace trevox {

// Sets the section used by every lookup (read once at scene initialisation).
void SetLanguageName(const char* name);
const char* LanguageName();

// The text of key, in a shared 255-byte buffer that the next lookup overwrites; "" when missing.
const char* LookupText(const char* key);
std::string LookupTextCopy(const std::string& key);

}  // namespace trevox
