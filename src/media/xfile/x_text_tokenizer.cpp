// Tokenizer of the text encoding: words, numbers, quoted strings, GUIDs in angle brackets, punctuation.
#include <charconv>
#include <string_view>

#include "media/xfile/x_tokenizer.h"

namespace trevox {
namespace {

enum CharClass : uint8_t { kWord = 0, kSpace = 1, kPunctuation = 2 };

// One table lookup per byte: the tokenizer spends most of its time classifying characters.
struct CharTable {
  CharClass of[256] = {};
  CharTable() {
    for (unsigned char c : std::string_view(" \t\r\n\f\v", 6)) of[c] = kSpace;
    of[0] = kSpace;
    for (unsigned char c : std::string_view("{}[]();,<>\"")) of[c] = kPunctuation;
  }
};
const CharTable kChars;

bool IsSpace(uint8_t c) { return kChars.of[c] == kSpace; }
bool IsPunctuation(uint8_t c) { return kChars.of[c] == kPunctuation; }

// A word that reads completely as a number is a number; exporters write "1", "-0.5", "1.5e-3".
bool ParseNumber(const char* begin, const char* end, double* out) {
  if (begin < end && *begin == '+') ++begin;
  if (begin == end) return false;
  auto result = std::from_chars(begin, end, *out);
  return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

void XTextTokenizer::SkipSpaceAndComments() {
  while (pos_ < size_) {
    uint8_t c = data_[pos_];
    if (IsSpace(c)) {
      ++pos_;
    } else if (c == '#' || (c == '/' && pos_ + 1 < size_ && data_[pos_ + 1] == '/')) {
      while (pos_ < size_ && data_[pos_] != '\n') ++pos_;
    } else {
      return;
    }
  }
}

XToken XTextTokenizer::Next() {
  SkipSpaceAndComments();
  if (pos_ >= size_) return XToken::End;
  uint8_t c = data_[pos_];
  switch (c) {
    case '{': ++pos_; return XToken::OpenBrace;
    case '}': ++pos_; return XToken::CloseBrace;
    case '"': {
      size_t close = pos_ + 1;
      while (close < size_ && data_[close] != '"') ++close;
      if (close >= size_) return Fail("unterminated string");
      text_.assign(reinterpret_cast<const char*>(data_ + pos_ + 1), close - pos_ - 1);
      pos_ = close + 1;
      return XToken::String;
    }
    case '<': {
      size_t close = pos_ + 1;
      while (close < size_ && data_[close] != '>' && close - pos_ < 64) ++close;
      if (close >= size_ || data_[close] != '>') return Fail("unterminated GUID");
      pos_ = close + 1;
      return XToken::Guid;
    }
    default:
      break;
  }
  if (IsPunctuation(c)) {
    ++pos_;
    return XToken::Separator;
  }
  return ReadWord();
}

XToken XTextTokenizer::ReadWord() {
  size_t begin = pos_;
  while (pos_ < size_ && !IsSpace(data_[pos_]) && !IsPunctuation(data_[pos_])) ++pos_;
  const char* first = reinterpret_cast<const char*>(data_ + begin);
  const char* last = reinterpret_cast<const char*>(data_ + pos_);
  double value = 0;
  if (ParseNumber(first, last, &value)) {
    values_.assign(1, value);
    return XToken::Numbers;
  }
  text_.assign(first, last);
  // The keyword is matched without regard to case, as DirectX File does ("Template", "TEMPLATE").
  if (text_.size() == 8) {
    std::string lower = text_;
    for (char& ch : lower)
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    if (lower == "template") return XToken::Template;
  }
  return XToken::Name;
}

}  // namespace trevox
