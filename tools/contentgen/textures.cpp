// WriteTextures: every .bmp and .tga of the game folder, common ones in Graphics/, per-stage ones in the themes.
#include "contentgen/textures.h"

#include <cstdio>
#include <functional>
#include <future>
#include <vector>

namespace contentgen {

void TextureOut::Bmp(const std::string& relative, const Image& img) {
  if (!WriteBytes(root_ + "/" + relative, EncodeBmp(img))) ok_ = false;
  written_.push_back(relative);
}

void TextureOut::Tga(const std::string& relative, const Image& img, bool rle) {
  if (!WriteBytes(root_ + "/" + relative, EncodeTga(img, rle))) ok_ = false;
  written_.push_back(relative);
}

void TextureOut::Png(const std::string& relative, const Image& img) {
  if (!WriteBytes(root_ + "/" + relative, EncodePng(img))) ok_ = false;
  written_.push_back(relative);
}

void TextureOut::Fail(const std::string& why) {
  std::fprintf(stderr, "contentgen: %s\n", why.c_str());
  ok_ = false;
}

bool WriteTextures(const Options& options) {
  const std::string symbols = ReadSymbolList(options.languageFile);
  // The groups write disjoint files from their own seeds, so painting them side by side changes no byte.
  const std::vector<std::function<void(TextureOut&)>> groups = {
      [&](TextureOut& out) {
        WriteFontSheets(out, symbols);
        WriteMenuTextures(out);
      },
      [](TextureOut& out) {
        WriteBrandTextures(out);
        WritePreviewTextures(out);
        WriteModelSkinTextures(out);
      },
      [](TextureOut& out) { WriteEffectTextures(out); },
      [](TextureOut& out) { WriteStageTextures(out, Stage(1)); },
      [](TextureOut& out) { WriteStageTextures(out, Stage(2)); },
      [](TextureOut& out) { WriteStageTextures(out, Stage(3)); },
  };
  std::vector<std::future<bool>> running;
  for (const auto& group : groups)
    running.push_back(std::async(std::launch::async, [&options, &group] {
      TextureOut out(options.outDir);
      group(out);
      return out.Ok();
    }));
  bool ok = true;
  for (auto& r : running) ok = r.get() && ok;
  if (!ok) std::fprintf(stderr, "contentgen: some textures could not be written\n");
  return ok;
}

}  // namespace contentgen
