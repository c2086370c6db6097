// Byte-level checks of hand-written texts: ISO-8859-1 one byte per character, never UTF-8 sequences.
#pragma once

#include <string>
#include <string_view>

namespace contentcheck {

// Offset of the first well-formed UTF-8 sequence of two to four bytes, or npos when there is none.
size_t FindUtf8MultiByte(std::string_view bytes);
// "ab\xE4" is shown as ab<E4>, so failure messages stay readable whatever the terminal's encoding.
std::string Printable(std::string_view bytes);

}  // namespace contentcheck
