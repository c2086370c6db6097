// The music module player on SDL2_mixer's tracker support (libxmp): init, load, start, play, volume, uninit.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/sdl/audio_sdl.h"

namespace trevox {
namespace {

// Plays one music module at a time through the shared mixer session. Init takes a single share of
// that session, however often it is called, and loading and playing depend on it. Uninit, also run
// by the destructor, frees the music and gives the share back, after which Init can take a new
// one.
class MixerModulePlayer : public ModulePlayer {
 public:
  ~MixerModulePlayer() override { Uninit(); }

  bool NoSoundDevice() const override { return !mixerHeld_ && SoundDeviceMissing(); }
  bool Init() override {
    if (!mixerHeld_) mixerHeld_ = AcquireMixer();
    if (mixerHeld_) Mix_Init(MIX_INIT_MOD);
    return mixerHeld_;
  }
  bool Load(const std::string& path) override {
    if (!mixerHeld_) return false;
    Free();
    music_ = Mix_LoadMUS(path.c_str());
    return music_ != nullptr;
  }
  bool Start() override { return mixerHeld_; }
  bool Play() override {
    if (music_ == nullptr) return false;
    ApplyVolume();
    return Mix_PlayMusic(music_, -1) == 0;  // the theme loops for the whole session
  }
  bool SetGlobalVolume(int percent) override {
    // Kept even without the mixer: Play applies the stored percent before the music starts.
    percent_ = std::clamp(percent, 0, 100);
    if (mixerHeld_) ApplyVolume();
    return true;
  }
  int GetGlobalVolume() const override { return percent_; }
  void Stop() override {
    if (mixerHeld_) Mix_HaltMusic();
  }
  void Uninit() override {
    // The music goes first, since giving back the last share closes the mixer.
    Free();
    if (mixerHeld_) ReleaseMixer();
    mixerHeld_ = false;
  }

 private:
  // Integer scaling onto SDL_mixer's 0 to 128: 50 percent gives 64, 33 gives 42.
  void ApplyVolume() { Mix_VolumeMusic(percent_ * MIX_MAX_VOLUME / 100); }
  void Free() {
    if (music_ != nullptr) {
      Mix_HaltMusic();
      Mix_FreeMusic(music_);
      music_ = nullptr;
    }
  }

  bool mixerHeld_ = false;
  Mix_Music* music_ = nullptr;
  int percent_ = 100;
};

}  // namespace

std::unique_ptr<ModulePlayer> CreateModulePlayer() { return std::make_unique<MixerModulePlayer>(); }

}  // namespace trevox
