// WriteTextures: every .bmp and .tga of the game folder, common ones in Graphics/, per-stage ones in the themes.
#include "contentgen/textures.h"

#include <cstdio>

namespace contentgen {

void TextureOut::Bmp(const std::string& relative, const Image& img) {
  if (!WriteBytes(root_ + "/" + relative, EncodeBmp(img))) ok_ = false;
  written_.push_back(relative);
}

void TextureOut::Tga(const std::string& relative, const Image& img, bool rle) {
  if (!WriteBytes(root_ + "/" + relative, EncodeTga(img, rle))) ok_ = false;
  written_.push_back(relative);
}

void TextureOut::Fail(const std::string& why) {
  std::fprintf(stderr, "contentgen: %s\n", why.c_str());
  ok_ = false;
}

bool WriteTextures(const Options& options) {
  TextureOut out(options.outDir);
  WriteFontSheets(out, ReadSymbolList(options.languageFile));
  WriteMenuTextures(out);
  WriteBrandTextures(out);
  WriteEffectTextures(out);
  WritePreviewTextures(out);
  WriteModelSkinTextures(out);
  for (int stage = 1; stage <= 3; ++stage) WriteStageTextures(out, Stage(stage));
  if (!out.Ok()) std::fprintf(stderr, "contentgen: some textures could not be written\n");
  return out.Ok();
}

}  // namespace contentgen
