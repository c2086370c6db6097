// The "AnimationKey" template read out of a parsed .X file: one key list of one type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "media/xfile/x_document.h"

namespace trevox {

enum class XKeyType : uint32_t { Rotation = 0, Scale = 1, Position = 2, Matrix = 4 };

struct XKeyList {
  XKeyType type = XKeyType::Rotation;
  std::vector<uint32_t> times;
  // `Width()` values per key, as stored in the file (a rotation as w, x, y, z).
  std::vector<float> values;
  size_t Width() const;
};

// Fails with kInvalidArgument for an unknown key type and kFail for keys missing their values.
Status ReadXKeyList(const XDataObject& key, XKeyList* out, std::string* error);

}  // namespace trevox
