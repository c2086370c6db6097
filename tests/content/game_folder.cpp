// Listing the game folder's common and theme folders.
#include "game_folder.h"

#include <algorithm>
#include <system_error>

namespace contentcheck {

// Takes a snapshot of the Graphics and Sound folders on construction and answers name lookups from
// it. scan fills one set of lower-cased names per theme, with index 0 for the common folder, and
// notes files whose spelling had capitals. The lookups build on names(), which expects a theme
// from 0 to kThemeCount and does not check it. Files added later are not seen, except by hasFile,
// which asks the disk.
std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return text;
}

// The last dot counts, so "Wall.Old.BMP" gives ".bmp".
std::string Extension(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : LowerAscii(name.substr(dot));
}

std::string GameFolder::ThemeFolder(int theme) {
  return theme == 0 ? std::string() : "Mission" + std::to_string(theme);
}

GameFolder::GameFolder(std::filesystem::path root) : root_(std::move(root)) {
  scan("Graphics");
  scan("Sound");
}

void GameFolder::scan(const std::string& area) {
  std::set<std::string>* target = area == "Graphics" ? graphics_ : sound_;
  for (int theme = 0; theme <= kThemeCount; ++theme) {
    std::filesystem::path folder = root_ / area / ThemeFolder(theme);
    // With an error code, a folder that cannot be opened yields an empty listing instead of an
    // exception, so its names simply turn up as missing.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      // Listing is not recursive; the theme folders inside the common folder are skipped here as
      // directories.
      if (!entry.is_regular_file()) continue;
      std::string name = entry.path().filename().string();
      // The original spelling must be noted before the lower-cased insert, which loses it.
      if (LowerAscii(name) != name)
        mixedCase_.push_back(std::filesystem::relative(entry.path(), root_).generic_string());
      target[theme].insert(LowerAscii(name));
    }
  }
}

const std::set<std::string>& GameFolder::names(const std::string& area, int theme) const {
  return area == "Graphics" ? graphics_[theme] : sound_[theme];
}

bool GameFolder::foundForStage(const std::string& area, const std::string& name, int stage) const {
  return names(area, 0).count(name) > 0 || names(area, stage).count(name) > 0;
}

std::vector<int> GameFolder::stagesMissing(const std::string& area, const std::string& name) const {
  std::vector<int> missing;
  for (int stage = 1; stage <= kThemeCount; ++stage)
    if (!foundForStage(area, name, stage)) missing.push_back(stage);
  return missing;
}

// Adds up both folders without merging, so a name present in both counts twice.
int GameFolder::loadedCount(const std::string& area, int stage, const std::vector<std::string>& extensions) const {
  int count = 0;
  for (int theme : {0, stage})
    for (const std::string& name : names(area, theme))
      if (std::find(extensions.begin(), extensions.end(), Extension(name)) != extensions.end()) ++count;
  return count;
}

bool GameFolder::hasFile(const std::string& relativePath) const {
  std::error_code error;
  return std::filesystem::is_regular_file(root_ / relativePath, error);
}

}  // namespace contentcheck
