// Small text helpers shared by every subsystem.
#pragma once

#include <string>
#include <string_view>

namespace trevox {

char* LowerCase(char* text);  // A-Z to a-z in place; every other byte kept
std::string LowerCase(std::string text);
std::string IntToText(int value);
// A letter key's character: the key code itself when exactly one of shift-held and caps-lock is active,
// otherwise its lower-case letter.
int TypedLetter(int keyCode, bool shiftHeld, bool capsLockActive);
// The same, polling Shift (held now) and Caps Lock (on or held) through the bound input source.
int TypedLetter(int keyCode);
// The code points of UTF-8 text, appended to *out; false, with *out as it was, for bytes that are not
// well-formed UTF-8 (stray continuation bytes, overlong forms, surrogates, beyond U+10FFFF).
bool DecodeUtf8(std::string_view text, std::u32string* out);
// One code point as UTF-8; a value beyond U+10FFFF or a surrogate gives U+FFFD.
std::string EncodeUtf8(char32_t codePoint);
// ISO-8859-1 text (the game's own texts and names, one byte a character) as UTF-8, for logs and traces.
std::string Latin1ToUtf8(std::string_view text);

}  // namespace trevox
