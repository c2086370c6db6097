// Finding the game folder (its data) and choosing where settings, saves, the log and screenshots go.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/user_folders.h"

namespace trevox {

// What the choice depends on, gathered once at start (RealFolderInputs) or made up by tests.
struct FolderInputs {
  std::string dataOption;                  // --data DIR, absolute; empty when not given
  std::string executableFolder;            // where the running executable is
  std::vector<std::string> installedData;  // installed data folders, in the order they are tried
  std::string home;                        // $HOME, or the account's home folder
  std::string xdgConfigHome, xdgStateHome, xdgPicturesDir;  // as set; relative ones are ignored
  std::string xdgDataHome;  // the player's own missions are under $XDG_DATA_HOME/trevox/missions
  std::function<bool(const std::string&)> holdsData;  // the folder has the game's data
  std::function<bool(const std::string&)> writable;   // the game may create files in the folder
};

struct FolderChoice {
  bool ok = false;
  std::string error;        // when not ok: what is missing and where it was looked for
  std::string gameFolder;   // the data, and the folder the game runs in
  bool installed = false;   // found in an installed data folder: never written to
  UserFolders user;         // where written files go
  bool inGameFolder = false;  // user files stay in the game folder (a portable or build-tree copy)
};

// The data: --data DIR when given (taken as it is: a designer's folder may hold only part of it), else the
// executable's own folder, else the installed folders in order. Written files stay in the game folder when it
// is writable and not an installed one; else they go under $XDG_CONFIG_HOME/trevox (config.ini),
// $XDG_STATE_HOME/trevox (records, log) and $XDG_PICTURES_DIR/trevox (screenshots), with the usual fallbacks
// ~/.config, ~/.local/state and ~/Pictures.
FolderChoice ChooseFolders(const FolderInputs& inputs);

// The inputs of this process: /proc/self/exe, the environment, ~/.config/user-dirs.dirs, the file system.
FolderInputs RealFolderInputs(const std::string& dataOption);

// The installed data folders beside an installed executable, in the order they are tried: PREFIX/share/trevox
// beside PREFIX/bin; beside PREFIX/games (a distribution's games layout) PREFIX/share/games/trevox first.
std::vector<std::string> DataBesideExecutable(const std::string& executableFolder);

// The folder the game's data is looked up in: the files that tell a game folder from any other folder.
bool FolderHoldsGameData(const std::string& folder);

// XDG_PICTURES_DIR from the text of a user-dirs.dirs file: "$HOME/..." or an absolute path in double quotes;
// empty when missing, disabled (the home folder itself) or anything a shell would have to expand.
std::string PicturesDirFromUserDirs(const std::string& text, const std::string& home);

// Before the first run with folders outside the game folder: every save of the game folder that the new folder
// does not have yet is copied there. Nothing is ever overwritten or removed. Returns the log lines to write.
std::vector<std::string> AdoptFolderLocalSaves(const FolderChoice& choice);

// Creates a folder and its parents (mode 0700 for new ones); true when it exists afterwards.
bool MakeFolders(const std::string& folder);

}  // namespace trevox
