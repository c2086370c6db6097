// Reading one config.ini value back as a string, for tests that check what was stored.
#pragma once

#include <string>

#include "core/settings.h"

namespace trevox::test {

inline std::string Setting(const char* section, const char* key) {
  char value[kSettingSize] = "";
  ReadSetting(section, key, value);
  return value;
}

}  // namespace trevox::test
