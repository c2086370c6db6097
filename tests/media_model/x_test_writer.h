// Test-only writers of the binary and compressed .X encodings, from a parsed document.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "media/xfile/x_document.h"

namespace trevox {

// The document in the binary encoding: integral numbers as integer lists, the others as float lists of
// 4 or 8 bytes; strings end with a 32-bit semicolon token unless shortTerminator. A template declaration
// goes first so that the reader has to skip one.
std::vector<uint8_t> WriteBinaryX(const XDocument& document, int floatBytes, bool shortTerminator = false);

// A whole uncompressed file (text or binary) turned into its "tzip" / "bzip" form, in blocks of blockSize.
std::vector<uint8_t> CompressX(const std::vector<uint8_t>& file, size_t blockSize = 32768);

std::vector<uint8_t> ReadFixture(const std::string& name);
std::string FixturePath(const std::string& name);
// Writes bytes to a file in the test's scratch folder and returns its path.
std::string WriteScratch(const std::string& name, const std::vector<uint8_t>& bytes);
std::string WriteScratch(const std::string& name, const std::string& text);

}  // namespace trevox
