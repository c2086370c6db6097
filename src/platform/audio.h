// The audio device: one restartable buffer per sound effect, and the module player for the music.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render_device.h"  // Status

namespace trevox {

// The first 18 bytes of a wave file's "fmt " chunk.
struct WaveFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t extraSize = 0;
};

class SoundBuffer {
 public:
  virtual ~SoundBuffer() = default;
  // Attenuation in hundredths of a decibel: 0 full volume, -10000 silence.
  virtual Status SetVolume(int32_t attenuation) = 0;
  virtual Status SetPosition(uint32_t bytes) = 0;
  virtual Status Play(uint32_t flags) = 0;  // plays from the current position; flags 0 = once
  virtual Status Stop() = 0;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual Status SetCooperativeLevel() = 0;
  virtual Status CreateBuffer(const WaveFormat& format, const uint8_t* samples, size_t bytes,
                              std::unique_ptr<SoundBuffer>* out) = 0;
};

// A tracker-module player with the contract of the game's music library: init, load, start, play,
// global volume in percent, uninit. Each step reports failure by returning false.
class ModulePlayer {
 public:
  virtual ~ModulePlayer() = default;
  virtual bool Init() = 0;
  virtual bool Load(const std::string& path) = 0;
  virtual bool Start() = 0;
  virtual bool Play() = 0;
  virtual bool SetGlobalVolume(int percent) = 0;
  virtual int GetGlobalVolume() const = 0;
  virtual void Stop() = 0;
  virtual void Uninit() = 0;
  // After a failed Init: there is no sound device at all (said once already where the sound starts), rather
  // than a fault of the music itself.
  virtual bool NoSoundDevice() const { return false; }
};

// Chosen at link time: the game links the SDL2_mixer back end (silent under SDL's dummy audio driver),
// unit tests link the recording back end (platform/recording). nullptr when no device can be opened.
std::unique_ptr<AudioDevice> CreateDefaultAudioDevice();
std::unique_ptr<ModulePlayer> CreateModulePlayer();
// Before the first device opens: mix everything into this .wav file instead of an audio device (headless runs).
void SetAudioOutputFile(const std::string& path);

}  // namespace trevox
