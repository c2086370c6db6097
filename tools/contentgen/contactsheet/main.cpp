// contactsheet: one PNG showing every generated texture of a game folder, or flat-shaded previews of every
// model the generator builds, for looking over the game's content at a glance.
//   contactsheet GAME_DIR OUT.png            every .bmp / .tga under GAME_DIR, with its name and size
//   contactsheet --models OUT.png [GAME_DIR]       every model (bricks: each kind once per stage), textured
//                                                  from GAME_DIR when given
//   contactsheet --model PATH OUT.png [GAME_DIR]   one model, large (PATH as in the game folder: "Graphics/ball.x")
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"
#pragma GCC diagnostic pop

#include "contentgen/contactsheet/preview.h"
#include "contentgen/image.h"
#include "contentgen/models.h"
#include "contentgen/text_raster.h"

using namespace contentgen;

namespace {

// Turns the command line into one PNG: a grid of the texture files found under a folder, or model
// previews drawn by ModelSheet and RenderModel. TextureSheet collects and sorts the paths, shrinks
// or enlarges each picture into its own cell and captions it through Label. The model modes
// receive a finished Image instead. Both routes end in WritePng, which writes three channels and
// drops alpha. The exit code is 0 for success, 1 for a failed job and 2 for wrong usage.
constexpr int kTile = 200, kLabel = 28, kColumns = 8;

// Uses the text mask as coverage, so glyph edges blend with the sheet. Text is cut after kTile
// pixels to keep a long path from running across its neighbours; Over ignores what falls outside
// the sheet in the last column.
void Label(Image& sheet, TextRaster& raster, const std::string& text, int x0, int y0) {
  Mask m = raster.Text(text, 13, 1.0f);
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width && x < kTile; ++x) sheet.Over(x0 + x, y0 + y, {0.9f, 0.9f, 0.9f}, m.At(x, y));
}

bool WritePng(const Image& img, const std::string& path) {
  std::vector<uint8_t> rgb = img.Bytes(3);
  std::error_code ec;
  std::filesystem::path p(path);
  // A bare file name has an empty parent, so there is no folder to create. An error here is not
  // reported by itself: the PNG write below then fails and the caller gets false.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  return stbi_write_png(path.c_str(), img.Width(), img.Height(), 3, rgb.data(), img.Width() * 3) != 0;
}

int TextureSheet(const std::string& dir, const std::string& outPath) {
  std::vector<std::string> files;
  std::error_code ec;
  // With the error_code overloads a missing folder does not throw; it ends the loop with no files
  // and leads to the message below. An error midway keeps the paths found so far.
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::string ext = it->path().extension().string();
    // The comparison is case-sensitive, so a file ending in ".BMP" is left out.
    if (ext == ".bmp" || ext == ".tga") files.push_back(std::filesystem::relative(it->path(), dir).string());
  }
  // Directory order is unspecified; sorting gives the same folder the same layout on every
  // machine.
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "contactsheet: no textures under %s\n", dir.c_str());
    return 1;
  }
  // Rounds up so that a part-filled last row gets space: 17 files give (17 + 7) / 8 = 3 rows.
  const int rows = (static_cast<int>(files.size()) + kColumns - 1) / kColumns;
  Image sheet(kColumns * kTile, rows * (kTile + kLabel), {0.12f, 0.12f, 0.13f, 1});
  TextRaster raster("Liberation Sans");
  for (size_t i = 0; i < files.size(); ++i) {
    int w, h, n;
    // Asking for 4 channels makes p[3] valid below even for a 24-bit BMP, whose alpha is then
    // filled in as 255.
    unsigned char* px = stbi_load((dir + "/" + files[i]).c_str(), &w, &h, &n, 4);
    const int tx = static_cast<int>(i % kColumns) * kTile, ty = static_cast<int>(i / kColumns) * (kTile + kLabel);
    if (!px) {
      // An undecodable file keeps its cell, so the gap is visible in the sheet; the run still
      // counts as a success.
      Label(sheet, raster, files[i] + " UNREADABLE", tx + 4, ty + kTile + 4);
      continue;
    }
    // The smaller ratio fits both sides into 192 pixels. A 64x32 texture gets scale min(3, 6) = 3,
    // is drawn at 192x96 and starts 4 pixels from the left and 52 from the top of its cell.
    const float scale = std::min((kTile - 8.0f) / w, (kTile - 8.0f) / h);
    // At least one pixel stays visible: 1024x2 scales by 0.1875, which would leave a height of 0.
    const int dw = std::max(1, static_cast<int>(w * scale)), dh = std::max(1, static_cast<int>(h * scale));
    const int ox = tx + (kTile - dw) / 2, oy = ty + (kTile - dh) / 2;
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x) {
        // Nearest-pixel lookup, which keeps enlarged texels sharp. The min guards against x /
        // scale rounding up to w or h at the far edge.
        int sx = std::min(w - 1, static_cast<int>(x / scale)), sy = std::min(h - 1, static_cast<int>(y / scale));
        const unsigned char* p = px + (static_cast<size_t>(sy) * w + sx) * 4;
        bool check = ((x / 8) + (y / 8)) % 2 == 0;  // a checkerboard shows transparency
        float bg = check ? 0.3f : 0.2f, a = p[3] / 255.0f;
        sheet.At(ox + x, oy + y) = {p[0] / 255.0f * a + bg * (1 - a), p[1] / 255.0f * a + bg * (1 - a),
                                    p[2] / 255.0f * a + bg * (1 - a), 1};
      }
    stbi_image_free(px);
    Label(sheet, raster, files[i] + "  " + std::to_string(w) + "x" + std::to_string(h), tx + 4, ty + kTile + 4);
  }
  if (!WritePng(sheet, outPath)) {
    std::fprintf(stderr, "contactsheet: cannot write %s\n", outPath.c_str());
    return 1;
  }
  std::printf("contactsheet: %zu textures -> %s\n", files.size(), outPath.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Must be tested before the plain form, because "--models OUT.png" also has argc 3 and would
  // otherwise be taken for a folder name.
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--models") == 0) {
    Image sheet = ModelSheet(argc == 4 ? argv[3] : "");
    if (!WritePng(sheet, argv[2])) return 1;
    std::printf("contactsheet: models -> %s\n", argv[2]);
    return 0;
  }
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--model") == 0) {
    TextureCache textures(argc == 5 ? argv[4] : "");
    // The vector returned by BuildAllModels lives until the loop ends, so f stays valid while it
    // is rendered. The path has to match exactly.
    for (const ModelFile& f : BuildAllModels())
      if (f.path == argv[2]) {
        Image tile(512, 512, {0.06f, 0.06f, 0.08f, 1});
        // The folder keeps its slash because Find joins it directly to the texture name:
        // "Graphics/ball.x" gives "Graphics/". Without a slash, npos + 1 wraps to 0 and the folder
        // is empty.
        RenderModel(f.model, M4{}, tile, &textures, f.path.substr(0, f.path.rfind('/') + 1));
        return WritePng(tile, argv[3]) ? 0 : 1;
      }
    std::fprintf(stderr, "contactsheet: no model %s\n", argv[2]);
    return 1;
  }
  if (argc == 3) return TextureSheet(argv[1], argv[2]);
  std::fprintf(stderr, "usage: contactsheet GAME_DIR OUT.png | --models OUT.png [GAME_DIR] | --model PATH OUT.png [GAME_DIR]\n");
  return 2;
}
