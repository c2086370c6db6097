// The front end's records in INI files (players.ini, scores.ini): found, missing or damaged, and replaced safely.
#pragma once

#include <cstddef>

namespace trevox {

// How a stored record was found: a missing one is simply a first start, a damaged one was edited or broken.
enum class StoredRecord { Read, Missing, Damaged };
// Reads [section] key of file as a record of size bytes; logs nothing.
StoredRecord ReadStoredRecord(const char* file, const char* section, const char* key, void* bytes, size_t size);
// Writes the record; when the value it replaces was found damaged, that value is kept first under
// "<key>Damaged" in the same section, so a hand-edited file can still be mended.
bool WriteStoredRecord(const char* file, const char* section, const char* key, const void* bytes, size_t size,
                       bool keepDamaged);

}  // namespace trevox
