// The process-wide table of the folders the game writes into.
#include "platform/user_folders.h"

namespace trevox {
namespace {

// Keeps one set of output folders for the whole process and places known file names in them. Until
// SetUserFolders stores a set, the folders are empty and the paths stay relative.
UserFolders& Folders() {
  static UserFolders folders;
  return folders;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

std::string In(const std::string& folder, std::string_view name) {
  // Adds a slash only where the folder lacks one: "/a" and "/a/" both give "/a/app.log".
  if (folder.empty()) return std::string(name);
  return folder + (folder.back() == '/' ? "" : "/") + std::string(name);
}

}  // namespace

void SetUserFolders(const UserFolders& folders) { Folders() = folders; }
const UserFolders& GetUserFolders() { return Folders(); }

std::string UserFilePath(std::string_view name) {
  const UserFolders& f = Folders();
  // Matching ignores case, but the path keeps the caller's spelling; a name with a directory part
  // does not match.
  if (SameName(name, "config.ini")) return In(f.config, name);
  if (SameName(name, "players.ini") || SameName(name, "scores.ini") || SameName(name, "app.log")) {
    return In(f.state, name);
  }
  return std::string(name);
}

}  // namespace trevox
