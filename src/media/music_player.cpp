// Music player: start-up sequence with its log lines, volume in percent, shutdown.
#include "media/music_player.h"

#include <cmath>

#include "core/app_log.h"
#include "core/settings.h"
#include "platform/files.h"

namespace trevox {

// Drives one module through a ModulePlayer, which may be absent, and converts between 0 ... 1
// volumes and whole percents. Rounding is upward, so 0.501 becomes 51.
int MusicPercent(float value) {
  const float scaled = value * 100.0f;
  return static_cast<int>(std::ceil(scaled));
}

MusicPlayer::MusicPlayer() : MusicPlayer(CreateModulePlayer()) {}

MusicPlayer::MusicPlayer(std::unique_ptr<ModulePlayer> player) : player_(std::move(player)) {}

MusicPlayer::~MusicPlayer() { StopMusic(); }

void MusicPlayer::StartMusic() {
  if (!player_) {
    Log("Music init FAILED");
    Log("Music module Load FAILED");
    Log("Music play FAILED");
    return;
  }
  started_ = true;
  bool ready = player_->Init();
  // Without any sound device the start of the sound has said so once; the music's own steps add nothing.
  if (!ready && player_->NoSoundDevice()) return;
  if (!ready) Log("Music init FAILED");
  moduleHandle_ = player_->Load(NativePath(kMusicModulePath)) ? 1 : 0;
  if (moduleHandle_ == 0) Log("Music module Load FAILED");
  player_->Start();
  if (!player_->Play()) Log("Music play FAILED");
  char value[kSettingSize];
  if (ReadSetting("SOUND", "MusicVolume", value)) {
    player_->SetGlobalVolume(MusicPercent(ParseSettingFloat(value)));
  }
}

bool MusicPlayer::SetMusicVolume(float value) {
  // Phrased as a negated range so that NaN, which fails both comparisons, is refused as well.
  if (!(value >= 0.0f && value <= 1.0f)) return false;
  if (player_) player_->SetGlobalVolume(MusicPercent(value));
  return true;
}

float MusicPlayer::GetMusicVolume() const {
  return player_ ? static_cast<float>(player_->GetGlobalVolume()) * 0.01f : 0.0f;
}

void MusicPlayer::StopMusic() {
  if (player_ && started_) player_->Uninit();
  // Makes a second stop harmless: the destructor calls StopMusic again, and Uninit must not run
  // twice for one start.
  started_ = false;
}

}  // namespace trevox
