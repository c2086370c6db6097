// Typing a player's name: characters from the keyboard's text, held to what players.ini and the font can keep.
#pragma once

#include <cstddef>
#include <string>

namespace trevox {

enum class NameCharacter {
  Added,        // appended
  Full,         // the name has its limit of characters already
  NotStorable,  // players.ini keeps one byte a character (ISO-8859-1): this one has no byte there
  NotDrawable,  // the font has no glyph for it
  Ignored,      // a control character, which nobody means to type into a name
};

// Appends c to *name, which holds ISO-8859-1 text as players.ini, the tables and the font keep names, when it
// is a blank or a character of the font's symbol list and the name has fewer than `limit` characters.
NameCharacter typeNameCharacter(std::string* name, char32_t c, size_t limit, const std::string& symbols);

}  // namespace trevox
