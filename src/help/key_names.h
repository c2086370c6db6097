// The names the help shows for keyboard keys and gamepad buttons, in the current language.
#pragma once

#include <string>

#include "platform/pad_keys.h"

namespace trevox {

// A virtual-key code as printed on the key ("A", "F12", "Left arrow"); an unnamed code as "Key 123".
std::string KeyName(int virtualKey);

// A pad button as labelled on the pad ("A", "Start", "D-pad left").
std::string PadButtonName(PadButton button);

// The pad buttons whose press sends, or whose hold keeps down, that key, joined with ", "; "" for none.
std::string PadButtonsFor(int virtualKey);

}  // namespace trevox
