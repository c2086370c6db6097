// Reading a whole file for the content checks.
#include "content_paths.h"

#include <fstream>
#include <sstream>

namespace contentcheck {

std::string ReadBytes(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  if (!ok) return {};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace contentcheck
