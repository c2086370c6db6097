// Record reads that tell a first start from a damaged file, and writes that keep what they replace when damaged.
#include "frontend/stored_record.h"

#include <string>

#include "core/ini_store.h"
#include "core/settings.h"

namespace trevox {

StoredRecord ReadStoredRecord(const char* file, const char* section, const char* key, void* bytes, size_t size) {
  if (ReadRecord(section, key, bytes, size, file)) return StoredRecord::Read;
  return ReadIniRaw(file, section, key, nullptr) ? StoredRecord::Damaged : StoredRecord::Missing;
}

bool WriteStoredRecord(const char* file, const char* section, const char* key, const void* bytes, size_t size,
                       bool keepDamaged) {
  if (keepDamaged) {
    std::string damaged;
    if (ReadIniRaw(file, section, key, &damaged) &&
        !WriteIniRaw(file, section, std::string(key) + "Damaged", damaged.c_str()))
      return false;
  }
  return WriteRecord(section, key, bytes, size, file);
}

}  // namespace trevox
