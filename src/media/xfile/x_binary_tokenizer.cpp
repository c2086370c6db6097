// Tokenizer of the binary encoding: 16-bit token codes, some followed by counted payloads.
#include <cstring>

#include "media/xfile/x_tokenizer.h"

namespace trevox {
namespace {

// Turns the binary encoding into the token kinds of XToken, one per call of Next. Next reads a
// 16-bit code and then whatever payload belongs to it, leaving text in text_ and numbers in
// values_ for the caller to pick up before the next call overwrites them. Each read first compares
// its need with the bytes left, and a shortfall ends in Fail.
enum : uint16_t {
  kTokName = 1, kTokString = 2, kTokInteger = 3, kTokGuid = 5, kTokIntegerList = 6, kTokFloatList = 7,
  kTokOpenBrace = 10, kTokCloseBrace = 11, kTokOpenParen = 12, kTokCloseParen = 13, kTokOpenBracket = 14,
  kTokCloseBracket = 15, kTokOpenAngle = 16, kTokCloseAngle = 17, kTokDot = 18, kTokComma = 19,
  kTokSemicolon = 20, kTokTemplate = 31, kTokFirstKeyword = 40, kTokLastKeyword = 52,
};

}  // namespace

bool XBinaryTokenizer::Read16(uint16_t* out) {
  // Comparing the bytes left, rather than pos_ + 2 with size_, cannot overflow as long as pos_
  // stays within size_, which each advance here preserves.
  if (size_ - pos_ < 2) return false;
  *out = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
  pos_ += 2;
  return true;
}

bool XBinaryTokenizer::Read32(uint32_t* out) {
  if (size_ - pos_ < 4) return false;
  *out = static_cast<uint32_t>(data_[pos_]) | (static_cast<uint32_t>(data_[pos_ + 1]) << 8) |
         (static_cast<uint32_t>(data_[pos_ + 2]) << 16) | (static_cast<uint32_t>(data_[pos_ + 3]) << 24);
  pos_ += 4;
  return true;
}

XToken XBinaryTokenizer::ReadList(bool floats) {
  uint32_t count = 0;
  if (!Read32(&count)) return Fail("truncated list count");
  size_t width = floats ? static_cast<size_t>(floatBytes_) : 4;
  // The count is checked against the bytes present before anything is allocated for it.
  if (count > (size_ - pos_) / width) return Fail("list longer than the file");
  values_.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* p = data_ + pos_ + i * width;
    if (!floats) {
      values_[i] = static_cast<double>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                       (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
    } else if (width == 4) {
      float f;
      // Copied byte by byte because list elements may start at an address not aligned for a float.
      std::memcpy(&f, p, 4);
      values_[i] = f;
    } else {
      double d;
      std::memcpy(&d, p, 8);
      values_[i] = d;
    }
  }
  // Moved once for the whole list; the loop addresses elements relative to the unchanged pos_.
  pos_ += count * width;
  return XToken::Numbers;
}

// Writers end a string with a comma or semicolon token, some as 16 bits, some padded to 32: take either.
void XBinaryTokenizer::SkipStringTerminator() {
  if (size_ - pos_ < 2) return;
  uint16_t code = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
  if (code != kTokComma && code != kTokSemicolon) return;
  pos_ += 2;
  // Two zero bytes after the terminator are its padding to 32 bits. Zero is no token code here, so
  // no real token is swallowed.
  if (size_ - pos_ >= 2 && data_[pos_] == 0 && data_[pos_ + 1] == 0) pos_ += 2;
}

XToken XBinaryTokenizer::Next() {
  if (pos_ >= size_) return XToken::End;
  uint16_t code = 0;
  if (!Read16(&code)) return Fail("truncated token");
  switch (code) {
    case kTokName:
    case kTokString: {
      uint32_t length = 0;
      if (!Read32(&length)) return Fail("truncated name length");
      if (length > size_ - pos_) return Fail("name longer than the file");
      text_.assign(reinterpret_cast<const char*>(data_ + pos_), length);
      pos_ += length;
      // Only strings carry a terminator, so a name returns before the skip.
      if (code == kTokName) return XToken::Name;
      SkipStringTerminator();
      return XToken::String;
    }
    case kTokInteger: {
      uint32_t value = 0;
      if (!Read32(&value)) return Fail("truncated integer");
      // A lone integer is delivered as a list of one, so callers handle a single Numbers token; a
      // double holds any 32-bit value exactly.
      values_.assign(1, static_cast<double>(value));
      return XToken::Numbers;
    }
    case kTokGuid:
      if (size_ - pos_ < 16) return Fail("truncated GUID");
      // The GUID's 16 bytes are passed over and not kept.
      pos_ += 16;
      return XToken::Guid;
    case kTokIntegerList: return ReadList(false);
    case kTokFloatList: return ReadList(true);
    case kTokOpenBrace: return XToken::OpenBrace;
    case kTokCloseBrace: return XToken::CloseBrace;
    case kTokOpenParen: case kTokCloseParen: case kTokOpenBracket: case kTokCloseBracket:
    case kTokOpenAngle: case kTokCloseAngle: case kTokDot: case kTokComma: case kTokSemicolon:
      return XToken::Separator;
    case kTokTemplate: return XToken::Template;
    default:
      if (code >= kTokFirstKeyword && code <= kTokLastKeyword) return XToken::Keyword;
      // An unknown code cannot be skipped, since the length of its payload is unknown.
      return Fail("unknown binary token " + std::to_string(code));
  }
}

}  // namespace trevox
