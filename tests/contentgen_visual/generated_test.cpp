// Everything the visual generator writes: each texture decodes at its size, the font sheets follow the symbol
// list, every model parses with counts that agree, hulls are closed, sizes match the game's, and two runs
// give the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include <unistd.h>

#include "stb_image.h"

#include "contentgen/generators.h"
#include "contentgen/models.h"
#include "contentgen/textures.h"
#include "xcheck.h"

namespace fs = std::filesystem;
using namespace contentgen;

namespace {

// CTest runs every test in a process of its own, several at once: each process writes its own folders.
const std::string kRoot = std::string(TREVOX_TEST_TMP) + "/contentgen_visual/" + std::to_string(getpid());
// Read by all the tests of the fixture and left unchanged by them; the second folder is filled by
// the repeat-run test alone.
const std::string kRun1 = kRoot + "/run1";
const std::string kRun2 = kRoot + "/run2";
// Given to the generator and also read by the font test, so both take their symbol list from the
// same file.
const std::string kLanguage = std::string(TREVOX_SOURCE_DIR) + "/data/language.ini";

// Empties dir and writes the full set of textures and models into it. Models are not attempted
// once the textures have failed, and the result is false if either step fails.
bool Generate(const std::string& dir) {
  std::error_code ec;
  // Process ids come round again, so a folder left by an interrupted run may exist; its old files
  // would upset the tests that count files. The error_code form reports trouble through ec instead
  // of throwing.
  fs::remove_all(dir, ec);
  Options o;
  o.outDir = dir;
  o.languageFile = kLanguage;
  return WriteTextures(o) && WriteModels(o);
}

// Generates once for the whole suite and lets each test read the result. Tests must therefore
// treat the first folder as read-only, or the outcome would depend on their order.
class Generated : public ::testing::Test {
 protected:
  // The result is kept in a flag and asserted in SetUp, so that after a failed generation each
  // test fails at once with its body skipped.
  static void SetUpTestSuite() { generatedOk_ = Generate(kRun1); }
  static void TearDownTestSuite() {
    std::error_code ec;
    // Removes the root of this process, which takes the second run's folder with it.
    fs::remove_all(kRoot, ec);
  }
  void SetUp() override { ASSERT_TRUE(generatedOk_); }
  static std::string Path(const std::string& rel) { return kRun1 + "/" + rel; }
  // Files below the first run's folder with the given extension, which includes the dot. The paths
  // are relative to that folder and sorted, since directory iteration has no defined order.
  static std::vector<std::string> Files(const std::string& ext) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(kRun1))
      if (e.is_regular_file() && e.path().extension() == ext) out.push_back(fs::relative(e.path(), kRun1).string());
    std::sort(out.begin(), out.end());
    return out;
  }
  static bool generatedOk_;
};
bool Generated::generatedOk_ = false;

// Expected size and channel count of one image. In kCommon the path starts at the output folder,
// while in kStage it is a bare file name.
struct Texture {
  const char* path;
  int w, h, channels;
};

// Common textures; every theme folder adds the stage set below.
const Texture kCommon[] = {
    {"Graphics/font.tga", 512, 512, 4},         {"Graphics/font_p.tga", 512, 512, 4},
    {"Graphics/menubutton.tga", 256, 128, 4},   {"Graphics/menuzas.tga", 512, 64, 4},
    {"Graphics/menuback1.tga", 512, 512, 4},    {"Graphics/menuback.bmp", 1024, 1024, 3},
    {"Graphics/slider_panel.tga", 256, 64, 4},  {"Graphics/slider.tga", 64, 64, 4},
    {"Graphics/scroll_arrow.tga", 64, 64, 4},
    {"Graphics/menuflame.bmp", 512, 512, 3},    {"Graphics/title2.tga", 512, 256, 4},
    {"Graphics/explosion.bmp", 512, 512, 3},    {"Graphics/explosionr.bmp", 512, 512, 3},
    {"Graphics/deviceexplosion.bmp", 512, 512, 3}, {"Graphics/robotappear.bmp", 512, 512, 3},
    {"Graphics/flash.bmp", 256, 256, 3},        {"Graphics/beg.tga", 256, 64, 4},
    {"Graphics/particle.bmp", 64, 64, 3},       {"Graphics/flame.tga", 64, 64, 4},
    {"Graphics/brickdestroy.tga", 64, 64, 4},   {"Graphics/bonus.tga", 128, 128, 4},
    {"Graphics/magnet.tga", 256, 64, 4},        {"Graphics/shield.tga", 256, 64, 4},
    {"Graphics/sparkle.tga", 32, 32, 4},        {"Graphics/bullet.bmp", 32, 64, 3},
    {"Graphics/enemybullet.bmp", 32, 64, 3},    {"Graphics/redrect.bmp", 32, 32, 3},
    {"Graphics/x.tga", 256, 256, 4},            {"Graphics/logo_vendor.bmp", 512, 512, 3},
    {"Graphics/logo_distributor.bmp", 256, 256, 3}, {"Resources/cursor.tga", 32, 32, 4},
    {"Resources/icon.tga", 64, 64, 4},          {"Graphics/paddlemetal.bmp", 128, 128, 3},
    {"Graphics/robotskin.bmp", 128, 128, 3},    {"Graphics/bonuslabels.bmp", 512, 512, 3},
    {"Graphics/threatglow.tga", 64, 64, 4},
};
// These names are appended directly to a stage's folder, so that folder string has to end in a
// slash.
const Texture kStage[] = {
    {"background.bmp", 1024, 1024, 3}, {"bottomwall.tga", 1024, 16, 4}, {"topwall.bmp", 1024, 32, 3},
    {"leftwall.bmp", 32, 1024, 3},     {"stats.bmp", 256, 1024, 3},     {"brickface.bmp", 128, 64, 3},
};

// A failed load ends only this helper, so the calling loop goes on and the remaining textures are
// still checked.
void ExpectTexture(const std::string& path, int w, int h, int channels) {
  int dw = 0, dh = 0, dn = 0;
  // The final 0 asks for the file's own channels. Passing 4 would expand each image to RGBA in
  // memory, although dn would still report the original count.
  unsigned char* px = stbi_load(path.c_str(), &dw, &dh, &dn, 0);
  ASSERT_NE(px, nullptr) << path << ": " << stbi_failure_reason();
  stbi_image_free(px);
  EXPECT_EQ(dw, w) << path;
  EXPECT_EQ(dh, h) << path;
  EXPECT_EQ(dn, channels) << path;
}

}  // namespace

TEST_F(Generated, EveryTextureDecodesAtItsSize) {
  for (const Texture& t : kCommon) ExpectTexture(Path(t.path), t.w, t.h, t.channels);
  for (int m = 1; m <= 3; ++m)
    for (int e = 1; e <= 3; ++e)
      ExpectTexture(Path("Graphics/mission" + std::to_string(m) + "-episode" + std::to_string(e) + ".bmp"), 256, 256, 3);
  for (int s = 1; s <= 3; ++s)
    for (const Texture& t : kStage) ExpectTexture(Path(Stage(s).folder + t.path), t.w, t.h, t.channels);
}

TEST_F(Generated, TexturesArePowersOfTwoAndNoneIsUnlisted) {
  std::vector<std::string> all = Files(".bmp"), tga = Files(".tga");
  all.insert(all.end(), tga.begin(), tga.end());
  // The test above shows that each listed file exists, so an equal total leaves no room for an
  // unlisted one: 36 common, 9 episode pictures and 3 times 6 stage textures make 63.
  EXPECT_EQ(all.size(), std::size(kCommon) + 9 + 3 * std::size(kStage));
  for (const std::string& f : all) {
    int w, h, n;
    // Reads the dimensions from the header without decoding the pixels.
    ASSERT_TRUE(stbi_info(Path(f).c_str(), &w, &h, &n)) << f;
    // w & (w - 1) clears the lowest set bit, leaving zero only for a power of two: 256 & 255 is 0,
    // but 96 & 95 is 64. Zero itself would pass that test, hence the separate w > 0.
    EXPECT_TRUE(w > 0 && (w & (w - 1)) == 0 && w <= 1024) << f << " width " << w;
    EXPECT_TRUE(h > 0 && (h & (h - 1)) == 0 && h <= 1024) << f << " height " << h;
  }
}

TEST_F(Generated, StageFilesLiveOnlyInTheThemeFolders) {
  // A common file hides a theme file of the same name, so per-stage names must not appear in Graphics/.
  std::set<std::string> common;
  // This iterator does not descend, so the files in the theme folders below Graphics stay out of
  // the set.
  for (const auto& e : fs::directory_iterator(Path("Graphics")))
    if (e.is_regular_file()) common.insert(e.path().filename().string());
  for (const Texture& t : kStage) EXPECT_EQ(common.count(t.path), 0u) << t.path;
  for (const std::string& kind : BrickKinds()) EXPECT_EQ(common.count(kind + ".x"), 0u) << kind;
  const auto& coloured = VariantBrickKinds();
  for (int s = 1; s <= 3; ++s)
    for (const std::string& kind : BrickKinds())
      for (int v = 0; v <= 9; ++v) {
        std::string name = kind + (v ? std::to_string(v) : "") + ".x";
        // The plain form, v = 0, must exist for each kind, while numbers 1 to 9 must exist for the
        // coloured kinds and be absent for the others. A surplus file fails here just as a lacking
        // one does.
        bool wanted = v == 0 || std::find(coloured.begin(), coloured.end(), kind) != coloured.end();
        EXPECT_EQ(fs::exists(Path(Stage(s).folder + name)), wanted) << Stage(s).folder << name;
      }
}

TEST_F(Generated, AThemeLoadFitsTheModelRegistry) {
  // The registry keeps 100 models per theme load: the common folder and one theme folder together.
  size_t common = 0;
  // Adds 1 for each model directly in Graphics. Those in the theme folders are counted separately
  // below, because only one theme is loaded along with the common ones.
  for (const auto& e : fs::directory_iterator(Path("Graphics"))) common += e.path().extension() == ".x";
  for (int s = 1; s <= 3; ++s) {
    size_t theme = 0;
    for (const auto& e : fs::directory_iterator(Path(Stage(s).folder))) theme += e.path().extension() == ".x";
    EXPECT_LE(common + theme, 100u) << Stage(s).folder;
  }
}

TEST_F(Generated, VariantColoursAreDistinct) {
  // Each variant's slab material differs from every other variant's and from the plain form.
  for (int s = 1; s <= 3; ++s) {
    // A fresh set for each stage: colours must differ within a stage, but two stages may share
    // one.
    std::set<std::vector<double>> colours;
    for (int v = 0; v <= 9; ++v) {
      xcheck::File f = xcheck::Parse(xcheck::ReadFile(Path(Stage(s).folder + "brick" + (v ? std::to_string(v) : "") + ".x")));
      ASSERT_TRUE(f.ok);
      // Takes the first material of the first mesh as the slab's, so the generator has to keep
      // writing the slab first.
      const xcheck::Object* ml = xcheck::Child(*xcheck::Meshes(f)[0], "MeshMaterialList");
      auto mats = xcheck::Children(*ml, "Material");
      ASSERT_FALSE(mats.empty());
      // A Material starts with its face colour as red, green, blue and alpha; the first three
      // numbers are the colour without alpha.
      std::vector<double> rgb(mats[0]->numbers.begin(), mats[0]->numbers.begin() + 3);
      // Rounds to steps of 0.02 so that barely different shades count as equal: 0.801 and 0.807
      // both become 0.80 and would fail as duplicates.
      for (double& c : rgb) c = std::round(c * 50) / 50;
      // insert reports false when the rounded colour is already in the set, which means an earlier
      // variant of this stage has it.
      EXPECT_TRUE(colours.insert(rgb).second) << Stage(s).folder << " variant " << v;
    }
  }
}

TEST_F(Generated, FontSheetsHoldAGlyphInEverySymbolCell) {
  // The position of a symbol in this list is its cell number on the sheet, so the order of the
  // list matters as much as its contents.
  const std::string symbols = ReadSymbolList(kLanguage);
  ASSERT_GT(symbols.size(), 94u);
  for (const char* sheet : {"Graphics/font.tga", "Graphics/font_p.tga"}) {
    int w, h, n;
    unsigned char* px = stbi_load(Path(sheet).c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    // The sheet is a grid of 16 by 16 cells; 512 texels across make cells of 32.
    const int cell = w / 16;
    for (int k = 0; k < 256; ++k) {
      // Two thresholds: an empty cell may not hold even a faint texel, while a drawn one needs at
      // least two that are nearly opaque, so a faint smear does not pass as a glyph.
      int strong = 0, any = 0;
      for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
          // Cell k lies in row k / 16 and column k % 16, and alpha is the fourth byte of a texel.
          // For k = 35, x = 5 and y = 4 that is row 68 and column 101 of the sheet, byte (68 * 512
          // + 101) * 4 + 3 = 139671.
          unsigned char a = px[(static_cast<size_t>((k / 16) * cell + y) * w + (k % 16) * cell + x) * 4 + 3];
          strong += a > 200;
          any += a > 0;
        }
      // Cells past the end of the list are blank too. 0xA0 is the no-break space of ISO-8859-1;
      // the cast is needed because a signed char would hold it as a negative number and never
      // compare equal.
      const bool blank = k >= static_cast<int>(symbols.size()) || symbols[k] == ' ' ||
                         static_cast<unsigned char>(symbols[k]) == 0xA0;
      if (blank) {
        EXPECT_EQ(any, 0) << sheet << " cell " << k << " should be empty";
      } else {
        EXPECT_GE(strong, 2) << sheet << " cell " << k << " ('" << symbols[k] << "') has no glyph";
      }
    }
    // The border texels of every cell are clear, so no glyph bleeds into its neighbour when filtered.
    for (int k = 0; k < 256; ++k)
      for (int i = 0; i < cell; ++i)
        for (auto [x, y] : {std::pair{i, 0}, std::pair{i, cell - 1}, std::pair{0, i}, std::pair{cell - 1, i}}) {
          unsigned char a = px[(static_cast<size_t>((k / 16) * cell + y) * w + (k % 16) * cell + x) * 4 + 3];
          ASSERT_EQ(a, 0) << sheet << " cell " << k << " border texel " << x << "," << y;
        }
    // Cells are told apart: a stop holds far less ink than a 'W', and 'I' and 'W' are different shapes.
    auto alpha = [&](char c, int x, int y) {
      // c has to be in the symbol list: for any other character find returns npos, which becomes
      // -1 here and gives no valid cell.
      int k = static_cast<int>(symbols.find(c));
      return px[(static_cast<size_t>((k / 16) * cell + y) * w + (k % 16) * cell + x) * 4 + 3];
    };
    // Counts the nearly opaque texels of a character's cell as a measure of how much of it is
    // drawn.
    auto ink = [&](char c) {
      int sum = 0;
      for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) sum += alpha(c, x, y) > 200;
      return sum;
    };
    EXPECT_GT(ink('W'), 4 * ink('.')) << sheet;
    // Counts the texels inked in exactly one of the two letters. If the sheet repeated one glyph
    // in each cell, this would be 0.
    int differing = 0;
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) differing += (alpha('I', x, y) > 200) != (alpha('W', x, y) > 200);
    EXPECT_GT(differing, ink('I') / 2) << sheet;
    // Every glyph is set at the same advance, so narrow letters fill their place like wide ones: the inked
    // columns of 'i' and 'l' span most of what those of 'm' span, and no glyph's ink is wider than the advance
    // (22 of a cell's 32 texels), which would run it into its neighbour.
    auto span = [&](char c) {
      // Starting from an impossible range lets the first inked texel set both ends. With no ink at
      // all the result would be -32, but the check of the cells above already requires ink in each
      // symbol that is not a blank.
      int left = cell, right = -1;
      for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x)
          if (alpha(c, x, y) > 200) {
            left = std::min(left, x);
            right = std::max(right, x);
          }
      return right - left + 1;
    };
    // If 'm' spans 20 columns, each of these letters has to span at least 12.
    for (char narrow : {'i', 'l', 'I', 't', 'f', 'j', 'r'}) EXPECT_GE(span(narrow), 0.6 * span('m')) << sheet << " '" << narrow << "'";
    for (char c : symbols) {
      if (c != ' ' && static_cast<unsigned char>(c) != 0xA0) {
        // Multiplied before dividing, since 22 / 32 in whole numbers would be 0. Cells of 32 allow
        // 22 columns, and a sheet with cells of 64 would allow 44.
        EXPECT_LE(span(c), cell * 22 / 32) << sheet << " '" << c << "'";
      }
    }
    stbi_image_free(px);
  }
}

TEST_F(Generated, TheNormalFontIsWhiteAndTheHighlightedOneWarm) {
  // Mean red and blue of a sheet. The load forces four channels, so each texel takes four bytes
  // whatever the file holds.
  auto meanColour = [&](const char* sheet) {
    int w, h, n;
    unsigned char* px = stbi_load(Path(sheet).c_str(), &w, &h, &n, 4);
    double r = 0, b = 0, count = 0;
    // Takes only fully opaque texels, so that soft glyph edges and the clear background do not
    // shift the mean.
    for (int i = 0; i < w * h; ++i)
      if (px[i * 4 + 3] == 255) {
        r += px[i * 4];
        b += px[i * 4 + 2];
        ++count;
      }
    stbi_image_free(px);
    return std::make_pair(r / count, b / count);
  };
  auto [nr, nb] = meanColour("Graphics/font.tga");
  auto [pr, pb] = meanColour("Graphics/font_p.tga");
  EXPECT_GT(nr, 200);
  EXPECT_GT(nb, 200);
  EXPECT_GT(pr, 200);
  // Red as strong as in the normal font but clearly less blue is what makes the highlighted sheet
  // warm.
  EXPECT_LT(pb, 150);
}

namespace {

// Collects o itself and its descendants that have the given template name, each parent before its
// children. The pointers lead into the parsed tree, so the xcheck::File must outlive the result.
std::vector<const xcheck::Object*> AllObjects(const xcheck::Object& o, const std::string& templ) {
  std::vector<const xcheck::Object*> out;
  if (o.templ == templ) out.push_back(&o);
  for (const xcheck::Object& c : o.children) {
    auto sub = AllObjects(c, templ);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

// The limits start inside out so that the first vertex replaces both. maxRadius is measured from
// the origin, not from the middle of the box.
struct Bounds {
  double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
  double maxRadius = 0;
};

// Bounds of the first mesh of a file.
Bounds HullBounds(const std::string& path, xcheck::MeshData* data = nullptr) {
  Bounds b;
  xcheck::File f = xcheck::Parse(xcheck::ReadFile(path));
  EXPECT_TRUE(f.ok) << path << ": " << f.error;
  auto meshes = xcheck::Meshes(f);
  if (meshes.empty()) {
    // ASSERT macros need a function returning void, so this one records the failure and returns
    // the untouched bounds. The size checks of the caller then fail as well.
    ADD_FAILURE() << path << " has no mesh";
    return b;
  }
  xcheck::MeshData d;
  std::string error;
  EXPECT_TRUE(xcheck::ReadMesh(*meshes[0], &d, &error)) << path << ": " << error;
  // Positions are a flat list of x, y, z. The i + 2 condition ignores an incomplete triple at the
  // end.
  for (size_t i = 0; i + 2 < d.positions.size(); i += 3) {
    for (int k = 0; k < 3; ++k) {
      b.lo[k] = std::min(b.lo[k], d.positions[i + k]);
      b.hi[k] = std::max(b.hi[k], d.positions[i + k]);
    }
    b.maxRadius = std::max(b.maxRadius, std::sqrt(d.positions[i] * d.positions[i] + d.positions[i + 1] * d.positions[i + 1] +
                                                  d.positions[i + 2] * d.positions[i + 2]));
  }
  if (data) *data = d;
  return b;
}

using Key = std::tuple<long, long, long>;

// Edges (after welding equal positions) used once in each direction: closed and consistently wound.
int BadEdges(const xcheck::MeshData& d, double* volume) {
  // Maps each distinct position to a number. Meshes often repeat a vertex so that neighbouring
  // faces can have their own normals or texture coordinates; without welding, the edges between
  // such faces would look open.
  std::map<Key, int> ids;
  std::vector<int> weld(d.positions.size() / 3);
  for (size_t i = 0; i < weld.size(); ++i) {
    // Rounded to a ten-thousandth of a unit, so tiny differences from writing and reading numbers
    // do not split a vertex: 1.23456 becomes 12346.
    Key k{std::lround(d.positions[3 * i] * 1e4), std::lround(d.positions[3 * i + 1] * 1e4),
          std::lround(d.positions[3 * i + 2] * 1e4)};
    // emplace leaves an existing entry alone and returns it, so a repeated position gets the
    // number of its first appearance. New positions are numbered 0, 1, 2 and so on.
    weld[i] = ids.emplace(k, static_cast<int>(ids.size())).first->second;
  }
  std::map<std::pair<int, int>, int> directed;
  *volume = 0;
  for (size_t t = 0; t + 2 < d.triangles.size(); t += 3) {
    int v[3] = {weld[d.triangles[t]], weld[d.triangles[t + 1]], weld[d.triangles[t + 2]]};
    // A triangle with two corners welded together has no area. Its edges would include one from a
    // vertex to itself and spoil the count for its neighbours.
    if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) continue;
    // Counts v0 to v1, v1 to v2 and v2 to v0 with their direction. Where two faces wound the same
    // way meet, their shared edge runs once each way.
    for (int e = 0; e < 3; ++e) directed[{v[e], v[(e + 1) % 3]}]++;
    // The sum of a · (b × c) over the triangles is six times the signed volume of a closed mesh,
    // so a cube of side 2 gives 48 or -48 depending on its winding. Callers should rely on its
    // sign only, and on that only when no edge is bad.
    const double* a = &d.positions[3 * d.triangles[t]];
    const double* b = &d.positions[3 * d.triangles[t + 1]];
    const double* c = &d.positions[3 * d.triangles[t + 2]];
    *volume += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
  }
  int bad = 0;
  for (const auto& [edge, count] : directed) {
    auto back = directed.find({edge.second, edge.first});
    // An edge is good when it occurs once and its reverse occurs once. A closed tetrahedron has 12
    // directed edges and none bad; without one face 9 remain, and the 3 around the hole lack their
    // reverse, giving 3.
    if (count != 1 || back == directed.end() || back->second != 1) ++bad;
  }
  return bad;
}

}  // namespace

TEST_F(Generated, EveryModelParsesWithConsistentCounts) {
  // These two are expected in the binary form of the format and the others as text, so a reader
  // gets to see both. Changing which models are written as binary means changing this set.
  const std::set<std::string> binary = {"Graphics/ball.x", "Graphics/Mission1/brick.x"};
  std::vector<std::string> models = Files(".x");
  // Two models built under the same path would overwrite each other and show up here as too few
  // files.
  EXPECT_EQ(models.size(), BuildAllModels().size());
  for (const std::string& rel : models) {
    xcheck::File f = xcheck::Parse(xcheck::ReadFile(Path(rel)));
    ASSERT_TRUE(f.ok) << rel << ": " << f.error;
    EXPECT_EQ(f.header, binary.count(rel) ? "xof 0302bin 0032" : "xof 0302txt 0032") << rel;
    auto meshes = xcheck::Meshes(f);
    ASSERT_FALSE(meshes.empty()) << rel;
    for (const xcheck::Object* m : meshes) {
      std::string error;
      // With no MeshData to fill, the call serves only as a check that the mesh reads without
      // error.
      EXPECT_TRUE(xcheck::ReadMesh(*m, nullptr, &error)) << rel << " mesh " << m->name << ": " << error;
      // Textures named by a model lie next to it.
      for (const xcheck::Object* tf : AllObjects(*m, "TextureFilename")) {
        ASSERT_EQ(tf->strings.size(), 1u) << rel;
        // The name is resolved against the folder of the model, so a theme's model needs its
        // texture in that theme's folder.
        EXPECT_TRUE(fs::exists(fs::path(Path(rel)).parent_path() / tf->strings[0])) << rel << " names " << tf->strings[0];
      }
    }
    size_t triangles = 0;
    // A mesh's numbers begin with the vertex count n, then three coordinates for each vertex, then
    // the face count. That puts the face count at index 1 + 3n, which is 25 for a box of 8
    // vertices.
    for (const xcheck::Object* m : meshes) triangles += static_cast<size_t>(m->numbers[1 + 3 * static_cast<size_t>(m->numbers[0])]);
    EXPECT_LE(triangles, 2500u) << rel << " is heavier than the game needs";
  }
}

TEST_F(Generated, HullsAreClosedAroundTheOrigin) {
  std::vector<std::string> hulls = {"Graphics/top.x",         "Graphics/top-small.x",   "Graphics/top-big.x",
                                    "Graphics/middle.x",      "Graphics/bottom.x",      "Graphics/bottom-fire.x",
                                    "Graphics/bottom-missile.x", "Graphics/bottom-supermissile.x", "Graphics/ball.x"};
  // Adds the four kinds of robot for each look, for example "Graphics/robot-fire" followed by the
  // look and ".x".
  for (const std::string& name : RobotNames())
    for (const char* kind : {"robot", "robot-fire", "robot-okr", "robot-bomb"})
      hulls.push_back(std::string("Graphics/") + kind + name + ".x");
  for (const std::string& rel : hulls) {
    xcheck::MeshData d;
    // Looks at the first mesh of the file only. Further meshes may be open, but the hull has to
    // come first.
    Bounds b = HullBounds(Path(rel), &d);
    double volume = 0;
    // This check comes before the volume, whose sign means little for a mesh with open edges.
    EXPECT_EQ(BadEdges(d, &volume), 0) << rel << " hull is not closed";
    EXPECT_GT(volume, 0) << rel << " hull is wound inwards";
    // The box must reach more than 0.1 past the origin both ways on all three axes. A flat hull,
    // or one standing beside the origin, fails.
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(b.lo[k] < -0.1 && b.hi[k] > 0.1) << rel << " does not enclose the origin";
  }
}

TEST_F(Generated, SizesMatchThePlayfieldRules) {
  // Width is a difference, so a shift along x goes unnoticed, whereas top and bottom are absolute
  // heights above and below the model's origin. Depth is not compared.
  struct Case {
    std::string path;
    double width, top, bottom;  // x extent, highest and lowest y
  };
  std::vector<Case> cases = {
      {"Graphics/top-small.x", 11, 1.5, -0.5}, {"Graphics/top.x", 15, 1.5, -0.5}, {"Graphics/top-big.x", 20, 1.5, -0.5}};
  for (int s = 1; s <= 3; ++s) {
    const std::string f = Stage(s).folder;
    for (const char* brick : {"brick.x", "brick5.x", "hardbrick9.x", "bombbrick1.x", "alwaysbrick.x"})
      cases.push_back({f + brick, 5, 1.5, -1.5});
    // Each hit on a partial brick halves what lies below its centre.
    cases.push_back({f + "partialbrick1.x", 5, 1.5, -1.5});
    // The top stays at 1.5 and only the lower edge moves up, from -1.5 to -0.75 and then to
    // -0.375.
    cases.push_back({f + "partialbrick2.x", 5, 1.5, -0.75});
    cases.push_back({f + "partialbrick3.x", 5, 1.5, -0.375});
  }
  for (const std::string& name : RobotNames()) {
    // Looks b and c have the large box. Any other name is held to the small one, so a new large
    // look has to be added here.
    const bool big = name == "b" || name == "c";
    cases.push_back({"Graphics/robot" + name + ".x", big ? 9.0 : 7.0, big ? 3.0 : 2.0, big ? -3.0 : -2.0});
    cases.push_back({"Graphics/robot-fire" + name + ".x", big ? 9.0 : 7.0, big ? 3.0 : 2.0, big ? -3.0 : -2.0});
    // Bomb robots share these dimensions: 12 by 6 for the large box and 7 by 3.7 for the small
    // one.
    cases.push_back({"Graphics/robot-okr" + name + ".x", big ? 12.0 : 7.0, big ? 3.0 : 1.85, big ? -3.0 : -1.85});
    cases.push_back({"Graphics/robot-bomb" + name + ".x", big ? 12.0 : 7.0, big ? 3.0 : 1.85, big ? -3.0 : -1.85});
  }
  for (const Case& c : cases) {
    Bounds b = HullBounds(Path(c.path));
    EXPECT_NEAR(b.hi[0] - b.lo[0], c.width, 0.05) << c.path;
    EXPECT_NEAR(b.hi[1], c.top, 0.05) << c.path;
    EXPECT_NEAR(b.lo[1], c.bottom, 0.05) << c.path;
  }
  // Balls are measured by their farthest vertex from the origin, so one that is off centre fails
  // even if its own radius is right.
  for (const char* ball : {"Graphics/ball.x", "Graphics/fireball.x", "Graphics/plasmaball.x"})
    EXPECT_NEAR(HullBounds(Path(ball)).maxRadius, 1.2, 0.05) << ball;
  // Texture serves here just to carry a path; its zero sizes are not read.
  for (const Texture& t : {Texture{"Graphics/lifebonus.x", 0, 0, 0}, Texture{"Graphics/wallbonus.x", 0, 0, 0}})
    EXPECT_NEAR(HullBounds(Path(t.path)).maxRadius, 2.0, 0.05) << t.path;
}

TEST_F(Generated, ThePlainRobotIsSkinnedAndAnimated) {
  for (const std::string& name : RobotNames()) {
    const std::string rel = "Graphics/robot" + name + ".x";
    xcheck::File f = xcheck::Parse(xcheck::ReadFile(Path(rel)));
    ASSERT_TRUE(f.ok) << f.error;
    // If several meshes have a skin header, the last one is taken.
    const xcheck::Object* skinned = nullptr;
    for (const xcheck::Object* m : xcheck::Meshes(f))
      if (xcheck::Child(*m, "XSkinMeshHeader")) skinned = m;
    ASSERT_NE(skinned, nullptr) << rel;
    // Both calls give pointers into the same parsed file, so comparing addresses tells whether it
    // is the same mesh. The size and closure tests read the first mesh, which is why the hull must
    // hold that place.
    ASSERT_NE(skinned, xcheck::Meshes(f)[0]) << rel << ": the hull must stay a plain mesh";
    auto weights = xcheck::Children(*skinned, "SkinWeights");
    ASSERT_GE(weights.size(), 2u) << rel;
    // The third number of the skin header is the number of bones, and there has to be one
    // SkinWeights block for each.
    EXPECT_EQ(xcheck::Child(*skinned, "XSkinMeshHeader")->numbers[2], weights.size());
    // Each vertex's weights sum to one; every bone names a frame of the file.
    std::map<int, double> sum;
    // Frames are gathered at any depth, because bones are nested inside one another.
    std::set<std::string> frames;
    for (const xcheck::Object& o : f.objects)
      for (const xcheck::Object* fr : AllObjects(o, "Frame")) frames.insert(fr->name);
    for (const xcheck::Object* w : weights) {
      ASSERT_EQ(w->strings.size(), 1u);
      EXPECT_TRUE(frames.count(w->strings[0])) << "bone " << w->strings[0];
      const size_t n = static_cast<size_t>(w->numbers[0]);
      // A block holds the count n, then n vertex indices, n weights and a 4 by 4 offset matrix.
      // With n = 4 that is 1 + 8 + 16 = 25 numbers.
      ASSERT_EQ(w->numbers.size(), 1 + 2 * n + 16);
      // Index i and its weight lie n places apart. Adding across the blocks joins the shares that
      // different bones have in one vertex.
      for (size_t i = 0; i < n; ++i) sum[static_cast<int>(w->numbers[1 + i])] += w->numbers[1 + n + i];
    }
    const size_t vertices = static_cast<size_t>(skinned->numbers[0]);
    // A vertex that no bone moves gets no entry in the map, so it would not appear in the loop
    // over the sums; the size check is what notices it.
    EXPECT_EQ(sum.size(), vertices);
    for (const auto& [v, s] : sum) EXPECT_NEAR(s, 1.0, 1e-4) << "vertex " << v;
    // Matrix keys (type 4) drive the animation; every key holds 16 values.
    const xcheck::Object* set = nullptr;
    for (const xcheck::Object& o : f.objects)
      if (o.templ == "AnimationSet") set = &o;
    ASSERT_NE(set, nullptr);
    for (const xcheck::Object* a : xcheck::Children(*set, "Animation")) {
      // An animation names the frame it moves by reference. The frame must exist in this file, or
      // the keys would drive nothing.
      ASSERT_EQ(a->references.size(), 1u);
      EXPECT_TRUE(frames.count(a->references[0]));
      const xcheck::Object* key = xcheck::Child(*a, "AnimationKey");
      ASSERT_NE(key, nullptr);
      EXPECT_EQ(key->numbers[0], 4);
      const size_t keys = static_cast<size_t>(key->numbers[1]);
      EXPECT_GE(keys, 2u);
      // After the key type and the key count, each key takes 18 numbers: its time, the number of
      // values and the 16 values of the matrix. Two keys make 2 + 36 = 38.
      EXPECT_EQ(key->numbers.size(), 2 + keys * 18);
    }
  }
}

TEST_F(Generated, TwoRunsWriteTheSameBytes) {
  // The second run goes to another folder, so output that depended on the target path, the time or
  // unseeded random numbers would show up as a difference.
  ASSERT_TRUE(Generate(kRun2));
  size_t compared = 0;
  for (const auto& e : fs::recursive_directory_iterator(kRun1)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = fs::relative(e.path(), kRun1).string();
    // Walks the first run and reads the same relative path in the second.
    EXPECT_EQ(xcheck::ReadFile(e.path().string()), xcheck::ReadFile(kRun2 + "/" + rel)) << rel;
    ++compared;
  }
  size_t second = 0;
  for (const auto& e : fs::recursive_directory_iterator(kRun2)) second += e.is_regular_file();
  // The loop above cannot see files that only the second run wrote; equal totals rule them out.
  EXPECT_EQ(compared, second);
  // Keeps two almost empty folders from passing as identical.
  EXPECT_GT(compared, 200u);
}
