// The content generator's parts: each writes its files under the game folder and reports success.
#pragma once

#include <string>

namespace contentgen {

struct Options {
  std::string outDir;        // the game folder; files go to Graphics/, Sound/ and their theme folders
  std::string languageFile;  // data/language.ini, for the font sheets' "SymbolList"
};

bool WriteTextures(const Options& options);  // every .bmp / .tga, font sheets included
bool WriteModels(const Options& options);    // every .x
bool WriteSounds(const Options& options);    // every .wav
bool WriteMusic(const Options& options);     // Sound/maintheme.xm

}  // namespace contentgen
