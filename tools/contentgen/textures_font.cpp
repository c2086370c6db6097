// The bitmap font sheets: 16 x 16 cells in the order of the language's symbol list, white (font.tga) and
// the highlighted gold (font_p.tga), each glyph with a soft dark rim in alpha so it reads over any backdrop.
// The game sets every glyph at the same advance, so the sheets come from a monospaced face: its narrow
// letters are drawn to fill their place ("i" with its bars), and words read evenly instead of "Opt i ons".
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "contentgen/paint.h"
#include "contentgen/text_raster.h"
#include "contentgen/textures.h"

namespace contentgen {

std::string DefaultSymbolList() {
  std::string s;
  for (int c = '!'; c <= '~'; ++c) s += static_cast<char>(c);
  // No-break space, then the German letters, then the rest of ISO-8859-1's printable letters (not the soft
  // hyphen, which shows nothing), so every name typed in it can be shown.
  for (unsigned char c : {0xA0, 0xC4, 0xD6, 0xDC, 0xE4, 0xF6, 0xFC, 0xDF}) s += static_cast<char>(c);
  // Letters before signs, so that no two neighbours read as a UTF-8 sequence in language.ini.
  for (int c : {0xC0, 0xA1})
    for (int k = c; k < (c == 0xC0 ? 0x100 : 0xC0); ++k)
      if (k != 0xAD && s.find(static_cast<char>(k)) == std::string::npos) s += static_cast<char>(k);
  return s;
}

namespace {

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A value written in UTF-8 by mistake is brought back to ISO-8859-1 where it can be.
std::string Utf8ToLatin1IfNeeded(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = s[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
      out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F));
      ++i;
    } else {
      return s;  // not UTF-8: the file is already single-byte
    }
  }
  return out;
}

}  // namespace

std::string ReadSymbolList(const std::string& languageFile) {
  std::ifstream in(languageFile, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "contentgen: %s not readable, using the built-in symbol list\n", languageFile.c_str());
    return DefaultSymbolList();
  }
  std::string line;
  bool inEnglish = false;
  while (std::getline(in, line)) {
    std::string t = Trim(line);
    if (!t.empty() && t[0] == '[') {
      inEnglish = t == "[ENGLISH]";
      continue;
    }
    if (!inEnglish || t.rfind("SymbolList", 0) != 0) continue;
    size_t eq = t.find('=');
    if (eq == std::string::npos || Trim(t.substr(10, eq - 10)) != "") continue;
    std::string value = Trim(t.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    value = Utf8ToLatin1IfNeeded(value);
    if (value.empty()) break;
    if (value.size() > 254) value.resize(254);  // the game keeps at most 254 symbols
    return value;
  }
  std::fprintf(stderr, "contentgen: no ENGLISH SymbolList in %s, using the built-in list\n", languageFile.c_str());
  return DefaultSymbolList();
}

namespace {

constexpr int kSheet = 512, kCell = kSheet / 16;
// Glyphs are drawn 0.6 x size of the client width by size of its height, 0.42 x size apart: the advance is
// 70 % of a cell (22 of its 32 texels). The face's own advance (0.6 em, 13 texels at this size) is widened
// to 19 texels, which leaves a gap of three texels between neighbours for the rim; a glyph whose ink would
// still be wider is narrowed so that ink and rim stay clear of the cell border, where filtering would pull
// them into the neighbouring glyph.
constexpr const char* kFace = "Liberation Mono:bold";
constexpr float kStretch = 1.65f, kEm = 22.0f, kBaseline = 23.0f, kMaxInk = 21.0f;

struct Look {
  Rgb top, bottom;  // fill gradient
  Rgb rim;          // outline / glow colour
  float rimAlpha, rimRadius;
  bool glow;
};

void DrawCell(Image& sheet, int cell, const Mask& m, const Look& look) {
  Image local(kCell, kCell, {0, 0, 0, 0});
  const float ox = (kCell - m.width) * 0.5f, oy = kBaseline - m.baselineY;
  // The rim: the glyph's coverage spread by a blur, drawn first, offset a little down for a shadow feel.
  Image rim(kCell, kCell, {0, 0, 0, 0});
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      float v = m.At(static_cast<int>(x - ox), static_cast<int>(y - oy - (look.glow ? 0 : 1)));
      rim.At(x, y) = {v, v, v, v};
    }
  Blur(rim, static_cast<int>(look.rimRadius), 2);
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) local.Over(x, y, look.rim, Clamp01(rim.At(x, y).a * look.rimAlpha));
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      float v = m.At(static_cast<int>(x - ox), static_cast<int>(y - oy));
      if (v <= 0) continue;
      float t = Clamp01((y - (oy - m.baselineY)) / std::max(1.0f, m.baselineY));
      local.Over(x, y, Mix(look.top, look.bottom, t), v);
    }
  // The outermost texels stay clear (and the next ring half), so filtering never pulls a neighbour in.
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      int edge = std::min({x, y, kCell - 1 - x, kCell - 1 - y});
      if (edge < 2) local.At(x, y).a *= edge * 0.5f;
    }
  sheet.Composite(local, (cell % 16) * kCell, (cell / 16) * kCell);
}

Image Sheet(TextRaster& raster, const std::string& symbols, const Look& look) {
  Image sheet(kSheet, kSheet, {0, 0, 0, 0});
  for (size_t k = 0; k < symbols.size() && k < 256; ++k) {
    unsigned char c = static_cast<unsigned char>(symbols[k]);
    if (c == ' ' || c == 0xA0) continue;  // blanks draw nothing
    Mask m = raster.Glyph(c, kEm, kStretch);
    if (m.width > kMaxInk) m = raster.Glyph(c, kEm, kStretch * kMaxInk / m.width);
    if (m.width == 0) continue;
    DrawCell(sheet, static_cast<int>(k), m, look);
  }
  return sheet;
}

}  // namespace

void WriteFontSheets(TextureOut& out, const std::string& symbols) {
  TextRaster raster(kFace);
  // Without the face the sheets would be blank and every text of the game invisible: fail the build instead.
  if (!raster.Ok()) {
    out.Fail(std::string("the font sheets need \"") + kFace + "\" (fonts-liberation)");
    return;
  }
  const Look normal{{1, 1, 1}, {0.82f, 0.91f, 1.0f}, {0.02f, 0.03f, 0.06f}, 1.6f, 2, false};
  const Look highlighted{{1.0f, 0.97f, 0.78f}, {1.0f, 0.60f, 0.12f}, {0.85f, 0.35f, 0.02f}, 1.3f, 2, true};
  out.Tga("Graphics/font.tga", Sheet(raster, symbols, normal));
  out.Tga("Graphics/font_p.tga", Sheet(raster, symbols, highlighted));
}

}  // namespace contentgen
