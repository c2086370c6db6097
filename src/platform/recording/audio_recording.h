// The recording audio back end: buffers, volumes, plays and music calls kept in a public log so tests
// can see what the game asked the audio layer for; switches make each step fail on demand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace trevox {

struct RecordedSound {
  int id = 0;  // creation order, from 1
  WaveFormat format;
  std::vector<uint8_t> samples;
  int32_t attenuation = 0;
  uint32_t position = 0;
  int plays = 0;
  bool playing = false;
  bool released = false;
};

struct AudioEvent {
  enum class Kind { Create, SetVolume, SetPosition, Play, Stop, Release };
  Kind kind;
  int sound;      // RecordedSound::id
  int64_t value;  // attenuation, position or play flags
};

struct RecordedAudio {
  // Switches for failure paths.
  bool failDeviceCreation = false;
  bool failCooperativeLevel = false;
  bool failBufferCreation = false;
  bool failMusicInit = false;
  bool noSoundDevice = false;  // a failed music init is for want of any sound device
  bool failMusicPlay = false;

  int devicesCreated = 0;
  int devicesOpen = 0;
  std::vector<RecordedSound> sounds;
  std::vector<AudioEvent> events;

  // The module player: every call by name ("Init", "Load <path>", "Start", "Play", "Volume <n>", "Stop",
  // "Uninit"); a module loads when its file exists.
  std::vector<std::string> musicCalls;
  int musicVolume = 100;
  bool moduleLoaded = false;
  std::string outputFile;

  void Reset() { *this = RecordedAudio{}; }
  const RecordedSound* Sound(int id) const;
  int PlayCount() const;
};

// The process-wide log of the recording back end.
RecordedAudio& RecordingAudio();

}  // namespace trevox
