// FreeType rasterising of single glyphs and short texts into coverage masks.
#include "contentgen/text_raster.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace contentgen {

namespace {

// Turns a font pattern into a file through fontconfig, opens it with FreeType and renders Latin-1
// text into one coverage mask. The constructor does the lookup once, and a failure leaves the face
// null, after which Text returns empty masks. Text places rendered glyphs along a pen, then merges
// them in a mask cut to their bounds. It changes the size and transform held in the face, so one
// raster must not be used by two threads at once.
std::string FindFontFile(const std::string& pattern) {
  // Texture groups are painted on several threads; the font lookup is done one at a time.
  static std::mutex lookup;
  std::lock_guard<std::mutex> lock(lookup);
  std::string file;
  if (!FcInit()) return file;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) return file;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match) {
    FcChar8* path = nullptr;
    // The path belongs to the match, so it is copied before the match is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) file = reinterpret_cast<char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return file;
}

FT_Face AsFace(void* f) { return static_cast<FT_Face>(f); }

}  // namespace

TextRaster::TextRaster(const std::string& pattern) {
  file_ = FindFontFile(pattern);
  FT_Library lib = nullptr;
  if (file_.empty() || FT_Init_FreeType(&lib) != 0) {
    std::fprintf(stderr, "contentgen: no font for \"%s\"\n", pattern.c_str());
    return;
  }
  // Stored before the face is opened, so the destructor frees the library even when that fails.
  library_ = lib;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, file_.c_str(), 0, &face) != 0) {
    std::fprintf(stderr, "contentgen: cannot open font %s\n", file_.c_str());
    return;
  }
  face_ = face;
}

TextRaster::~TextRaster() {
  // The face goes first, since closing the library also destroys its faces.
  if (face_) FT_Done_Face(AsFace(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool TextRaster::HasGlyph(unsigned char code) { return face_ && FT_Get_Char_Index(AsFace(face_), code) != 0; }

Mask TextRaster::Text(const std::string& latin1, float pixelHeight, float stretchX, float tracking) {
  Mask out;
  if (!face_) return out;
  FT_Face face = AsFace(face_);
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::lround(pixelHeight)));
  // Factors are 16.16 fixed point: a stretch of 1.5 becomes 98304, and 0x10000 is 1.
  FT_Matrix m{static_cast<FT_Fixed>(stretchX * 65536), 0, 0, 0x10000};
  FT_Set_Transform(face, &m, nullptr);
  // First pass: measure; second: draw. Pen positions in 26.6 fixed point.
  struct Placed {
    int left, top, w, h;
    std::vector<float> bits;
  };
  std::vector<Placed> glyphs;
  float pen = 0;
  int minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30);
  for (unsigned char ch : latin1) {
    // A character that fails to load is skipped and does not move the pen.
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER) != 0) continue;
    FT_GlyphSlot g = face->glyph;
    // bitmap_top counts up from the baseline while mask rows count down, hence the minus.
    Placed p{static_cast<int>(std::lround(pen)) + g->bitmap_left, -g->bitmap_top, static_cast<int>(g->bitmap.width),
             static_cast<int>(g->bitmap.rows), {}};
    // The next load reuses the glyph slot, so the pixels are copied out.
    p.bits.resize(static_cast<size_t>(p.w) * p.h);
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) p.bits[y * p.w + x] = g->bitmap.buffer[y * g->bitmap.pitch + x] / 255.0f;
    // A space has no pixels and must not widen the bounds, but it still advances the pen.
    if (p.w > 0 && p.h > 0) {
      minX = std::min(minX, p.left);
      maxX = std::max(maxX, p.left + p.w);
      minY = std::min(minY, p.top);
      maxY = std::max(maxY, p.top + p.h);
    }
    glyphs.push_back(std::move(p));
    // Advances are in 1/64 pixel: 640 moves the pen by 10.
    pen += g->advance.x / 64.0f + tracking;
  }
  if (minX > maxX) return out;
  out.width = maxX - minX;
  out.height = maxY - minY;
  // With minX = -2 the pen started at mask column 2.
  out.originX = static_cast<float>(-minX);
  out.baselineY = static_cast<float>(-minY);
  out.value.assign(static_cast<size_t>(out.width) * out.height, 0.0f);
  for (const Placed& p : glyphs)
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        float& v = out.value[static_cast<size_t>(p.top - minY + y) * out.width + (p.left - minX + x)];
        // Glyph boxes may overlap; the maximum keeps an empty corner from erasing a neighbour and
        // coverage from passing 1.
        v = std::max(v, p.bits[y * p.w + x]);
      }
  return out;
}

Mask TextRaster::Glyph(unsigned char code, float pixelHeight, float stretchX) {
  return Text(std::string(1, static_cast<char>(code)), pixelHeight, stretchX);
}

}  // namespace contentgen
