// Arbitrary bytes as Sound/maintheme.xm: loaded the way the game loads its music (SDL_mixer, from a file), and
// rendered for a moment through libxmp, the module player underneath, so pattern data is read too.
#include <SDL.h>
#include <SDL_mixer.h>
#include <xmp.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string folder;
xmp_context player = nullptr;

void CleanUp() {
  if (player) xmp_free_context(player);
  Mix_CloseAudio();
  SDL_Quit();
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_AUDIO) != 0) std::abort();
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) std::abort();
  char pattern[] = "/tmp/music_fuzz.XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  folder = pattern;
  player = xmp_create_context();
  std::atexit(CleanUp);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The game hands SDL_mixer a path, and SDL_mixer picks the decoder by looking at the bytes.
  const std::string path = folder + "/maintheme.xm";
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  if (Mix_Music* music = Mix_LoadMUS(path.c_str())) Mix_FreeMusic(music);

  if (size > 0 && xmp_load_module_from_memory(player, data, static_cast<long>(size)) == 0) {
    if (xmp_start_player(player, 44100, 0) == 0) {
      // A few frames: enough to read the first rows of the first patterns.
      for (int frame = 0; frame < 8 && xmp_play_frame(player) == 0; ++frame) {
      }
      xmp_end_player(player);
    }
    xmp_release_module(player);
  }
  return 0;
}
