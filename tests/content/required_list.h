// The list of names the game asks for (required_files.txt): textures, models, sounds, exact files, language keys.
#pragma once

#include <string>
#include <vector>

namespace contentcheck {

enum class NeedKind { Texture, Model, Sound, File, Key };

struct Need {
  NeedKind kind = NeedKind::File;
  std::string name;
  int maxLength = 0;      // keys: most characters that fit where the text is shown; 0 for no limit
  bool asciiOnly = false; // keys drawn with the overlay font, which has only " " to "~"
  bool control = false;   // keys whose text becomes a config.ini key name (the key bindings)
  int line = 0;
};

struct NeedList {
  std::vector<Need> needs;
  std::vector<std::string> errors;  // lines that could not be read, with their numbers
};

// Reads "<kind> <name>" lines; '#' starts a comment line. Key names are in double quotes and may be followed by
// a width (a number), "ascii" and "control".
NeedList ParseNeedList(const std::string& text);
NeedList LoadNeedList(const std::string& path);

}  // namespace contentcheck
