// Tokens of the .X text and binary encodings, and the two tokenizers that produce them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace trevox {

enum class XToken {
  End,        // no more input
  Error,      // malformed input; the tokenizer's Error() says why
  Name,       // text
  String,     // text
  Numbers,    // values: one number in text, an integer or float list in binary
  Guid,
  OpenBrace,
  CloseBrace,
  Separator,  // ',' ';' and the other punctuation, which the data bodies do not need
  Template,
  Keyword,    // the member type keywords of template declarations (binary only)
};

class XTokenizer {
 public:
  virtual ~XTokenizer() = default;
  // Reads the next token; for Name and String the text is in Text(), for Numbers the values in Values().
  virtual XToken Next() = 0;
  const std::string& Text() const { return text_; }
  const std::vector<double>& Values() const { return values_; }
  const std::string& Error() const { return error_; }

 protected:
  XToken Fail(const std::string& why) {
    error_ = why;
    return XToken::Error;
  }
  std::string text_;
  std::vector<double> values_;
  std::string error_;
};

class XTextTokenizer final : public XTokenizer {
 public:
  XTextTokenizer(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  XToken Next() override;

 private:
  void SkipSpaceAndComments();
  XToken ReadWord();
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

class XBinaryTokenizer final : public XTokenizer {
 public:
  // floatBytes is 4 or 8: the width of the values of float lists.
  XBinaryTokenizer(const uint8_t* data, size_t size, int floatBytes)
      : data_(data), size_(size), floatBytes_(floatBytes) {}
  XToken Next() override;

 private:
  bool Read16(uint16_t* out);
  bool Read32(uint32_t* out);
  XToken ReadList(bool floats);
  void SkipStringTerminator();
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  int floatBytes_;
};

}  // namespace trevox
