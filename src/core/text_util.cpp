// Lower-casing, number text and the letter case of a typed key.
#include "core/text_util.h"

#include "platform/input.h"

namespace trevox {

char* LowerCase(char* text) {
  if (!text) return text;
  // 32 is the distance from 'A' (65) to 'a' (97).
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

// The inequality is an exclusive or. For key code 65, shift alone gives 65 ('A'); shift together
// with caps lock gives 97 ('a').
int TypedLetter(int keyCode, bool shiftHeld, bool capsLockActive) {
  return shiftHeld != capsLockActive ? keyCode : keyCode + 32;
}

int TypedLetter(int keyCode) {
  const InputSource& input = Input();
  bool shift = input.KeyHeld(vk::kShift);
  // A Caps Lock key being held counts as active even while its toggle is off.
  bool caps = input.KeyToggled(vk::kCapital) || input.KeyHeld(vk::kCapital);
  return TypedLetter(keyCode, shift, caps);
}

}  // namespace trevox
