// contentgen: writes every generated file of the game folder (textures, models, sounds, music), deterministically.
#include <cstdio>
#include <cstring>
#include <string>

#include "contentgen/generators.h"

// Fills Options from the arguments and runs the four writers in turn, stopping at the first that
// fails and leaving its earlier files in place. The exit code is 2 for wrong arguments and 1 for a
// failed writer.
int main(int argc, char** argv) {
  contentgen::Options options;
  for (int i = 1; i < argc; ++i) {
    // A flag without a value fails this test and ends in the usage message.
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      options.outDir = argv[++i];
    } else if (std::strcmp(argv[i], "--language") == 0 && i + 1 < argc) {
      options.languageFile = argv[++i];
    } else {
      std::fprintf(stderr, "usage: contentgen --out DIR --language FILE\n");
      return 2;
    }
  }
  if (options.outDir.empty()) {
    std::fprintf(stderr, "contentgen: --out DIR is required\n");
    return 2;
  }
  bool ok = contentgen::WriteTextures(options) && contentgen::WriteModels(options) &&
            contentgen::WriteSounds(options) && contentgen::WriteMusic(options);
  return ok ? 0 : 1;
}
