// user-dirs.dirs of any content, and any home folder: the pictures folder read is absolute or none, never expanded
// from anything but the home folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/folder_search.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* home : {"/home/fuzz", ""}) {
    std::string found = trevox::PicturesDirFromUserDirs(text, home);
    if (!found.empty() && found[0] != '/') std::abort();
    if (found.find_first_of("`$") != std::string::npos) std::abort();
  }
  return 0;
}
