// FontTexture: a text font rasterised once into a glyph sheet and drawn in batches; the frame-rate
// overlay uses it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render_device.h"

namespace trevox {

// Style flags at construction.
constexpr uint32_t kFontBold = 1;
constexpr uint32_t kFontItalic = 2;
// DrawOverlayText flag: linear instead of point sampling.
constexpr uint32_t kFontFiltered = 4;

constexpr char kFirstGlyph = ' ';
constexpr char kLastGlyph = '~';
constexpr int kGlyphCount = kLastGlyph - kFirstGlyph + 1;

// Releases what the font lookup keeps for the whole process (fontconfig's configuration and caches), so leak
// checkers see a clean exit; the next font made after it starts the library again.
void ShutDownFontLibrary();

class FontTexture {
 public:
  struct GlyphRect {  // fractions of the sheet
    float left = 0, top = 0, right = 0, bottom = 0;
  };

  FontTexture(const char* face, uint32_t heightPoints, uint32_t styleFlags);
  ~FontTexture();
  FontTexture(const FontTexture&) = delete;
  FontTexture& operator=(const FontTexture&) = delete;

  // Finds the face (through the system's font configuration) and renders " " ... "~" into the sheet.
  Status CreateGlyphSheet(RenderDevice* device);
  // The vertex store and the two recorded state sets (drawing, and the state saved around drawing).
  Status CreateDrawResources();
  void ReleaseDrawResources();
  void ReleaseGlyphSheet();
  // x, y in pixels; "\n" starts a new line; characters outside " " ... "~" are skipped.
  Status DrawOverlayText(float x, float y, Color color, const char* text, uint32_t flags);

  Texture* GlyphTexture() const { return texture_.get(); }
  uint32_t SheetSize() const { return sheetSize_; }
  float Scale() const { return scale_; }
  const GlyphRect& Rect(char c) const;  // c in " " ... "~"
  const std::string& FaceFile() const { return faceFile_; }

 private:
  Status RecordDrawState(StateBlockId* out);
  void ApplyDrawState();
  Status Flush(uint32_t vertexCount);

  std::string faceName_;
  uint32_t heightPoints_;
  uint32_t styleFlags_;
  RenderDevice* device_ = nullptr;
  std::unique_ptr<Texture> texture_;
  uint32_t sheetSize_ = 0;
  float scale_ = 1.0f;
  std::array<GlyphRect, kGlyphCount> rects_{};
  std::vector<ScreenVertexNoSpecular> vertices_;
  StateBlockId drawState_ = 0, savedState_ = 0;
  bool haveStateBlocks_ = false;
  std::string faceFile_;
};

}  // namespace trevox
