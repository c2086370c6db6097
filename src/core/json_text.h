// Text for JSON lines (level dumps, play traces): strings from the game's one-byte texts, and floats.
#pragma once

#include <string>

namespace trevox {

// A JSON string literal: quotes, backslashes and control bytes escaped; the texts are ISO-8859-1, so each byte
// above 0x7F is its own code point, written in UTF-8.
std::string JsonString(const std::string& text);

// The shortest text that reads back as the same 32-bit float.
std::string FloatText(float value);

}  // namespace trevox
