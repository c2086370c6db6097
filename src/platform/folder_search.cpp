// The game folder search and the XDG folders for installed games, on POSIX.
#include "platform/folder_search.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/files.h"

namespace trevox {
namespace {

namespace fs = std::filesystem;

// Decides where the game's data lies and where settings, saves, screenshots and missions go.
// RealFolderInputs gathers the facts from the environment, the account and the executable's place,
// and ChooseFolders turns them into a FolderChoice, touching the file system only through the two
// callbacks in its input. AdoptFolderLocalSaves then takes that choice and copies saves out of a
// game folder that is not used for writing. An empty string stands for "not known" throughout, so
// results of XdgOr and AccountHome must be tested before they are joined.
bool Absolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string Join(const std::string& folder, const std::string& name) {
  // An empty folder gives the bare name, a relative path, not one at the root.
  if (folder.empty()) return name;
  return folder + (folder.back() == '/' ? "" : "/") + name;
}

// "/usr/bin/../share/trevox/" -> "/usr/share/trevox", without touching the file system.
std::string Tidy(const std::string& path) {
  std::string tidy = fs::path(path).lexically_normal().string();
  while (tidy.size() > 1 && tidy.back() == '/') tidy.pop_back();
  return tidy;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// An unset variable and an empty one look the same to callers.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string AccountHome() {
  std::string home = Env("HOME");
  // A relative or missing HOME is passed over in favour of the account database.
  if (Absolute(home)) return Tidy(home);
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && Absolute(found->pw_dir)) {
    // pw_dir points into the local buffer, so it has to be copied into a string before returning.
    return Tidy(found->pw_dir);
  }
  return "";
}

// A relative value is ignored, as the XDG rules ask. With home "/home/p" and fallback ".config",
// an unset value gives "/home/p/.config"; without a home the result is empty.
std::string XdgOr(const std::string& value, const std::string& home, const char* fallback) {
  if (Absolute(value)) return Tidy(value);
  if (home.empty()) return "";
  return Join(home, fallback);
}

// The folder a save file is kept in when it is not in the game folder.
std::string SaveFolder(const UserFolders& user, const std::string& name) {
  return name == kConfigFileName ? user.config : user.state;
}

}  // namespace

bool FolderHoldsGameData(const std::string& folder) {
  return FileExists(Join(folder, "language.ini")) && FileExists(Join(folder, "Levels/mission1.txt")) &&
         IsFolder(Join(folder, "Graphics"));
}

FolderChoice ChooseFolders(const FolderInputs& in) {
  FolderChoice choice;
  // A folder named by option wins without being asked whether it holds the data, and it is not
  // marked as installed.
  if (!in.dataOption.empty()) {
    choice.gameFolder = Tidy(in.dataOption);
  } else if (!in.executableFolder.empty() && in.holdsData(in.executableFolder)) {
    choice.gameFolder = Tidy(in.executableFolder);
  } else {
    // The list is in order of preference, so the first folder that holds the data ends the search.
    for (const std::string& folder : in.installedData) {
      if (in.holdsData(folder)) {
        choice.gameFolder = Tidy(folder);
        // An installed copy never keeps saves in its own folder, even where that could be written.
        choice.installed = true;
        break;
      }
    }
  }
  if (choice.gameFolder.empty()) {
    std::string searched = in.executableFolder.empty() ? "" : in.executableFolder;
    for (const std::string& folder : in.installedData) searched += (searched.empty() ? "" : ", ") + folder;
    choice.error = "the game's data (language.ini, Levels/, Graphics/, Sound/) is in none of these folders: " +
                   searched + ". Install the game again, or start it with --data DIR";
    return choice;
  }
  // The player's own mission files: their data folder first, then the game folder's when it may be written.
  std::vector<std::string> missions;
  if (std::string dataHome = XdgOr(in.xdgDataHome, in.home, ".local/share"); !dataHome.empty())
    missions.push_back(Join(Join(dataHome, "trevox"), "missions"));
  if (!choice.installed && in.writable(choice.gameFolder)) missions.push_back(Join(choice.gameFolder, "Missions"));
  if (!choice.installed && in.writable(choice.gameFolder)) {
    choice.inGameFolder = true;
    // This assignment replaces the whole structure, so the missions can only be set after it.
    choice.user = {choice.gameFolder, choice.gameFolder, choice.gameFolder};
    choice.user.missions = missions;
    choice.ok = true;
    return choice;
  }
  choice.user.missions = missions;
  std::string config = XdgOr(in.xdgConfigHome, in.home, ".config");
  std::string state = XdgOr(in.xdgStateHome, in.home, ".local/state");
  std::string pictures = XdgOr(in.xdgPicturesDir, in.home, "Pictures");
  // Settings and saves must have a home; pictures need none, as screenshots can go below the state
  // folder.
  if (config.empty() || state.empty()) {
    choice.error = "the game folder " + choice.gameFolder +
                   " cannot be written and there is no home folder for the settings and saves: set HOME "
                   "(or XDG_CONFIG_HOME and XDG_STATE_HOME)";
    return choice;
  }
  choice.user.config = Join(config, "trevox");
  choice.user.state = Join(state, "trevox");
  choice.user.screenshots = pictures.empty() ? Join(choice.user.state, "screenshots") : Join(pictures, "trevox");
  choice.ok = true;
  return choice;
}

// Takes the text of user-dirs.dirs, not its path. A line that does not fit is skipped without an
// error, so an earlier good line still counts.
std::string PicturesDirFromUserDirs(const std::string& text, const std::string& home) {
  std::istringstream lines(text);
  std::string line, found;
  while (std::getline(lines, line)) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    const std::string key = "XDG_PICTURES_DIR=";
    if (line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
    // The length test keeps a single quote mark from serving as both the opening and the closing
    // one.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    // The file is written for a shell; only the one expansion it is allowed to hold is made here.
    if (value.find_first_of("\"\\`$") != std::string::npos && value.rfind("$HOME", 0) != 0) continue;
    if (value.rfind("$HOME", 0) == 0) {
      std::string rest = value.substr(5);
      // With home "/home/p", "$HOME/Pictures" leaves "/Pictures" and becomes "/home/p/Pictures".
      // "$HOMEDIR/x" leaves "DIR/x", which names another variable, and is skipped.
      if (home.empty() || (!rest.empty() && rest[0] != '/')) continue;
      if (rest.find_first_of("\"\\`$") != std::string::npos) continue;
      value = home + rest;
    }
    if (!Absolute(value)) continue;
    found = Tidy(value);  // the last assignment wins, as in the shell
  }
  // The home folder itself means "no pictures folder".
  if (!found.empty() && found == Tidy(home)) return "";
  return found;
}

std::vector<std::string> DataBesideExecutable(const std::string& executableFolder) {
  // The parent is found by text alone: "/opt/t/bin" gives "/opt/t", and so the data folder
  // "/opt/t/share/trevox".
  std::string prefix = Tidy(executableFolder + "/..");
  std::string plain = Join(prefix, "share/trevox"), games = Join(prefix, "share/games/trevox");
  // A program in a folder called "games", such as "/usr/games", tries "/usr/share/games/trevox"
  // before "/usr/share/trevox".
  if (fs::path(Tidy(executableFolder)).filename() == "games") return {games, plain};
  return {plain};
}

FolderInputs RealFolderInputs(const std::string& dataOption) {
  FolderInputs in;
  in.dataOption = dataOption;
  std::error_code error;
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
  // If the link cannot be read the folder stays empty, and ChooseFolders goes on to the installed
  // folders.
  if (!error) in.executableFolder = Tidy(exe.parent_path().string());
  // The order of the pushes below is the order of the search: beside the executable, the folder
  // set at build time, the user's data folder, then the system's.
  std::vector<std::string> installed;
  if (!in.executableFolder.empty()) installed = DataBesideExecutable(in.executableFolder);
#ifdef TREVOX_INSTALL_DATADIR
  installed.push_back(Tidy(TREVOX_INSTALL_DATADIR));
#endif
  in.home = AccountHome();
  std::string dataHome = XdgOr(Env("XDG_DATA_HOME"), in.home, ".local/share");
  if (!dataHome.empty()) installed.push_back(Join(dataHome, "trevox"));
  std::string dataDirs = Env("XDG_DATA_DIRS");
  // These are the folders the XDG rules name for an unset variable.
  if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
  std::istringstream dirs(dataDirs);
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (Absolute(dir)) installed.push_back(Join(Tidy(dir), "trevox"));
  }
  // Drops repeats but keeps the first place of each folder. A program in "/usr/bin" yields
  // "/usr/share/trevox" once by its own place and again through the default list.
  for (const std::string& folder : installed) {
    bool seen = false;
    for (const std::string& kept : in.installedData) seen = seen || kept == folder;
    if (!seen) in.installedData.push_back(folder);
  }
  in.xdgConfigHome = Env("XDG_CONFIG_HOME");
  in.xdgStateHome = Env("XDG_STATE_HOME");
  in.xdgDataHome = Env("XDG_DATA_HOME");
  in.xdgPicturesDir = Env("XDG_PICTURES_DIR");
  // The environment variable comes first; the user's file is read only when it holds no absolute
  // path.
  if (!Absolute(in.xdgPicturesDir)) {
    std::string configHome = XdgOr(in.xdgConfigHome, in.home, ".config");
    std::string userDirs;
    if (!configHome.empty() && ReadWholeFile(Join(configHome, "user-dirs.dirs"), &userDirs)) {
      in.xdgPicturesDir = PicturesDirFromUserDirs(userDirs, in.home);
    }
  }
  in.holdsData = FolderHoldsGameData;
  in.writable = [](const std::string& folder) { return IsFolder(folder) && ::access(folder.c_str(), W_OK) == 0; };
  return in;
}

// Creates each missing level from the top down, with access for the owner only. Levels made before
// a failure stay.
bool MakeFolders(const std::string& folder) {
  if (folder.empty()) return false;
  std::string path;
  std::istringstream parts(folder);
  if (folder[0] == '/') path = "";
  for (std::string part; std::getline(parts, part, '/');) {
    if (part.empty()) continue;
    // "/a/b" makes "/a" and then "/a/b", while "a/b" starts with "a" and stays relative.
    path += (path.empty() && folder[0] != '/' ? "" : "/") + part;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // EEXIST is also given for a plain file of that name, so the end result is checked to be a
  // folder.
  return IsFolder(folder);
}

std::vector<std::string> AdoptFolderLocalSaves(const FolderChoice& choice) {
  std::vector<std::string> lines;
  // Saves kept in the game folder need no copy, and a failed choice has no folders to copy to.
  if (!choice.ok || choice.inGameFolder) return lines;
  for (const char* name : kSaveFileNames) {
    std::string from = Join(choice.gameFolder, name);
    if (!FileExists(from)) continue;
    std::string folder = SaveFolder(choice.user, name);
    std::string to = Join(folder, name);
    struct stat info {};
    // lstat counts even a dangling link as present, so nothing already standing there is written
    // over and a second start does not copy again.
    if (::lstat(to.c_str(), &info) == 0) {
      lines.push_back("Using " + to + "; " + from + " is left as it is");
      continue;
    }
    std::string contents;
    // The order matters: the save is read first, so an unreadable one creates no folders, and the
    // folders must exist before the write puts its temporary file there.
    if (!ReadWholeFile(from, &contents) || !MakeFolders(folder) || !WriteFileAtomic(to, contents)) {
      lines.push_back("Cannot copy " + from + " to " + to + "; the game folder's copy is left as it is");
      continue;
    }
    lines.push_back("Copied " + from + " to " + to + ", as the game folder cannot be written");
  }
  return lines;
}

}  // namespace trevox
