// The process-wide sound registry: sound effects by index 1 ... 100 and lower-cased file name, and the
// sound-effect volume.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace trevox {

constexpr int kMaxSounds = 100;
constexpr float kDefaultSfxVolume = 0.75f;

// InitSound results.
constexpr int kSoundOk = 0;
constexpr int kSoundNoDevice = 1;
constexpr int kSoundLevelRefused = 2;

// Reads SOUND/SfxVolume (writing the current volume back when missing), empties the registry and opens
// the audio device. The window is not needed here; the parameter keeps the callers' shape.
int InitSound(void* window = nullptr);
// Adds every "*.wav" of folder (ending in a separator) under its lower-cased file name, then gives every
// sound the current sound-effect volume.
void LoadSoundFolder(const char* folder);
// Adds one sound without a name. Uses up the next index even when the file turns out unreadable.
bool LoadSound(const char* path);
// The first index loaded under exactly this (lower-case) name, or -1.
int FindSfx(const char* name);
// Restarts the sound from its beginning.
bool PlaySfx(int index, uint32_t flags = 0);
bool StopSfx(int index);
bool SetSoundVolume(int index, float value);
bool SetSfxVolume(float value);
float GetSfxVolume();
void ReleaseSounds();
void ShutdownSound();

int SoundCount();
bool SoundEnabled();
// Hundredths of a decibel for a volume 0 ... 1: trunc(10000 x v^(1/8)) - 10000.
int32_t VolumeToAttenuation(float value);

// Called with the name of every sound that starts playing (the game's trace); an empty function stops it.
using SoundObserver = std::function<void(const std::string& name)>;
void SetSoundObserver(SoundObserver observer);

}  // namespace trevox
