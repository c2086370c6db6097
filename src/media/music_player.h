// MusicPlayer: the one tracker module "Sound\maintheme.xm" that plays for the whole session.
#pragma once

#include <memory>

#include "platform/audio.h"

namespace trevox {

constexpr const char* kMusicModulePath = "Sound\\maintheme.xm";

class MusicPlayer {
 public:
  MusicPlayer();  // uses the linked module player
  explicit MusicPlayer(std::unique_ptr<ModulePlayer> player);
  ~MusicPlayer();

  // Initialises the player, loads and plays the module and applies SOUND/MusicVolume when present.
  // Every step runs whatever the earlier ones returned; failures are logged and the game goes on silent.
  void StartMusic();
  // Accepts 0 ... 1 (set as percent, rounded up); anything else is refused.
  bool SetMusicVolume(float value);
  float GetMusicVolume() const;
  void StopMusic();

  // 0 when the module could not be loaded.
  int ModuleHandle() const { return moduleHandle_; }

 private:
  std::unique_ptr<ModulePlayer> player_;
  int moduleHandle_ = 0;
  bool started_ = false;
};

// The player's percent for a volume 0 ... 1: trunc(ceil(v x 100)).
int MusicPercent(float value);

}  // namespace trevox
