// The texture writers' shared pieces: where files go, and the painters of each group of textures.
#pragma once

#include <string>
#include <vector>

#include "contentgen/generators.h"
#include "contentgen/image.h"
#include "contentgen/theme.h"

namespace contentgen {

// The desktop's name for the game: its .desktop file, metainfo and icons are named after it.
inline constexpr const char* kApplicationId = "io.github.trevox.Trevox";

// Collects written files under the game folder; `ok` turns false at the first failed write.
class TextureOut {
 public:
  explicit TextureOut(std::string root) : root_(std::move(root)) {}
  void Bmp(const std::string& relative, const Image& img);
  void Tga(const std::string& relative, const Image& img, bool rle = false);
  void Png(const std::string& relative, const Image& img);
  // Records a failure that is not a write error (a missing font), with its message on stderr.
  void Fail(const std::string& why);
  bool Ok() const { return ok_; }
  const std::vector<std::string>& Written() const { return written_; }

 private:
  std::string root_;
  bool ok_ = true;
  std::vector<std::string> written_;
};

// The font sheets' cell order: the "SymbolList" of the ENGLISH section, or the built-in list when the file or
// key is missing. Returned as ISO-8859-1 bytes.
std::string ReadSymbolList(const std::string& languageFile);
std::string DefaultSymbolList();

void WriteFontSheets(TextureOut& out, const std::string& symbols);
void WriteMenuTextures(TextureOut& out);
void WriteBrandTextures(TextureOut& out);   // title, logos, cursor, icon
void WriteEffectTextures(TextureOut& out);  // animation sheets and glow sprites
void WriteStageTextures(TextureOut& out, const StageTheme& theme);
void WritePreviewTextures(TextureOut& out);     // the nine mission previews and the lock mark
void WriteModelSkinTextures(TextureOut& out);   // textures the common models name
// Cell art for the bonus capsules, in the order of the bonus table (16 cells of a 4 x 4 sheet).
Image BonusLabelSheet();
// The capsule colour of bonus `index` (0..15, in the order of the bonus table).
Rgb BonusColour(int index);

}  // namespace contentgen
