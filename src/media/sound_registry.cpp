// Sound registry: start-up, loading, lookup, playing and volumes of the sound effects.
#include "media/sound_registry.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app_log.h"
#include "core/settings.h"
#include "core/text_util.h"
#include "media/wave_file.h"
#include "platform/audio.h"
#include "platform/files.h"

namespace trevox {
namespace {

// Keeps all sound effects in one process-wide table, reached through Table. InitSound must succeed
// before anything loads or plays, because a disabled table refuses both. Loading appends entries,
// so an entry's position gives its index, counted from 1, and a failed file still holds its place.
// Playing and volume calls go through Entry, which turns a bad index into null.
constexpr size_t kMaxSoundName = 254;

struct SoundEntry {
  std::unique_ptr<SoundBuffer> buffer;
  size_t bufferBytes = 0;
  std::string name;
};

// Members are destroyed in reverse order, so the sounds, declared after the device, release their
// buffers before it goes.
struct SoundTable {
  bool enabled = false;
  std::unique_ptr<AudioDevice> device;
  std::vector<SoundEntry> sounds;  // index i lives at sounds[i - 1]
  float volume = kDefaultSfxVolume;
  SoundObserver observer;
  std::set<std::string> reportedMissing;  // names asked for and not loaded, logged once each
};

SoundTable& Table() {
  static SoundTable table;
  return table;
}

// The pointer leads into the vector, so it must not be kept across a LoadSound, which may move the
// entries. Index 1 gives sounds[0]; 0 gives null.
SoundEntry* Entry(int index) {
  SoundTable& t = Table();
  if (!t.enabled || index < 1 || index > static_cast<int>(t.sounds.size())) return nullptr;
  return &t.sounds[static_cast<size_t>(index - 1)];
}

bool FillSound(SoundEntry* entry, const char* path) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(NativePath(path), &bytes)) {
    LogFormat(0, "Sound %s cannot be read; it stays silent", path);
    return false;
  }
  // The samples live on in the device's buffer, in the device's format; the file's copy goes with this call.
  WaveFile wave;
  if (!ParseWave(bytes.data(), bytes.size(), &wave)) {
    LogFormat(0, "Sound %s is not a usable wave file (%zu bytes); it stays silent", path, bytes.size());
    return false;
  }
  std::unique_ptr<SoundBuffer> buffer;
  const Status s = Table().device->CreateBuffer(wave.format, wave.samples.data(),
                                                wave.samples.size(), &buffer);
  if (Failed(s) || !buffer) {
    LogFormat(0, "Sound %s: its format cannot be played; it stays silent", path);
    return false;
  }
  // The entry is touched only once a buffer exists, so the failures above leave it unchanged.
  entry->buffer = std::move(buffer);
  entry->bufferBytes = wave.samples.size();
  return true;
}

}  // namespace

int32_t VolumeToAttenuation(float value) {
  // The product is truncated before the subtraction: 1 gives 0, 0 gives -10000, and 0.5 gives 9170
  // - 10000 = -830.
  return static_cast<int32_t>(10000.0 * std::pow(static_cast<double>(value), 0.125)) - 10000;
}

int InitSound(void* /*window*/) {
  char value[kSettingSize];
  if (ReadSetting("SOUND", "SfxVolume", value)) {
    // A stored value outside 0 ... 1 is refused there, and the current volume stays.
    SetSfxVolume(ParseSettingFloat(value));
  } else {
    WriteSetting("SOUND", "SfxVolume", FormatSettingFloat(Table().volume).c_str());
  }
  SoundTable& t = Table();
  // Old buffers must go before the assignment below destroys the device they came from.
  t.sounds.clear();
  t.enabled = false;
  t.device = CreateDefaultAudioDevice();
  if (!t.device) return kSoundNoDevice;
  if (Failed(t.device->SetCooperativeLevel())) {
    // With the device dropped and enabled still false, later loads and plays simply return false.
    t.device.reset();
    return kSoundLevelRefused;
  }
  t.enabled = true;
  return kSoundOk;
}

bool LoadSound(const char* path) {
  SoundTable& t = Table();
  // Refusals here use up no index, unlike a file that fails in FillSound.
  if (!t.enabled || t.sounds.size() >= static_cast<size_t>(kMaxSounds) || path == nullptr) return false;
  t.sounds.emplace_back();
  SoundEntry& entry = t.sounds.back();
  if (FillSound(&entry, path)) return true;
  // The index stays taken but silent.
  entry = SoundEntry{};
  return false;
}

void LoadSoundFolder(const char* folder) {
  const std::string base = folder != nullptr ? folder : "";
  for (const std::string& fileName : ListFolder(NativePath(base), "*.wav")) {
    if (LoadSound((base + fileName).c_str())) {
      // back() is the entry LoadSound has just added. A failed file gets no name, and long names
      // are cut to 254 characters before lower-casing.
      Table().sounds.back().name = LowerCase(fileName.substr(0, kMaxSoundName));
    }
  }
  // LoadSound sets no volume on its buffers, so the stored one is applied to all of them here.
  SetSfxVolume(GetSfxVolume());
}

int FindSfx(const char* name) {
  if (name == nullptr) return -1;
  // reportedMissing outlives InitSound and ShutdownSound, so a name is logged once per process,
  // not once per start.
  SoundTable& t = Table();
  for (size_t i = 0; i < t.sounds.size(); ++i) {
    if (t.sounds[i].name == name) return static_cast<int>(i + 1);
  }
  // Without a sound device every name is missing, and that has been said at start already.
  if (t.enabled && *name && t.reportedMissing.insert(name).second)
    LogFormat(0, "Sound %s is missing; it stays silent", name);
  return -1;
}

bool PlaySfx(int index, uint32_t flags) {
  if (!Table().enabled) return false;
  // The result is ignored because a missing entry or buffer is caught just below.
  StopSfx(index);
  SoundEntry* entry = Entry(index);
  if (entry == nullptr || !entry->buffer) return false;
  if (Failed(entry->buffer->SetPosition(0)) || Failed(entry->buffer->Play(flags))) return false;
  // Told only after Play succeeded. Sounds loaded singly through LoadSound pass an empty name.
  if (Table().observer) Table().observer(entry->name);
  return true;
}

bool StopSfx(int index) {
  SoundEntry* entry = Entry(index);
  return entry != nullptr && entry->buffer && !Failed(entry->buffer->Stop());
}

bool SetSoundVolume(int index, float value) {
  SoundEntry* entry = Entry(index);
  if (entry == nullptr || !entry->buffer || !(value >= 0.0f && value <= 1.0f)) return false;
  return !Failed(entry->buffer->SetVolume(VolumeToAttenuation(value)));
}

bool SetSfxVolume(float value) {
  if (!(value >= 0.0f && value <= 1.0f)) return false;
  // Stored before the loop, so it holds even with no sounds loaded; entries without a buffer
  // refuse the call and are passed over.
  Table().volume = value;
  for (int i = 1; i <= SoundCount(); ++i) SetSoundVolume(i, value);
  return true;
}

float GetSfxVolume() { return Table().volume; }

// Leaves the device open and the table enabled, so loading can go on, with indices starting at 1
// again.
void ReleaseSounds() { Table().sounds.clear(); }

void ShutdownSound() {
  SoundTable& t = Table();
  t.sounds.clear();  // buffers never outlive their device
  t.device.reset();
  t.enabled = false;
}

int SoundCount() { return static_cast<int>(Table().sounds.size()); }

bool SoundEnabled() { return Table().enabled; }

void SetSoundObserver(SoundObserver observer) { Table().observer = std::move(observer); }

}  // namespace trevox
