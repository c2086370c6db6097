// Lower-casing, number text and the letter case of a typed key.
#include "core/text_util.h"

#include "platform/input.h"

namespace trevox {

// Converts the letter case and encoding of short texts without consulting a locale. LowerCase
// touches only the ASCII letters, and its pointer form passes null straight back. Polled key state
// feeds the pure TypedLetter, so the shift rule stands in one place. DecodeUtf8 and EncodeUtf8
// share the same limits on code points, but decoding fails on a bad one where encoding substitutes
// U+FFFD.
char* LowerCase(char* text) {
  if (!text) return text;
  for (char* c = text; *c; ++c)
    if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c + 32);
  return text;
}

std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return text;
}

std::string IntToText(int value) { return std::to_string(value); }

// Shift and Caps Lock cancel each other out: with both or neither, 81 ('Q') gives 113 ('q').
// Adding 32 suits only the codes of A to Z, so callers must check for a letter first.
int TypedLetter(int keyCode, bool shiftHeld, bool capsLockActive) {
  return shiftHeld != capsLockActive ? keyCode : keyCode + 32;
}

int TypedLetter(int keyCode) {
  const InputSource& input = Input();
  bool shift = input.KeyHeld(vk::kShift);
  bool caps = input.KeyToggled(vk::kCapital) || input.KeyHeld(vk::kCapital);
  return TypedLetter(keyCode, shift, caps);
}

// Builds the result in a local string and appends it only at the end, which is what keeps *out
// untouched on failure.
bool DecodeUtf8(std::string_view text, std::u32string* out) {
  std::u32string decoded;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    // least is the smallest code point that needs this many bytes; anything below it is an
    // overlong form.
    char32_t cp = 0, least = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, cp = lead & 0x07, least = 0x10000;
    } else {
      return false;
    }
    // i is below text.size() here, so the subtraction cannot wrap.
    if (text.size() - i <= static_cast<size_t>(extra)) return false;  // cut off inside the character
    for (int k = 1; k <= extra; ++k) {
      const unsigned char c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      // C3 A9 starts with 3, then 3 * 64 + 0x29 gives U+00E9.
      cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    decoded.push_back(cp);
    i += 1 + static_cast<size_t>(extra);
  }
  out->append(decoded);
  return true;
}

std::string EncodeUtf8(char32_t cp) {
  // Replaced before the length is chosen, so U+FFFD takes the three-byte branch.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

std::string Latin1ToUtf8(std::string_view text) {
  std::string s;
  for (char c : text) s += EncodeUtf8(static_cast<unsigned char>(c));
  return s;
}

}  // namespace trevox
