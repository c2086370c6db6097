// Inflates the MSZIP blocks of a compressed .X file with zlib's raw deflate.
#include "media/xfile/x_compression.h"

#include <zlib.h>

#include "media/xfile/x_document.h"

namespace trevox {
namespace {

// Walks the compressed blocks in order and appends each one's output to a single buffer. That
// buffer also serves as the dictionary for the next block, so blocks must be inflated in file
// order. The announced total caps the output before each block grows it.
constexpr size_t kMaxBlock = 32768;

uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool InflateBlock(const uint8_t* in, size_t inSize, const uint8_t* dictionary, size_t dictionarySize,
                  uint8_t* outBlock, size_t outSize) {
  z_stream z{};
  // Negative window bits select raw deflate, without zlib's header and checksum.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  bool ok = true;
  if (dictionarySize > 0) {
    ok = inflateSetDictionary(&z, dictionary, static_cast<uInt>(dictionarySize)) == Z_OK;
  }
  if (ok) {
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = static_cast<uInt>(inSize);
    z.next_out = outBlock;
    z.avail_out = static_cast<uInt>(outSize);
    int result = inflate(&z, Z_FINISH);
    // The block's header fixes its output size, so a full output buffer decides success; a stream
    // that ends early leaves avail_out above zero and fails.
    ok = (result == Z_STREAM_END || result == Z_BUF_ERROR || result == Z_OK) && z.avail_out == 0;
  }
  inflateEnd(&z);
  return ok;
}

}  // namespace

bool InflateXBlocks(const uint8_t* data, size_t size, std::vector<uint8_t>* out, std::string* error) {
  out->clear();
  if (size < 4) {
    *error = "compressed .X file without its size";
    return false;
  }
  uint32_t total = Read32(data);
  if (total > kXMaxInflatedSize) {
    *error = "compressed .X file with an absurd size";
    return false;
  }
  size_t pos = 4;
  while (pos < size) {
    if (size - pos < 6) {
      *error = "truncated compressed block header";
      return false;
    }
    size_t blockOut = Read16(data + pos);
    size_t blockIn = Read16(data + pos + 2);
    // blockIn counts the two bytes "CK", so below 2 the later blockIn - 2 would wrap.
    if (blockIn < 2 || data[pos + 4] != 'C' || data[pos + 5] != 'K' || blockIn > size - pos - 4 ||
        blockOut > kMaxBlock || out->size() + blockOut > total) {
      *error = "malformed compressed block";
      return false;
    }
    size_t start = out->size();
    out->resize(start + blockOut);
    // At most the last 32768 bytes serve as dictionary: with start = 40000 it begins at 7232.
    // Pointers are taken after the resize, which may move the buffer.
    size_t dictionaryStart = start > kMaxBlock ? start - kMaxBlock : 0;
    if (blockOut > 0 && !InflateBlock(data + pos + 6, blockIn - 2, out->data() + dictionaryStart,
                                      start - dictionaryStart, out->data() + start, blockOut)) {
      *error = "corrupt compressed block";
      return false;
    }
    pos += 4 + blockIn;
  }
  return true;
}

}  // namespace trevox
