// The parsed form of an .X file: a tree of data objects whose member values are kept as flat lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render_device.h"

namespace trevox {

// One data object ("Mesh box { ... }"). Members are not matched against template declarations: every number
// of the object's own body, in file order, lands in `numbers` and every string in `strings`, which is all the
// standard templates need. Nested objects and references keep their order in `children`.
struct XDataObject;
struct XChild {
  std::unique_ptr<XDataObject> object;  // a nested data object, or
  std::string reference;                // the name inside a "{ name }" reference when object is null
};

struct XDataObject {
  std::string templateName;  // as the file spells it
  // DirectX File matches template names without regard to letter case: exporters write "TextureFileName" as
  // readily as "TextureFilename".
  bool Is(std::string_view name) const;
  std::string name;  // may be empty
  std::vector<double> numbers;
  std::vector<std::string> strings;
  std::vector<XChild> children;
};

struct XDocument {
  std::vector<std::unique_ptr<XDataObject>> objects;  // the top-level data objects in file order
  // The first named object of that name, searched depth first through the whole file; nullptr if none.
  const XDataObject* FindNamed(const std::string& name) const;
};

// Limits that keep hostile files from exhausting the stack or memory.
constexpr int kXMaxDepth = 64;
constexpr size_t kXMaxInflatedSize = size_t{256} << 20;

// Parses a whole .X file held in memory. On failure returns a negative status and describes the problem in
// *error; *out is then left empty.
Status ParseXFile(const uint8_t* data, size_t size, XDocument* out, std::string* error);

// Reads the numbers of a data object one after another, never past the end.
class XNumberReader {
 public:
  explicit XNumberReader(const XDataObject& object) : values_(object.numbers) {}
  size_t Remaining() const { return values_.size() - pos_; }
  bool ReadUint(uint32_t* out);  // fails on a fraction, a negative value or one beyond 32 bits
  bool ReadFloat(float* out);
  bool ReadFloats(float* out, size_t count);
  bool Skip(size_t count);

 private:
  const std::vector<double>& values_;
  size_t pos_ = 0;
};

}  // namespace trevox
