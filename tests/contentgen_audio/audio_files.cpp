// Readers of .wav and .xm written for the tests alone, so the generator's own writers are checked, not trusted.
#include "audio_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "contentgen/generators.h"

namespace audiotest {

namespace fs = std::filesystem;

// Turns generated .wav and .xm bytes back into plain structs and supplies the folder those files
// come from. ReadBytes returns an empty vector for a file that cannot be opened, and both parsers
// report that as an error. ParseWave walks chunks by offset, while ParseXm sends one Cursor
// through header, patterns and instruments, so each step starts where the previous one stopped.
// Failures travel as text in the result's error field, and fields read before the failure stay
// filled. The generated folders are created on first request and kept until the process ends.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Little-endian: bytes 04 01 give 0x0104. There is no bounds check, so at + 1 must lie inside b.
uint32_t Le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) { return Le16(b, at) | (Le16(b, at + 2) << 16); }

WaveInfo ParseWave(const std::vector<uint8_t>& b) {
  WaveInfo w;
  auto tag = [&](size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); };
  // The comma operator stores the message first and then returns w. The size test comes first
  // because tag() reads without checking.
  if (b.size() < 12 || tag(0) != "RIFF" || tag(8) != "WAVE") return w.error = "no RIFF/WAVE header", w;
  // The RIFF size field leaves out its own four bytes and the four of the tag before it.
  if (Le32(b, 4) != b.size() - 8) return w.error = "RIFF size is not the file size - 8", w;
  bool haveFormat = false, haveData = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    std::string id = tag(at);
    uint32_t size = Le32(b, at + 4);
    size_t body = at + 8;
    if (body + size > b.size()) return w.error = "chunk " + id + " runs past the end", w;
    if (id == "fmt ") {
      if (size < 16) return w.error = "short fmt chunk", w;
      w.fmtSize = size;
      w.formatTag = Le16(b, body);
      w.channels = Le16(b, body + 2);
      w.rate = Le32(b, body + 4);
      w.avgBytesPerSec = Le32(b, body + 8);
      w.blockAlign = Le16(b, body + 12);
      w.bitsPerSample = Le16(b, body + 14);
      // The extension length exists only from 18 bytes on; a 16-byte fmt chunk leaves extraSize at
      // 0.
      if (size >= 18) w.extraSize = Le16(b, body + 16);
      haveFormat = true;
    } else if (id == "LIST") {
      w.hasList = true;
    } else if (id == "data") {
      // Samples are accepted only once their format is known, so the order of the chunks matters
      // here.
      if (!haveFormat) return w.error = "data before fmt", w;
      if (size % 2) return w.error = "odd data size for 16-bit samples", w;
      for (size_t i = 0; i < size; i += 2) w.samples.push_back(static_cast<int16_t>(Le16(b, body + i)));
      haveData = true;
    }
    // Chunks start on even offsets and the size does not count the pad byte: a body of 5 bytes
    // moves at by 6.
    at = body + size + (size & 1);
  }
  // The loop stops when fewer than 8 bytes remain, too few for a chunk header. A missing pad byte
  // after an odd last chunk also ends here, because at is then one past the size.
  if (at != b.size()) return w.error = "trailing bytes after the last chunk", w;
  if (!haveFormat || !haveData) return w.error = "fmt or data chunk missing", w;
  return w;
}

namespace {

// A read position over bytes it does not own, so the vector must outlive the cursor. The reads do
// not check bounds; has() is the check to make before a block of them.
class Cursor {
 public:
  explicit Cursor(const std::vector<uint8_t>& bytes) : b(bytes) {}
  bool has(size_t n) const { return at + n <= b.size(); }
  uint32_t u8() { return b[at++]; }
  // The position moves first, then the value is read from where it was. u32 works the same way.
  uint32_t u16() { return at += 2, Le16(b, at - 2); }
  uint32_t u32() { return at += 4, Le32(b, at - 4); }
  // Always consumes n bytes, then cuts at the first NUL and drops trailing spaces, so padded
  // fields compare as plain words. The 17-byte module id loses its final space this way.
  std::string text(size_t n) {
    std::string s(b.begin() + at, b.begin() + at + n);
    at += n;
    s.erase(std::find(s.begin(), s.end(), '\0'), s.end());
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  const std::vector<uint8_t>& b;
  size_t at = 0;
};

// Returns an empty string on success. Needs patternCount and channels from the header, and leaves
// the cursor at the first instrument.
std::string ParsePatterns(Cursor& c, XmInfo& x) {
  for (uint32_t p = 0; p < x.patternCount; ++p) {
    if (!c.has(9)) return "pattern header past the end";
    // The header length counts from its own first byte, so the start is kept to find the packed
    // data.
    size_t start = c.at;
    uint32_t headerLength = c.u32();
    uint32_t packing = c.u8();
    uint32_t rows = c.u16();
    uint32_t packedSize = c.u16();
    if (headerLength != 9 || packing != 0) return "unexpected pattern header";
    if (rows < 1 || rows > 256) return "pattern row count out of range";
    c.at = start + headerLength;
    if (!c.has(packedSize)) return "pattern data past the end";
    size_t end = c.at + packedSize;
    std::vector<XmCellInfo> cells;
    while (c.at < end) {
      XmCellInfo cell;
      uint32_t first = c.u8();
      // With the top bit set, the low five bits say which fields follow: 0x87 49 1 0x50 is note
      // 49, instrument 1, volume 0x50. Without it the byte is the note itself, and the mask 0x1F
      // makes the other four fields follow.
      uint32_t mask = first & 0x80 ? first : 0x1F;
      if (!(first & 0x80)) cell.note = static_cast<uint8_t>(first);
      else if (mask & 1) cell.note = static_cast<uint8_t>(c.u8());
      if (mask & 2) cell.instrument = static_cast<uint8_t>(c.u8());
      if (mask & 4) cell.volume = static_cast<uint8_t>(c.u8());
      if (mask & 8) cell.effect = static_cast<uint8_t>(c.u8());
      if (mask & 16) cell.param = static_cast<uint8_t>(c.u8());
      cells.push_back(cell);
    }
    if (c.at != end) return "a cell runs past its pattern's packed size";
    // 64 rows of 8 channels must give 512 cells; skipped fields still count as a cell.
    if (cells.size() != rows * x.channels) return "packed data does not hold rows × channels cells";
    x.patterns.push_back(cells);
    x.patternRows.push_back(rows);
  }
  return "";
}

// Works in two passes because the file holds all sample headers of an instrument first and then
// the data of each sample in the same order.
std::string ParseSamples(Cursor& c, XmInstrumentInfo& in, uint32_t count) {
  for (uint32_t s = 0; s < count; ++s) {
    if (!c.has(40)) return "sample header past the end";
    XmSampleInfo info;
    info.lengthBytes = c.u32();
    info.loopStartBytes = c.u32();
    info.loopLengthBytes = c.u32();
    c.u8();  // volume
    // u8() returns an unsigned value; the cast restores the sign, so 0xFF becomes -1.
    info.finetune = static_cast<int8_t>(c.u8());
    info.type = static_cast<uint8_t>(c.u8());
    c.u8();  // panning
    info.relativeNote = static_cast<int8_t>(c.u8());
    c.u8();
    info.name = c.text(22);
    in.samples.push_back(info);
  }
  for (XmSampleInfo& info : in.samples) {
    if (!c.has(info.lengthBytes)) return "sample data past the end";
    bool wide = info.type & 0x10;
    // An even length lets the two-byte steps below end exactly on the sample's last byte.
    if (wide && info.lengthBytes % 2) return "odd byte length of a 16-bit sample";
    // Each sample's deltas start again from zero.
    int16_t value = 0;
    for (uint32_t i = 0; i < info.lengthBytes; i += wide ? 2 : 1) {
      // Every stored number is the difference from the previous value, and the sum wraps at 16
      // bits: 32767 plus a delta of 1 is -32768. Deltas of 8-bit samples are scaled by 256 to the
      // same range.
      value = static_cast<int16_t>(value + static_cast<int16_t>(wide ? c.u16() : static_cast<int8_t>(c.u8()) * 256));
      info.data.push_back(value);
    }
  }
  return "";
}

std::string ParseInstruments(Cursor& c, XmInfo& x) {
  for (uint32_t i = 0; i < x.instrumentCount; ++i) {
    if (!c.has(29)) return "instrument header past the end";
    size_t start = c.at;
    uint32_t size = c.u32();
    XmInstrumentInfo in;
    in.name = c.text(22);
    c.u8();
    uint32_t samples = c.u16();
    // The sample header size is present only when the instrument has samples; reading it for an
    // empty instrument would take bytes that belong to something else.
    uint32_t sampleHeaderSize = samples ? c.u32() : 0;
    if (samples && sampleHeaderSize != 40) return "unexpected sample header size";
    if (!c.has(start + size - c.at)) return "instrument header past the end";
    // The declared size counts from the instrument's first byte, so this jump passes over the
    // header fields that are not read here.
    c.at = start + size;
    std::string error = ParseSamples(c, in, samples);
    if (!error.empty()) return error;
    x.instruments.push_back(in);
  }
  return "";
}

}  // namespace

XmInfo ParseXm(const std::vector<uint8_t>& bytes) {
  XmInfo x;
  Cursor c(bytes);
  // 60 bytes run from the id to the version (17 + 20 + 1 + 20 + 2). The other 276 are the size
  // field, eight 16-bit values and 256 orders (4 + 16 + 256).
  if (!c.has(60 + 276)) return x.error = "file shorter than the header", x;
  if (c.text(17) != "Extended Module:") return x.error = "no module id", x;
  x.name = c.text(20);
  if (c.u8() != 0x1A) return x.error = "no 0x1A after the name", x;
  x.tracker = c.text(20);
  x.version = c.u16();
  size_t headerStart = c.at;
  x.headerSize = c.u32();
  x.songLength = c.u16();
  x.restart = c.u16();
  x.channels = c.u16();
  x.patternCount = c.u16();
  x.instrumentCount = c.u16();
  x.flags = c.u16();
  x.tempo = c.u16();
  x.bpm = c.u16();
  for (int i = 0; i < 256; ++i) x.orders.push_back(static_cast<uint8_t>(c.u8()));
  // The table always takes 256 bytes, but only the first songLength entries are played. The
  // minimum keeps an oversized length from adding zero entries.
  x.orders.resize(std::min<size_t>(x.songLength, 256));
  // The header size counts from its own field at offset 60, so 276 puts the first pattern at 336.
  c.at = headerStart + x.headerSize;
  x.error = ParsePatterns(c, x);
  if (x.error.empty()) x.error = ParseInstruments(c, x);
  if (x.error.empty() && c.at != bytes.size()) x.error = "bytes left after the last instrument";
  return x;
}

namespace {

// Removes the generated folder when the test process ends.
struct GeneratedFolderOwner {
  std::string folder;
  // The error_code overload reports a failed removal through ignored instead of throwing out of a
  // destructor. An empty folder name means generation failed and there is nothing to remove.
  ~GeneratedFolderOwner() {
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
  }
};

// CTest runs the tests of this binary as parallel processes, so each process writes a folder of its own.
std::string Generate(const std::string& name) {
  std::string folder =
      std::string(TREVOX_TEST_TMP) + "/contentgen_audio/" + name + "-" + std::to_string(static_cast<long>(getpid()));
  // Clears what an earlier process with the same id may have left, so that listings show this
  // run's files only.
  fs::remove_all(folder);
  contentgen::Options options;
  options.outDir = folder;
  bool ok = contentgen::WriteSounds(options) && contentgen::WriteMusic(options);
  // An empty name tells the callers that one of the writers failed.
  return ok ? folder : std::string();
}

}  // namespace

const std::string& GeneratedFolder() {
  // The static is initialised on the first call, so the generators run once per process and a
  // failure is not retried.
  static const GeneratedFolderOwner owner{Generate("first")};
  return owner.folder;
}

const std::string& SecondGeneratedFolder() {
  static const GeneratedFolderOwner owner{Generate("second")};
  return owner.folder;
}

std::vector<std::string> ListFiles(const std::string& folder) {
  std::vector<std::string> files;
  if (folder.empty() || !fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder).generic_string());
  }
  // Directory iteration has no fixed order, and comparing two runs needs one.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace audiotest
