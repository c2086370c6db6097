// FontTexture: the face found through fontconfig, glyphs rasterised with FreeType into a sheet,
// text drawn as batched screen quads.
#include "media/font_texture.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstring>

namespace trevox {
namespace {

// Turns a face name into a sheet of glyph images and draws strings from it as textured screen
// quads. CreateGlyphSheet must come first, because it stores the device and fills both the texture
// and rects_; CreateDrawResources then allocates the vertex batch and records two state blocks.
// DrawOverlayText looks each character up in rects_, queues six vertices for it and hands full
// batches to Flush, with the state changes wrapped between capture and restore. The sheet may be
// rendered smaller than asked to fit the device, so scale_ links its texels to the pixels on
// screen. Release runs in the opposite order, since deleting the state blocks still needs device_.
constexpr float kDisplayDpi = 96.0f;  // the vertical dots per inch the sheet is rendered for
// Has to stay a multiple of 6: DrawOverlayText adds six vertices per character and flushes only
// when the count equals this value exactly.
constexpr uint32_t kBatchVertices = 300;  // 100 triangles, 50 characters
// The faintest texel the sheet keeps has alpha 0x11 = 17, so with an opaque colour it passes this
// test, while empty texels with alpha 0 are dropped.
constexpr uint32_t kAlphaRef = 8;

// The font file fontconfig picks for the face and style; "Arial" resolves to a metric-compatible face.
bool FindFaceFile(const std::string& face, uint32_t style, std::string* file, int* index) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(face.c_str()));
  if (pattern == nullptr) return false;
  FcPatternAddInteger(pattern, FC_WEIGHT, (style & kFontBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, (style & kFontItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // fontconfig expects both substitutions before a match: first the configured rules, which supply
  // aliases and fallback families, then defaults for whatever is still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // The match is the closest font installed, not necessarily one with the requested weight or
  // slant; RenderGlyph makes up for a missing style.
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return false;
  // The string stays owned by `match`, so it is copied into *file before the pattern is destroyed.
  FcChar8* path = nullptr;
  bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr;
  if (found) {
    *file = reinterpret_cast<const char*>(path);
    // One file can hold several faces, as font collections do; a pattern without an index means
    // the first.
    if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
  }
  FcPatternDestroy(match);
  return found;
}

// White-on-black coverage of the whole sheet, one byte per texel.
struct Coverage {
  uint32_t size = 0;
  std::vector<uint8_t> texels;
  // Texels outside the sheet are dropped, so a glyph reaching past an edge is cut off there.
  // Keeping the larger value lets overlapping neighbours, such as slanted glyphs, add to each
  // other instead of erasing what is already drawn.
  void Blend(int x, int y, uint8_t value) {
    if (x < 0 || y < 0 || x >= static_cast<int>(size) || y >= static_cast<int>(size)) return;
    uint8_t& t = texels[static_cast<size_t>(y) * size + static_cast<size_t>(x)];
    t = std::max(t, value);
  }
};

// Steps through the source by pitch rather than width, because FreeType may pad its rows. Reads
// one coverage byte per pixel, the layout FT_RENDER_MODE_NORMAL produces.
void CopyBitmap(const FT_Bitmap& bitmap, int x0, int y0, Coverage* sheet) {
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    for (unsigned col = 0; col < bitmap.width; ++col) {
      sheet->Blend(x0 + static_cast<int>(col), y0 + static_cast<int>(row), src[col]);
    }
  }
}

// Owns one FreeType library and one face for as long as a sheet is being rendered. The face is
// released before the library it came from, and the null checks cover an Open that stopped
// halfway.
class FreeTypeFace {
 public:
  ~FreeTypeFace() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }
  bool Open(const std::string& file, int index, uint32_t pixelHeight) {
    if (FT_Init_FreeType(&library_) != 0) return false;
    if (FT_New_Face(library_, file.c_str(), index, &face_) != 0) return false;
    // Width 0 tells FreeType to use the height for both directions; a height that was truncated to
    // 0 is raised to 1.
    return FT_Set_Pixel_Sizes(face_, 0, std::max<uint32_t>(pixelHeight, 1)) == 0;
  }
  FT_Face face() const { return face_; }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// Renders one character with the requested style; false when the face has no usable glyph.
bool RenderGlyph(FT_Face face, char c, uint32_t style) {
  // The cast keeps a negative char from being widened into a huge character code.
  if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) != 0) return false;
  // Bold and italic are synthesised only when the matched face lacks them, otherwise they would be
  // applied twice. Both work on the outline, so they come before rendering.
  if ((style & kFontBold) && !(face->style_flags & FT_STYLE_FLAG_BOLD)) FT_GlyphSlot_Embolden(face->glyph);
  if ((style & kFontItalic) && !(face->style_flags & FT_STYLE_FLAG_ITALIC)) FT_GlyphSlot_Oblique(face->glyph);
  return FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
}

}  // namespace

// FreeType needs no counterpart here, as each FreeTypeFace closes its own library.
void ShutDownFontLibrary() { FcFini(); }

// Only stores the request: a null face becomes an empty name and long names are cut to 79
// characters. No font is looked up until CreateGlyphSheet.
FontTexture::FontTexture(const char* face, uint32_t heightPoints, uint32_t styleFlags)
    : faceName_(std::string(face != nullptr ? face : "").substr(0, 79)),
      heightPoints_(heightPoints),
      styleFlags_(styleFlags) {}

FontTexture::~FontTexture() {
  // Must precede ReleaseGlyphSheet, which clears the device_ pointer needed to delete the state
  // blocks.
  ReleaseDrawResources();
  ReleaseGlyphSheet();
}

// The clamp keeps the index inside the 95 entries: 'A' (65) gives 65 - 32 = 33, while a newline
// (10) gives -22 and so the rectangle of the space.
const FontTexture::GlyphRect& FontTexture::Rect(char c) const {
  const int i = std::clamp(static_cast<int>(c) - kFirstGlyph, 0, kGlyphCount - 1);
  return rects_[static_cast<size_t>(i)];
}

// Sets size and scale, opens the face, packs the glyphs row by row into a coverage buffer and
// uploads that as a texture. A null device gives kInvalidCall, a face that cannot be found or
// opened kFail.
Status FontTexture::CreateGlyphSheet(RenderDevice* device) {
  if (device == nullptr) return kInvalidCall;
  device_ = device;
  // Larger type needs more room for the same 95 glyphs: 20 points still use 256 texels, 21 to 40
  // use 512, and 41 or more use 1024.
  const uint32_t wanted = heightPoints_ > 40 ? 1024 : heightPoints_ > 20 ? 512 : 256;
  sheetSize_ = wanted;
  scale_ = 1.0f;
  const uint32_t limit = device->Caps().maxTextureWidth;
  // A limit of 0 counts as no limit. Otherwise the sheet shrinks and the type with it: 512 wanted
  // on a device that allows 256 gives scale_ 0.5.
  if (limit > 0 && limit < wanted) {
    sheetSize_ = limit;
    scale_ = static_cast<float>(limit) / static_cast<float>(wanted);
  }
  int index = 0;
  FreeTypeFace ft;
  // A point is 1/72 inch, so 24 points at 96 dpi are 32 pixels, or 16 when scale_ is 0.5.
  const auto pixelHeight = static_cast<uint32_t>(static_cast<float>(heightPoints_) * scale_ * kDisplayDpi / 72.0f);
  if (!FindFaceFile(faceName_, styleFlags_, &faceFile_, &index) || !ft.Open(faceFile_, index, pixelHeight)) {
    return kFail;
  }
  FT_Face face = ft.face();
  // FreeType metrics count in 1/64 pixel, and adding 63 before the shift rounds up: 1850 becomes
  // 29. The descender is negative below the baseline, so subtracting it in the next line adds its
  // depth.
  const int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  const int lineHeight = static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender + 63) >> 6);
  Coverage sheet{sheetSize_, std::vector<uint8_t>(static_cast<size_t>(sheetSize_) * sheetSize_, 0)};
  const float size = static_cast<float>(sheetSize_);
  int x = 0, y = 0;
  for (int i = 0; i < kGlyphCount; ++i) {
    const char c = static_cast<char>(kFirstGlyph + i);
    const bool rendered = RenderGlyph(face, c, styleFlags_);
    // Read after RenderGlyph so that the extra width of synthetic bold is included. Adding 32
    // rounds to the nearest pixel (595 / 64 gives 9); a glyph that failed gets width 0 and draws
    // nothing visible.
    const int width = rendered ? static_cast<int>((face->glyph->advance.x + 32) >> 6) : 0;
    // Starts a new row when the glyph and its one-texel gap no longer fit. The gap keeps linear
    // filtering from picking up the neighbouring glyph.
    if (x + width + 1 > static_cast<int>(sheetSize_)) {
      x = 0;
      y += lineHeight + 1;
    }
    if (rendered) {
      // bitmap_top counts upwards from the baseline, so with an ascent of 29 and a top of 23 the
      // bitmap starts 6 rows below the top of the line.
      CopyBitmap(face->glyph->bitmap, x + face->glyph->bitmap_left, y + ascent - face->glyph->bitmap_top, &sheet);
    }
    rects_[static_cast<size_t>(i)] = {static_cast<float>(x) / size, static_cast<float>(y) / size,
                                      static_cast<float>(x + width) / size, static_cast<float>(y + lineHeight) / size};
    x += width + 1;
  }
  std::vector<uint32_t> texels(sheet.texels.size());
  for (size_t i = 0; i < texels.size(); ++i) {
    // Coverage 0x9C becomes 9 and then alpha 0x99; anything below 0x10 becomes fully transparent.
    // Colour is white wherever there is coverage, so modulating with the vertex colour yields the
    // text colour.
    const uint32_t alpha4 = sheet.texels[i] >> 4;  // the sheet keeps four bits per channel
    texels[i] = alpha4 == 0 ? 0u : ((alpha4 * 0x11u) << 24) | 0x00FFFFFFu;
  }
  texture_.reset();
  Status s = device->CreateTexture(sheetSize_, sheetSize_, 1, &texture_);
  if (Failed(s) || !texture_) return Failed(s) ? s : kFail;
  return texture_->SetLevel(0, texels.data());
}

// Used both to record the state blocks and, when these are unavailable, to set the states
// directly. A state changed for drawing belongs in this list, or savedState_ will not put it back.
void FontTexture::ApplyDrawState() {
  RenderDevice* d = device_;
  d->SetRenderState(RenderState::AlphaBlendEnable, 1);
  d->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
  d->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
  d->SetRenderState(RenderState::AlphaTestEnable, 1);
  d->SetRenderState(RenderState::AlphaRef, kAlphaRef);
  d->SetRenderState(RenderState::AlphaFunc, static_cast<uint32_t>(CompareFunc::GreaterEqual));
  d->SetRenderState(RenderState::FillMode, static_cast<uint32_t>(Fill::Solid));
  d->SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::CCW));
  d->SetRenderState(RenderState::ZEnable, 0);
  d->SetRenderState(RenderState::StencilEnable, 0);
  d->SetRenderState(RenderState::Clipping, 1);
  d->SetRenderState(RenderState::EdgeAntialias, 0);
  d->SetRenderState(RenderState::ClipPlaneEnable, 0);
  d->SetRenderState(RenderState::VertexBlend, 0);
  d->SetRenderState(RenderState::FogEnable, 0);
  auto stage = [d](uint32_t s, TextureStageState state, uint32_t value) { d->SetTextureStageState(s, state, value); };
  stage(0, TextureStageState::ColorOp, static_cast<uint32_t>(TextureOp::Modulate));
  stage(0, TextureStageState::ColorArg1, static_cast<uint32_t>(TextureArg::Texture));
  stage(0, TextureStageState::ColorArg2, static_cast<uint32_t>(TextureArg::Diffuse));
  stage(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::Modulate));
  stage(0, TextureStageState::AlphaArg1, static_cast<uint32_t>(TextureArg::Texture));
  stage(0, TextureStageState::AlphaArg2, static_cast<uint32_t>(TextureArg::Diffuse));
  stage(0, TextureStageState::MinFilter, static_cast<uint32_t>(TextureFilter::Point));
  stage(0, TextureStageState::MagFilter, static_cast<uint32_t>(TextureFilter::Point));
  stage(0, TextureStageState::MipFilter, static_cast<uint32_t>(TextureFilter::None));
  stage(0, TextureStageState::TexCoordIndex, 0);
  stage(0, TextureStageState::TextureTransformFlags, 0);
  stage(1, TextureStageState::ColorOp, static_cast<uint32_t>(TextureOp::Disable));
  stage(1, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::Disable));
}

// Runs ApplyDrawState between begin and end, so that every block recorded here covers the same set
// of states.
Status FontTexture::RecordDrawState(StateBlockId* out) {
  Status s = device_->BeginStateBlock();
  if (Failed(s)) return s;
  ApplyDrawState();
  return device_->EndStateBlock(out);
}

// Needs the device from CreateGlyphSheet. Failing to record the state blocks is not an error:
// haveStateBlocks_ stays false and DrawOverlayText sets the states one by one.
Status FontTexture::CreateDrawResources() {
  if (device_ == nullptr) return kInvalidCall;
  vertices_.assign(kBatchVertices, ScreenVertexNoSpecular{});
  // The same states are recorded twice: one set is applied for drawing, the other captures what the
  // caller had so it can be put back afterwards.
  haveStateBlocks_ = !Failed(RecordDrawState(&savedState_)) && !Failed(RecordDrawState(&drawState_));
  return kOk;
}

// Clearing the flag means a second call deletes nothing again. With the vertex store emptied,
// DrawOverlayText returns kInvalidCall until CreateDrawResources has run once more.
void FontTexture::ReleaseDrawResources() {
  if (device_ != nullptr && haveStateBlocks_) {
    device_->DeleteStateBlock(savedState_);
    device_->DeleteStateBlock(drawState_);
  }
  haveStateBlocks_ = false;
  vertices_.clear();
  vertices_.shrink_to_fit();
}

void FontTexture::ReleaseGlyphSheet() {
  texture_.reset();
  device_ = nullptr;
}

Status FontTexture::Flush(uint32_t vertexCount) {
  if (vertexCount == 0) return kOk;
  return device_->DrawTriangles(vertexCount / 3, vertices_.data(), sizeof(ScreenVertexNoSpecular));
}

Status FontTexture::DrawOverlayText(float x, float y, Color color, const char* text, uint32_t flags) {
  if (device_ == nullptr || !texture_ || vertices_.size() < kBatchVertices || text == nullptr) return kInvalidCall;
  if (haveStateBlocks_) {
    // Captures the caller's current values afresh on every draw, before drawState_ overwrites
    // them.
    device_->CaptureStateBlock(savedState_);
    device_->ApplyStateBlock(drawState_);
  } else {
    ApplyDrawState();
  }
  // Both filters are part of the recorded states, so this override is undone by savedState_ as
  // well.
  if (flags & kFontFiltered) {
    device_->SetTextureStageState(0, TextureStageState::MagFilter, static_cast<uint32_t>(TextureFilter::Linear));
    device_->SetTextureStageState(0, TextureStageState::MinFilter, static_cast<uint32_t>(TextureFilter::Linear));
  }
  device_->SetTexture(0, texture_.get());
  device_->SetVertexLayout(VertexLayout::ScreenNoSpecular);
  const float sheet = static_cast<float>(sheetSize_);
  const float startX = x;
  uint32_t used = 0;
  Status status = kOk;
  for (const char* p = text; *p != '\0'; ++p) {
    const char c = *p;
    if (c == '\n') {
      x = startX;
      // Every rectangle has the same height, so the first serves as the line height. Dividing by
      // scale_ returns to the requested size: 18 sheet texels at scale 0.5 advance 36 pixels.
      y += (rects_[0].bottom - rects_[0].top) * sheet / scale_;
      continue;
    }
    if (c < kFirstGlyph || c > kLastGlyph) continue;
    const GlyphRect& r = Rect(c);
    const float w = (r.right - r.left) * sheet / scale_;
    const float h = (r.bottom - r.top) * sheet / scale_;
    // Shifts the whole quad half a pixel left and up without resizing it: x = 10 and w = 8 span
    // 9.5 to 17.5.
    const float l = x - 0.5f, t = y - 0.5f, rt = x + w - 0.5f, b = y + h - 0.5f;
    ScreenVertexNoSpecular* v = &vertices_[used];
    v[0] = {l, b, 0.9f, 1.0f, color, r.left, r.bottom};
    v[1] = {l, t, 0.9f, 1.0f, color, r.left, r.top};
    v[2] = {rt, b, 0.9f, 1.0f, color, r.right, r.bottom};
    v[3] = {rt, t, 0.9f, 1.0f, color, r.right, r.top};
    v[4] = {rt, b, 0.9f, 1.0f, color, r.right, r.bottom};
    v[5] = {l, t, 0.9f, 1.0f, color, r.left, r.top};
    used += 6;
    x += w;
    // Flushing at once keeps the next character's six vertices inside vertices_; the 50th
    // character triggers it.
    if (used == kBatchVertices) {
      status = Flush(used);
      used = 0;
    }
  }
  // Draws what is left of the last batch; after exactly 50 characters nothing is left and Flush
  // returns kOk.
  const Status last = Flush(used);
  if (!Failed(status)) status = last;
  if (haveStateBlocks_) {
    device_->ApplyStateBlock(savedState_);
  }
  return status;
}

}  // namespace trevox
