// The command line's value readers: whole-word, decimal only, nothing a shell or a script could slip in.
#include "app/option_values.h"

#include <charconv>
#include <cmath>

namespace trevox {
namespace {

// Turns one word of the command line into a number or a path, or refuses it whole. The number
// readers check the characters first and only then convert with std::from_chars, so a word that
// merely starts with a number does not pass. A reader writes to out only on success, so the
// caller's earlier value survives a refused word.
bool AllDigits(const std::string& word, size_t from, size_t to) {
  if (from >= to) return false;
  for (size_t i = from; i < to; ++i)
    if (word[i] < '0' || word[i] > '9') return false;
  return true;
}

}  // namespace

bool OptionWordPrintable(const std::string& word) {
  // Taken as unsigned char, bytes from 0x80 up, such as those of UTF-8 letters, pass; as negative
  // chars they would fall below 0x20.
  for (unsigned char c : word)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

std::string ShownOptionWord(const std::string& word) {
  std::string shown = word;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return shown;
}

bool ReadOptionCount(const std::string& word, uint64_t low, uint64_t high, uint64_t* out) {
  if (!AllDigits(word, 0, word.size())) return false;
  uint64_t value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // With digits only, the conversion itself can fail only by overflow: 18446744073709551616 is one
  // more than uint64_t holds.
  if (error != std::errc() || end != word.data() + word.size() || value < low || value > high) return false;
  *out = value;
  return true;
}

bool ReadOptionInt(const std::string& word, int low, int high, int* out) {
  uint64_t value = 0;
  // A negative low would turn into a huge uint64_t in the cast. The limit of high also makes the
  // cast back to int fit.
  if (low < 0 || high < low || !ReadOptionCount(word, static_cast<uint64_t>(low), static_cast<uint64_t>(high), &value))
    return false;
  *out = static_cast<int>(value);
  return true;
}

bool ReadOptionDecimal(const std::string& word, double low, double high, double* out) {
  // digits [. digits] [e [+-] digits], or . digits: checked by hand, since strtod also takes blanks, signs,
  // hex floats, "inf" and "nan".
  size_t i = 0, n = word.size();
  size_t intStart = i;
  while (i < n && word[i] >= '0' && word[i] <= '9') ++i;
  bool intDigits = i > intStart;
  bool fracDigits = false;
  if (i < n && word[i] == '.') {
    size_t fracStart = ++i;
    while (i < n && word[i] >= '0' && word[i] <= '9') ++i;
    fracDigits = i > fracStart;
  }
  // "5." and ".5" pass, a lone "." does not.
  if (!intDigits && !fracDigits) return false;
  if (i < n && (word[i] == 'e' || word[i] == 'E')) {
    ++i;
    if (i < n && (word[i] == '+' || word[i] == '-')) ++i;
    size_t expStart = i;
    while (i < n && word[i] >= '0' && word[i] <= '9') ++i;
    if (i == expStart) return false;
  }
  if (i != n) return false;
  double value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + n, value);
  // 1e999 is well formed but too large for a double, so it is refused here.
  if (error != std::errc() || end != word.data() + n || !std::isfinite(value) || value < low || value > high)
    return false;
  *out = value;
  return true;
}

bool ReadOptionPath(const std::string& word, std::string* out) {
  if (word.empty() || !OptionWordPrintable(word)) return false;
  *out = word;
  return true;
}

}  // namespace trevox
