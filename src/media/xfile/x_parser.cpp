// The .X grammar shared by both encodings: template declarations (skipped), data objects, references.
#include <cstring>
#include <memory>

#include "media/xfile/x_compression.h"
#include "media/xfile/x_document.h"
#include "media/xfile/x_tokenizer.h"

namespace trevox {
namespace {

constexpr size_t kHeaderSize = 16;

// Recursive descent with one token of lookahead. current_ holds the first token not yet consumed,
// so each grammar method starts with its opening token in current_ and, on success, leaves
// current_ on the token after its last. Names and numbers stay in the tokenizer's buffers, which
// later tokens overwrite, so they are copied out before Advance.
class XParser {
 public:
  explicit XParser(XTokenizer* tokens) : tokens_(tokens) { Advance(); }

  bool ParseFile(XDocument* out) {
    while (current_ != XToken::End) {
      if (current_ == XToken::Template) {
        if (!SkipTemplate()) return false;
      } else if (current_ == XToken::Name) {
        auto object = std::make_unique<XDataObject>();
        if (!ParseObject(object.get(), 0)) return false;
        out->objects.push_back(std::move(object));
      } else if (current_ == XToken::Separator || current_ == XToken::Guid) {
        Advance();
      } else {
        return Unexpected("at the top level");
      }
    }
    return true;
  }

  const std::string& Error() const { return error_; }

 private:
  void Advance() { current_ = tokens_->Next(); }

  // Returns false so that callers can return the call itself. A tokenizer error keeps its own
  // message, which says more than the place where parsing stopped.
  bool Unexpected(const char* where) {
    if (current_ == XToken::Error) {
      error_ = tokens_->Error();
    } else if (current_ == XToken::End) {
      error_ = std::string("unexpected end of file ") + where;
    } else {
      error_ = std::string("unexpected token ") + where;
    }
    return false;
  }

  // Skips the declaration by counting braces only. The loop is entered on the opening brace, which
  // takes depth to 1, and the matching close brace takes it back to 0.
  bool SkipTemplate() {
    Advance();
    if (current_ == XToken::Name) Advance();
    if (current_ != XToken::OpenBrace) return Unexpected("after a template name");
    size_t depth = 0;
    do {
      if (current_ == XToken::OpenBrace) ++depth;
      if (current_ == XToken::CloseBrace) --depth;
      // End and Error never bring depth down, so without this exit a truncated template would loop
      // forever.
      if (current_ == XToken::End || current_ == XToken::Error) return Unexpected("in a template declaration");
      Advance();
    } while (depth > 0);
    return true;
  }

  bool ParseObject(XDataObject* object, int depth) {
    // Top-level objects have depth 0 and each nesting adds 1. The limit bounds the recursion, and
    // so the stack, whatever the input holds.
    if (depth > kXMaxDepth) {
      error_ = "data objects nested too deeply";
      return false;
    }
    // "Mesh Ball {" gives the template name "Mesh" and the name "Ball"; "Mesh {" leaves the name
    // empty.
    object->templateName = tokens_->Text();
    Advance();
    if (current_ == XToken::Name) {
      object->name = tokens_->Text();
      Advance();
    }
    if (current_ == XToken::Guid) Advance();
    if (current_ != XToken::OpenBrace) return Unexpected("after a data object's name");
    Advance();
    return ParseBody(object, depth);
  }

  // Flattens the body: numbers from successive tokens are joined in file order, so "3;1;2;" gives
  // 3, 1, 2 whether they come singly or as a list. How numbers, strings and children were
  // interleaved is not kept.
  bool ParseBody(XDataObject* object, int depth) {
    for (;;) {
      switch (current_) {
        case XToken::CloseBrace:
          Advance();
          return true;
        case XToken::Numbers: {
          const auto& values = tokens_->Values();
          object->numbers.insert(object->numbers.end(), values.begin(), values.end());
          Advance();
          break;
        }
        case XToken::String:
          object->strings.push_back(tokens_->Text());
          Advance();
          break;
        case XToken::Separator:
        case XToken::Guid:
          Advance();
          break;
        // A word in a body must open a nested object; a brace with no word before it is a
        // reference. Both go into the same children list, in file order.
        case XToken::Name: {
          XChild child;
          child.object = std::make_unique<XDataObject>();
          if (!ParseObject(child.object.get(), depth + 1)) return false;
          object->children.push_back(std::move(child));
          break;
        }
        case XToken::OpenBrace:
          if (!ParseReference(object)) return false;
          break;
        default:
          return Unexpected("in a data object");
      }
    }
  }

  // "{ name }" or "{ name <guid> }"; a reference by GUID alone names nothing we can look up and is dropped.
  bool ParseReference(XDataObject* object) {
    Advance();
    XChild child;
    bool named = false;
    if (current_ == XToken::Name) {
      child.reference = tokens_->Text();
      named = true;
      Advance();
    }
    if (current_ == XToken::Guid) Advance();
    if (current_ != XToken::CloseBrace) return Unexpected("in a reference");
    Advance();
    if (named) object->children.push_back(std::move(child));
    return true;
  }

  // Not owned; it must outlive the parser.
  XTokenizer* tokens_;
  XToken current_ = XToken::End;
  std::string error_;
};

Status ParseBody(const uint8_t* data, size_t size, bool binary, int floatBytes, XDocument* out, std::string* error) {
  std::unique_ptr<XTokenizer> tokens;
  if (binary) {
    tokens = std::make_unique<XBinaryTokenizer>(data, size, floatBytes);
  } else {
    tokens = std::make_unique<XTextTokenizer>(data, size);
  }
  XParser parser(tokens.get());
  if (!parser.ParseFile(out)) {
    *error = parser.Error();
    // Objects completed before the error are dropped too, so a failed parse leaves no partial
    // document.
    out->objects.clear();
    return kFail;
  }
  return kOk;
}

}  // namespace

Status ParseXFile(const uint8_t* data, size_t size, XDocument* out, std::string* error) {
  out->objects.clear();
  // The size test comes first: it keeps the fixed-offset reads below in range and size - 16 from
  // wrapping. In "xof 0302txt 0032" the encoding is at offset 8 and the float size at 12.
  if (size < kHeaderSize || std::memcmp(data, "xof 03", 6) != 0) {
    *error = "not an .X file (no \"xof 03\" header)";
    return kFail;
  }
  int floatBytes = 0;
  if (std::memcmp(data + 12, "0032", 4) == 0) floatBytes = 4;
  if (std::memcmp(data + 12, "0064", 4) == 0) floatBytes = 8;
  if (floatBytes == 0) {
    *error = "unknown float size in the .X header";
    return kFail;
  }
  const char* format = reinterpret_cast<const char*>(data + 8);
  if (std::memcmp(format, "txt ", 4) == 0) return ParseBody(data + 16, size - 16, false, floatBytes, out, error);
  if (std::memcmp(format, "bin ", 4) == 0) return ParseBody(data + 16, size - 16, true, floatBytes, out, error);
  bool textZip = std::memcmp(format, "tzip", 4) == 0;
  if (!textZip && std::memcmp(format, "bzip", 4) != 0) {
    *error = "unknown .X encoding";
    return kFail;
  }
  // The tokenizer points into this buffer rather than copying it, so the buffer has to live until
  // ParseBody returns.
  std::vector<uint8_t> inflated;
  if (!InflateXBlocks(data + 16, size - 16, &inflated, error)) return kFail;
  return ParseBody(inflated.data(), inflated.size(), !textZip, floatBytes, out, error);
}

}  // namespace trevox
