// Shared test fixture for the media tests: a scratch folder as current directory, tiny image and wave files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/input.h"

namespace trevox::testing {

using Bytes = std::vector<uint8_t>;

// Makes the input for the media tests: images and sounds built as bytes in memory, a scratch
// folder to write them to, and an input source with a fixed client size. The Put functions append
// to a byte vector, and the file builders are made from them. A wave file is nested: samples go
// into a Chunk, and the chunks go into Riff. Once ScratchFolderTest::SetUp has changed the current
// directory, relative paths given to WriteFile and LogLines refer to the test's own folder.
inline void PutU16(Bytes* b, uint32_t v) {
  b->push_back(static_cast<uint8_t>(v));
  b->push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first, so 0x11223344 is stored as 44 33 22 11, the byte order of the formats built
// here.
inline void PutU32(Bytes* b, uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}
// Leaves out the closing zero: "RIFF" adds exactly four bytes.
inline void PutText(Bytes* b, const char* text) {
  for (const char* c = text; *c; ++c) b->push_back(static_cast<uint8_t>(*c));
}

// Each test runs in its own empty folder (config.ini and app.log land there); the old directory comes back after.
class ScratchFolderTest : public ::testing::Test {
 protected:
  // A derived fixture with its own SetUp must call this one, or its files land in whatever
  // directory the tests were started from.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Names of parameterized tests contain slashes, which would turn into nested folders.
    for (char& c : name) c = (c == '/') ? '_' : c;
    folder_ = std::filesystem::path(TREVOX_TEST_TMP) / "media" / name;
    // Clears what an earlier run left behind; TearDown does not delete the folder, so its files
    // can still be looked at after a failure.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // Must be read before the directory changes, or there would be nothing to go back to.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  static void WriteFile(const std::string& path, const Bytes& bytes) {
    std::filesystem::path p(path);
    // A bare file name has no parent, and create_directories is not called with an empty path.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static void WriteText(const std::string& path, const std::string& text) { WriteFile(path, Bytes(text.begin(), text.end())); }
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // app.log without the time stamps some lines carry.
  static std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::ifstream in("app.log");
    for (std::string line; std::getline(in, line);) {
      // getline removes only the line feed, so a line ended by CR LF still has its CR.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // The stamp and its separator take 11 characters: "12:34:56 : Start" becomes "Start". The
      // length is tested first, which keeps the index accesses within the line.
      if (line.size() > 11 && line[2] == ':' && line[5] == ':' && line.compare(8, 3, " : ") == 0) line = line.substr(11);
      lines.push_back(line);
    }
    return lines;
  }

  std::filesystem::path folder_, previous_;
};

// Pixels as ARGB, rows from the top.
struct TestImage {
  uint32_t width, height;
  std::vector<uint32_t> argb;
  // No range check: argb must hold width * height entries.
  uint32_t At(uint32_t x, uint32_t y) const { return argb[y * width + x]; }
};

// An uncompressed .bmp of 24 or 32 bits, or of 8 bits with a palette built from the image's colours.
inline Bytes MakeBmp(const TestImage& img, int bits) {
  std::vector<uint32_t> palette;
  // Each colour enters once, in the order it first appears, and the rest is filled with black. The
  // image may have at most 256 colours, because resize would cut off the others.
  if (bits == 8) {
    for (uint32_t c : img.argb) {
      if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
    }
    palette.resize(256, 0);
  }
  // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 9 bytes and take 12.
  const uint32_t rowBytes = (img.width * static_cast<uint32_t>(bits) / 8 + 3) & ~3u;
  const uint32_t paletteBytes = bits == 8 ? 1024 : 0;
  // The pixels follow the file header (14 bytes), the info header (40) and, at 8 bits, 256 palette
  // entries of 4 bytes.
  const uint32_t offset = 14 + 40 + paletteBytes;
  Bytes b = {'B', 'M'};
  PutU32(&b, offset + rowBytes * img.height);
  PutU32(&b, 0);
  PutU32(&b, offset);
  PutU32(&b, 40);
  PutU32(&b, img.width);
  PutU32(&b, img.height);
  PutU16(&b, 1);
  PutU16(&b, static_cast<uint32_t>(bits));
  PutU32(&b, 0);  // no compression
  PutU32(&b, rowBytes * img.height);
  PutU32(&b, 2835);
  PutU32(&b, 2835);
  PutU32(&b, 0);
  PutU32(&b, 0);
  // The fourth byte of a palette entry is reserved, so the alpha is cleared.
  for (uint32_t c : palette) PutU32(&b, c & 0x00FFFFFF);
  for (uint32_t row = 0; row < img.height; ++row) {
    const uint32_t y = img.height - 1 - row;  // bottom-up
    // Remembered so that the padding is counted from the start of this row.
    size_t start = b.size();
    for (uint32_t x = 0; x < img.width; ++x) {
      const uint32_t c = img.At(x, y);
      if (bits == 8) {
        b.push_back(static_cast<uint8_t>(std::find(palette.begin(), palette.end(), c) - palette.begin()));
        continue;
      }
      // Blue, green, red: the low byte of the ARGB value goes first.
      b.push_back(static_cast<uint8_t>(c));
      b.push_back(static_cast<uint8_t>(c >> 8));
      b.push_back(static_cast<uint8_t>(c >> 16));
      if (bits == 32) b.push_back(static_cast<uint8_t>(c >> 24));
    }
    while (b.size() - start < rowBytes) b.push_back(0);
  }
  return b;
}

// A .tga of 24 or 32 bits, top-down, plain or run-length coded (every row one run of its first pixel
// followed by a raw packet of the rest, so both packet kinds appear).
inline Bytes MakeTga(const TestImage& img, int bits, bool rle) {
  // The third byte is the image type: 2 is plain true colour, 10 the same run-length coded. The
  // zeros stand for no id, no colour map and an origin of 0.
  Bytes b = {0, 0, static_cast<uint8_t>(rle ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
  PutU16(&b, img.width);
  PutU16(&b, img.height);
  b.push_back(static_cast<uint8_t>(bits));
  // 0x20 puts the first row at the top; the low bits give the number of alpha bits, 8 or none.
  b.push_back(static_cast<uint8_t>(0x20 | (bits == 32 ? 8 : 0)));
  auto pixel = [&](uint32_t c) {
    b.push_back(static_cast<uint8_t>(c));
    b.push_back(static_cast<uint8_t>(c >> 8));
    b.push_back(static_cast<uint8_t>(c >> 16));
    if (bits == 32) b.push_back(static_cast<uint8_t>(c >> 24));
  };
  for (uint32_t y = 0; y < img.height; ++y) {
    if (!rle) {
      for (uint32_t x = 0; x < img.width; ++x) pixel(img.At(x, y));
      continue;
    }
    uint32_t x = 0;
    uint32_t run = 1;
    while (run < img.width && img.At(run, y) == img.At(0, y)) ++run;
    // The high bit marks a run and the low seven bits hold its length less one. The row A A A B C
    // becomes 0x82 A, then 0x01 B C. A packet holds at most 128 pixels, so coded images must not
    // be wider than that.
    b.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
    pixel(img.At(0, y));
    x = run;
    // A row of a single colour is complete after its run and gets no raw packet.
    if (x < img.width) {
      b.push_back(static_cast<uint8_t>(img.width - x - 1));
      for (; x < img.width; ++x) pixel(img.At(x, y));
    }
  }
  return b;
}

inline Bytes Chunk(const char* id, const Bytes& contents) {
  Bytes b;
  PutText(&b, id);
  PutU32(&b, static_cast<uint32_t>(contents.size()));
  b.insert(b.end(), contents.begin(), contents.end());
  // Chunks start at even offsets. The filler is not part of the size: 3 bytes of contents give a
  // size of 3 and 12 bytes in all.
  if (contents.size() & 1) b.push_back(0);
  return b;
}

// A PCM format chunk. One channel of 16 bits at 22050 gives 44100 bytes a second and 2 bytes a
// sample frame. From size 18 on, the field extra is written too.
inline Bytes FormatChunk(uint16_t channels, uint32_t rate, uint16_t bits, size_t size = 16, uint16_t extra = 0) {
  Bytes f;
  PutU16(&f, 1);
  PutU16(&f, channels);
  PutU32(&f, rate);
  PutU32(&f, rate * channels * bits / 8);
  PutU16(&f, static_cast<uint32_t>(channels * bits / 8));
  PutU16(&f, bits);
  if (size >= 18) PutU16(&f, extra);
  // Cuts or fills with zeros to the size asked for, so a test can also have a chunk that is
  // shorter or longer than usual.
  f.resize(size, 0);
  return Chunk("fmt ", f);
}

// The size covers the form and the chunks but not the 8 bytes before them. Another form gives a
// file that is RIFF but not WAVE.
inline Bytes Riff(const std::vector<Bytes>& chunks, const char* form = "WAVE") {
  Bytes body;
  PutText(&body, form);
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b;
  PutText(&b, "RIFF");
  PutU32(&b, static_cast<uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// A short 16-bit mono tone whose samples count up, so each file is recognisable.
inline Bytes MakeWav(size_t sampleCount = 64, uint16_t first = 0) {
  Bytes data;
  // The values wrap round after 65535. The default 64 samples are 128 bytes of data in a file of
  // 172; another first value makes files differ.
  for (size_t i = 0; i < sampleCount; ++i) PutU16(&data, static_cast<uint16_t>(first + i));
  return Riff({FormatChunk(1, 22050, 16), Chunk("data", data)});
}

// A client area of a chosen size for the drawing routines.
class FixedInput : public InputSource {
 public:
  FixedInput(uint32_t w, uint32_t h) : w_(w), h_(h) {}
  // Apart from the size this is an idle input: no key is down or toggled, the cursor stays at 0,
  // 0, and calls that would move or show it do nothing.
  bool KeyHeld(int) const override { return false; }
  bool KeyToggled(int) const override { return false; }
  void ClientSize(uint32_t* w, uint32_t* h) const override {
    *w = w_;
    *h = h_;
  }
  void GetCursorPos(int* x, int* y) const override { *x = *y = 0; }
  void SetCursorPos(int, int) override {}
  void ShowCursor(bool) override {}

 private:
  uint32_t w_, h_;
};

}  // namespace trevox::testing
