// What the generated game folder holds, seen the way the registries see it: common folder first, then a theme.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace contentcheck {

constexpr int kThemeCount = 3;  // stages 1..3 use the folders Mission1..Mission3

class GameFolder {
 public:
  explicit GameFolder(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }
  // area is "Graphics" or "Sound"; theme 0 is the common folder, 1..3 the theme folders.
  const std::set<std::string>& names(const std::string& area, int theme) const;
  // The lower-cased name as a theme of that stage would find it: in the common folder or the stage's own.
  bool foundForStage(const std::string& area, const std::string& name, int stage) const;
  // Theme folders in which a name would not be found (empty when the common folder holds it).
  std::vector<int> stagesMissing(const std::string& area, const std::string& name) const;
  // How many files with one of the extensions a theme load puts into its registry (common + that theme).
  int loadedCount(const std::string& area, int stage, const std::vector<std::string>& extensions) const;
  // Files whose names are not all lower case, relative to the game folder.
  const std::vector<std::string>& mixedCaseFiles() const { return mixedCase_; }
  bool hasFile(const std::string& relativePath) const;

  static std::string ThemeFolder(int theme);  // "" for 0, else "Mission<n>"

 private:
  void scan(const std::string& area);

  std::filesystem::path root_;
  std::set<std::string> graphics_[kThemeCount + 1];
  std::set<std::string> sound_[kThemeCount + 1];
  std::vector<std::string> mixedCase_;
};

std::string LowerAscii(std::string text);
std::string Extension(const std::string& name);  // lower-cased, with the dot; "" when none

}  // namespace contentcheck
