// Texture registry: folder loading with its log lines, lookup by name, release, brightness.
#include "media/texture_registry.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/app_log.h"
#include "core/settings.h"
#include "core/text_util.h"
#include "platform/files.h"

namespace trevox {
namespace {

// Keeps loaded textures in one static table whose entries own them, beside an index of raw
// pointers by lower-cased name. A folder load settles the brightness, then takes the .bmp files
// before the .tga files, logging success or failure for each. A release empties both containers
// and raises the counters that tell holders of a pointer, or of a lookup result, to ask again.
struct TextureEntry {
  std::unique_ptr<Texture> texture;
  std::string name;
};

struct TextureTable {
  std::vector<TextureEntry> entries;
  // The first entry of each name: the scene looks textures up by name many times a frame.
  std::unordered_map<std::string, Texture*> byName;
  float brightness = kDefaultBrightness;
  uint32_t generation = 0;
  uint32_t version = 0;
};

TextureTable& Table() {
  static TextureTable table;
  return table;
}

std::string StoredName(const std::string& fileName) {
  return LowerCase(fileName.substr(0, kMaxResourceName));
}

void ApplyBrightnessSetting() {
  char value[kSettingSize];
  if (ReadSetting("VIDEO", "Brightness", value)) {
    SetBrightness(ParseSettingFloat(value));
  } else {
    WriteSetting("VIDEO", "Brightness", FormatSettingFloat(Table().brightness).c_str());
  }
}

void LoadTexturePattern(RenderDevice* device, const std::string& folder, const char* pattern) {
  // Raised even if no file matches, so a cached lookup may be repeated needlessly but is not kept
  // past a load.
  Table().version += 1;
  for (const std::string& fileName : ListFolder(NativePath(folder), pattern)) {
    const std::string path = folder + fileName;
    std::unique_ptr<Texture> texture;
    // With the table full the pointer stays null, and the file is logged as failed without being
    // read.
    if (Table().entries.size() < kMaxTextures) texture = LoadTextureFile(device, path);
    if (!texture) {
      LogFormat(kLogTimeStamp, "Bitmap loading: %s ... FAILED", path.c_str());
      continue;
    }
    // Must come before the move below, which empties `texture`. emplace leaves an existing name
    // alone, so x.bmp loaded from an earlier folder still wins; the later one is owned but not
    // found by name.
    Table().byName.emplace(StoredName(fileName), texture.get());
    Table().entries.push_back({std::move(texture), StoredName(fileName)});
    LogFormat(kLogTimeStamp, "Bitmap loading: %s ... OK", path.c_str());
  }
}

}  // namespace

void LoadTextureFolder(RenderDevice* device, const char* folder) {
  ApplyBrightnessSetting();
  const std::string base = folder != nullptr ? folder : "";
  LoadTexturePattern(device, base, "*.bmp");
  LoadTexturePattern(device, base, "*.tga");
}

Texture* FindTexture(const char* name) {
  if (name == nullptr) return nullptr;
  auto it = Table().byName.find(name);
  return it == Table().byName.end() ? nullptr : it->second;
}

void ReleaseTextures() {
  Table().byName.clear();
  Table().entries.clear();
  Table().generation += 1;
  Table().version += 1;
}

uint32_t TextureGeneration() { return Table().generation; }

uint32_t TextureTableVersion() { return Table().version; }

size_t TextureCount() { return Table().entries.size(); }

bool SetBrightness(float value) {
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
  if (!(value >= 0.0f && value <= 1.0f)) return false;
  Table().brightness = value;
  return true;
}

float GetBrightness() { return Table().brightness; }

}  // namespace trevox
