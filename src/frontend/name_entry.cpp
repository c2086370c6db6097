// The checks a typed character passes before it becomes part of a name.
#include "frontend/name_entry.h"

namespace trevox {

NameCharacter typeNameCharacter(std::string* name, char32_t c, size_t limit, const std::string& symbols) {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return NameCharacter::Ignored;
  if (c > 0xFF) return NameCharacter::NotStorable;
  const char byte = static_cast<char>(static_cast<unsigned char>(c));
  if (c != ' ' && symbols.find(byte) == std::string::npos) return NameCharacter::NotDrawable;
  if (name->size() >= limit) return NameCharacter::Full;
  name->push_back(byte);
  return NameCharacter::Added;
}

}  // namespace trevox
