// Test-only .X writers: binary tokens, and MSZIP blocks made with zlib.
#include "x_test_writer.h"

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace trevox {
namespace {

// Builds .X files in memory for the tests. TokenWriter appends little-endian tokens to one byte
// vector, and lists, names and strings carry their count ahead of the data. WriteBinaryX puts the
// header first, then a template to be skipped, then each top-level object, whose children are
// written by recursion. CompressX takes any finished file, text or binary, and repacks what
// follows the header as a chain of deflate blocks. The remaining helpers read fixtures and write
// scratch files.
class TokenWriter {
 public:
  TokenWriter(int floatBytes, bool shortTerminator) : floatBytes_(floatBytes), shortTerminator_(shortTerminator) {}
  std::vector<uint8_t> bytes;

  void U16(uint16_t v) {
    bytes.push_back(v & 0xFF);
    bytes.push_back(v >> 8);
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back((v >> (8 * i)) & 0xFF);
  }
  void Token(uint16_t code) { U16(code); }
  void Name(const std::string& s) {
    Token(1);
    U32(static_cast<uint32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  void String(const std::string& s) {
    Token(2);
    U32(static_cast<uint32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    if (shortTerminator_) {
      U16(20);
    } else {
      U32(20);
    }
  }
  void Guid() {
    Token(5);
    // Gives the bytes 0, 17, 34 up to 255. They are all different, and a reader that fails to step
    // over the 16 bytes would take them for tokens.
    for (int i = 0; i < 16; ++i) bytes.push_back(static_cast<uint8_t>(i * 17));
  }
  void Integers(const std::vector<double>& values) {
    Token(6);
    U32(static_cast<uint32_t>(values.size()));
    // The cast is exact only for whole values from 0 to 4294967295, which Numbers makes sure of
    // before a run gets here.
    for (double v : values) U32(static_cast<uint32_t>(v));
  }
  void Floats(const std::vector<double>& values) {
    Token(7);
    U32(static_cast<uint32_t>(values.size()));
    for (double v : values) {
      if (floatBytes_ == 4) {
        float f = static_cast<float>(v);
        uint8_t raw[4];
        std::memcpy(raw, &f, 4);
        bytes.insert(bytes.end(), raw, raw + 4);
      } else {
        uint8_t raw[8];
        std::memcpy(raw, &v, 8);
        bytes.insert(bytes.end(), raw, raw + 8);
      }
    }
  }

  void Numbers(const std::vector<double>& values) {
    std::vector<double> run;
    bool runIntegral = true;
    for (double v : values) {
      // Integer lists are unsigned, so a negative whole number has to go out as a float. The
      // values 1, 2, 0.5, -3 become the integer list {1, 2} and the float list {0.5, -3}.
      bool integral = v >= 0 && v <= 4294967295.0 && std::floor(v) == v;
      if (!run.empty() && integral != runIntegral) Flush(&run, runIntegral);
      runIntegral = integral;
      run.push_back(v);
    }
    // The last run has no change of kind after it to trigger its writing. With no values at all,
    // Flush returns without writing an empty list.
    Flush(&run, runIntegral);
  }

  void Object(const XDataObject& object) {
    Name(object.templateName);
    if (!object.name.empty()) Name(object.name);
    Token(10);
    // Strings go first, then numbers, then children, whatever their order in the source.
    // XDataObject keeps these in separate lists, so a comparison of documents does not see the
    // difference.
    for (const std::string& s : object.strings) String(s);
    Numbers(object.numbers);
    for (const XChild& child : object.children) {
      if (child.object) {
        Object(*child.object);
      } else {
        // A reference is a bare name in braces. No template name comes before the brace, which is
        // how it differs from a nested object.
        Token(10);
        Name(child.reference);
        Token(11);
      }
    }
    Token(11);
  }

  // template Vector { <guid> FLOAT x; FLOAT y; FLOAT z; }
  void Template() {
    Token(31);
    Name("Vector");
    Token(10);
    Guid();
    for (const char* member : {"x", "y", "z"}) {
      Token(42);
      Name(member);
      Token(20);
    }
    Token(11);
  }

 private:
  void Flush(std::vector<double>* run, bool integral) {
    if (run->empty()) return;
    if (integral) {
      Integers(*run);
    } else {
      Floats(*run);
    }
    run->clear();
  }
  int floatBytes_;
  bool shortTerminator_;
};

}  // namespace

std::vector<uint8_t> WriteBinaryX(const XDocument& document, int floatBytes, bool shortTerminator) {
  TokenWriter w(floatBytes, shortTerminator);
  // Both headers are exactly 16 bytes, the length that CompressX copies unpacked. Any floatBytes
  // other than 4 selects 8-byte floats and the matching 64 here.
  std::string header = floatBytes == 4 ? "xof 0302bin 0032" : "xof 0302bin 0064";
  w.bytes.assign(header.begin(), header.end());
  w.Template();
  for (const auto& object : document.objects) w.Object(*object);
  return w.bytes;
}

std::vector<uint8_t> CompressX(const std::vector<uint8_t>& file, size_t blockSize) {
  std::vector<uint8_t> out(file.begin(), file.begin() + 16);
  std::memcpy(out.data() + 8, std::memcmp(file.data() + 8, "txt ", 4) == 0 ? "tzip" : "bzip", 4);
  // The stored total is the unpacked size with the 16-byte header counted in.
  uint32_t total = static_cast<uint32_t>(file.size());
  for (int i = 0; i < 4; ++i) out.push_back((total >> (8 * i)) & 0xFF);
  for (size_t start = 16; start < file.size(); start += blockSize) {
    size_t length = std::min(blockSize, file.size() - start);
    z_stream z{};
    // Negative window bits make zlib write raw deflate data, without its own header and checksum.
    if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("zlib");
    if (start > 16) {
      // Each later block may refer back to at most 32768 bytes of earlier data, and never into the
      // header. With blocks of 97 the second starts at 113 and its dictionary is bytes 16 to 112.
      // The reader has to supply the same bytes to unpack it.
      size_t dictionaryStart = start - std::min<size_t>(start - 16, 32768);
      deflateSetDictionary(&z, file.data() + dictionaryStart, static_cast<uInt>(start - dictionaryStart));
    }
    // deflateBound gives the worst-case size, so one deflate call with Z_FINISH can complete the
    // block.
    std::vector<uint8_t> packed(deflateBound(&z, static_cast<uLong>(length)));
    z.next_in = const_cast<Bytef*>(file.data() + start);
    z.avail_in = static_cast<uInt>(length);
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
    packed.resize(packed.size() - z.avail_out);
    deflateEnd(&z);
    // The packed size counts the two bytes "CK" as well. Both fields have 16 bits, so a blockSize
    // of 65536 or more would be cut off here.
    uint16_t sizes[2] = {static_cast<uint16_t>(length), static_cast<uint16_t>(packed.size() + 2)};
    for (uint16_t s : sizes) {
      out.push_back(s & 0xFF);
      out.push_back(s >> 8);
    }
    out.push_back('C');
    out.push_back('K');
    out.insert(out.end(), packed.begin(), packed.end());
  }
  return out;
}

std::string FixturePath(const std::string& name) {
  return std::string(TREVOX_SOURCE_DIR) + "/tests/media_model/fixtures/" + name;
}

std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(FixturePath(name), std::ios::binary);
  // A file that cannot be opened comes back as an empty vector, not as an error.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string WriteScratch(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::filesystem::path folder = std::filesystem::path(TREVOX_TEST_TMP) / "media_model";
  std::filesystem::path path = folder / name;
  // The name may hold subfolders, so the parent of the full path is created, not just the
  // media_model folder.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

std::string WriteScratch(const std::string& name, const std::string& text) {
  return WriteScratch(name, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace trevox
