// Small text helpers shared by every subsystem.
#pragma once

#include <string>

namespace trevox {

char* LowerCase(char* text);  // A-Z to a-z in place; every other byte kept
std::string LowerCase(std::string text);
std::string IntToText(int value);
// A letter key's character: the key code itself when exactly one of shift-held and caps-lock is active,
// otherwise its lower-case letter.
int TypedLetter(int keyCode, bool shiftHeld, bool capsLockActive);
// The same, polling Shift (held now) and Caps Lock (on or held) through the bound input source.
int TypedLetter(int keyCode);

}  // namespace trevox
