// The level designer's view of a level: every object the loader makes, one JSON object per line.
#pragma once

#include <cstdio>
#include <string>

#include "core/json_text.h"  // FloatText, which callers of the dump use to read it back

namespace trevox {

// Reads level `level` of the mission file at `path` into a fresh world (no window, no theme) and prints each
// brick and robot in creation order, then a summary line; returns the process exit status, 0. A file that
// cannot be opened, is no regular file, is not text or holds no such level prints nothing on `out`, one line
// on stderr, and returns 2.
int DumpLevel(const std::string& path, int level, std::FILE* out);

}  // namespace trevox
