// Strict readers of command-line values, one for each kind, so every option takes a number or a path alike.
#pragma once

#include <cstdint>
#include <string>

namespace trevox {

// The whole word is the value: no blanks around it, no sign, no hex, no control characters (a value with an
// embedded line break would read as several).
bool ReadOptionCount(const std::string& word, uint64_t low, uint64_t high, uint64_t* out);  // decimal digits
bool ReadOptionInt(const std::string& word, int low, int high, int* out);                   // decimal digits
// Digits with an optional fraction and exponent ("0.02", "5", "1e-3"); nothing else, and finite.
bool ReadOptionDecimal(const std::string& word, double low, double high, double* out);
// A file or folder name: not empty and free of control characters.
bool ReadOptionPath(const std::string& word, std::string* out);
// No byte below 0x20 and no DEL: what every option value must be before it is read at all.
bool OptionWordPrintable(const std::string& word);
// The word as an error line shows it: control characters as '?', so the message stays one line.
std::string ShownOptionWord(const std::string& word);

}  // namespace trevox
