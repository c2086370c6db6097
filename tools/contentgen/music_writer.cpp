// Writes the main theme module into the game's Sound folder.
#include "contentgen/generators.h"
#include "contentgen/music_song.h"
#include "contentgen/sound_wav.h"

namespace contentgen {

bool WriteMusic(const Options& options) {
  return WriteGeneratedFile(options.outDir + "/Sound/maintheme.xm", SerializeXm(ComposeMainTheme()));
}

}  // namespace contentgen
