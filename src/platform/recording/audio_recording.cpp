// Recording audio back end and module player for tests: nothing sounds, everything is logged.
#include "platform/recording/audio_recording.h"

#include "platform/files.h"

namespace trevox {

// Stands in for the audio layer by writing each request into one process-wide log instead of
// playing it. The factories at the end hand out a device and a module player; the device adds a
// RecordedSound for each buffer it creates, and the buffer then finds its entry by id for each
// later call. Failure switches in the same log are read at the moment of the call, so a test can
// flip them at any time. The log has no lock.
RecordedAudio& RecordingAudio() {
  static RecordedAudio audio;
  return audio;
}

// Ids start at 1, so id 1 is sounds[0]; 0 and ids past the end give null. The pointer goes into
// the vector and may dangle once another buffer is created or the log is reset.
const RecordedSound* RecordedAudio::Sound(int id) const {
  if (id < 1 || id > static_cast<int>(sounds.size())) return nullptr;
  return &sounds[static_cast<size_t>(id - 1)];
}

int RecordedAudio::PlayCount() const {
  int count = 0;
  for (const AudioEvent& e : events) count += e.kind == AudioEvent::Kind::Play ? 1 : 0;
  return count;
}

namespace {

// What the real back end accepts: 8- or 16-bit integer PCM, mono or stereo, consistent block size.
bool PlayablePcm(const WaveFormat& f) {
  // Block size must match the other fields: 16-bit stereo needs 2 * 16 / 8 = 4 bytes.
  return f.formatTag == 1 && (f.channels == 1 || f.channels == 2) && (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
         f.blockAlign == f.channels * f.bitsPerSample / 8 && f.samplesPerSec >= 1000 && f.samplesPerSec <= 192000;
}

class RecordingBuffer : public SoundBuffer {
 public:
  explicit RecordingBuffer(int id) : id_(id) {}
  // The log entry stays after the buffer is gone, marked released, so tests can still examine its
  // samples and play count.
  ~RecordingBuffer() override {
    Sound().released = true;
    Sound().playing = false;
    Record(AudioEvent::Kind::Release, 0);
  }
  Status SetVolume(int32_t attenuation) override {
    // Volume is an attenuation from -10000 to 0. A refused value leaves both the entry and the
    // event list untouched.
    if (attenuation > 0 || attenuation < -10000) return kInvalidArgument;
    Sound().attenuation = attenuation;
    Record(AudioEvent::Kind::SetVolume, attenuation);
    return kOk;
  }
  Status SetPosition(uint32_t bytes) override {
    Sound().position = bytes;
    Record(AudioEvent::Kind::SetPosition, bytes);
    return kOk;
  }
  Status Play(uint32_t flags) override {
    Sound().plays += 1;
    // Nothing runs to an end here, so a sound counts as playing until Stop or its release.
    Sound().playing = true;
    Record(AudioEvent::Kind::Play, flags);
    return kOk;
  }
  Status Stop() override {
    Sound().playing = false;
    Record(AudioEvent::Kind::Stop, 0);
    return kOk;
  }

 private:
  // A buffer that outlives a Reset of the log writes into a scratch entry.
  RecordedSound& Sound() {
    auto& sounds = RecordingAudio().sounds;
    static RecordedSound scratch;
    return id_ >= 1 && id_ <= static_cast<int>(sounds.size()) ? sounds[static_cast<size_t>(id_ - 1)] : scratch;
  }
  void Record(AudioEvent::Kind kind, int64_t value) { RecordingAudio().events.push_back({kind, id_, value}); }
  int id_;
};

class RecordingDevice : public AudioDevice {
 public:
  RecordingDevice() { RecordingAudio().devicesOpen += 1; }
  ~RecordingDevice() override { RecordingAudio().devicesOpen -= 1; }
  Status SetCooperativeLevel() override { return RecordingAudio().failCooperativeLevel ? kFail : kOk; }
  Status CreateBuffer(const WaveFormat& format, const uint8_t* samples, size_t bytes,
                      std::unique_ptr<SoundBuffer>* out) override {
    RecordedAudio& log = RecordingAudio();
    // Refused before anything is logged, so a failed creation uses up no id and leaves no event.
    if (log.failBufferCreation || !PlayablePcm(format) || bytes == 0) return kInvalidArgument;
    RecordedSound sound;
    // The id is the future index plus one; lookups depend on entries never being removed singly.
    sound.id = static_cast<int>(log.sounds.size()) + 1;
    sound.format = format;
    // The samples are copied, so the caller may free its own afterwards.
    sound.samples.assign(samples, samples + bytes);
    log.sounds.push_back(std::move(sound));
    // For Create the event's value is the byte count.
    log.events.push_back({AudioEvent::Kind::Create, log.sounds.back().id, static_cast<int64_t>(bytes)});
    *out = std::make_unique<RecordingBuffer>(log.sounds.back().id);
    return kOk;
  }
};

class RecordingModulePlayer : public ModulePlayer {
 public:
  bool Init() override { return Call("Init", !RecordingAudio().failMusicInit); }
  bool NoSoundDevice() const override { return RecordingAudio().noSoundDevice; }
  bool Load(const std::string& path) override {
    // A failed load also clears the flag left by an earlier good one, so Play then fails.
    RecordingAudio().moduleLoaded = FileExists(path);
    return Call("Load " + path, RecordingAudio().moduleLoaded);
  }
  bool Start() override { return Call("Start", true); }
  bool Play() override { return Call("Play", RecordingAudio().moduleLoaded && !RecordingAudio().failMusicPlay); }
  bool SetGlobalVolume(int percent) override {
    RecordingAudio().musicVolume = percent;
    return Call("Volume " + std::to_string(percent), true);
  }
  int GetGlobalVolume() const override { return RecordingAudio().musicVolume; }
  void Stop() override { Call("Stop", true); }
  void Uninit() override { Call("Uninit", true); }

 private:
  // Logs the call whatever its result, so failed calls show up in musicCalls too.
  static bool Call(const std::string& what, bool result) {
    RecordingAudio().musicCalls.push_back(what);
    return result;
  }
};

}  // namespace

std::unique_ptr<AudioDevice> CreateDefaultAudioDevice() {
  RecordedAudio& log = RecordingAudio();
  // A refused device is not counted in devicesCreated.
  if (log.failDeviceCreation) return nullptr;
  log.devicesCreated += 1;
  return std::make_unique<RecordingDevice>();
}

std::unique_ptr<ModulePlayer> CreateModulePlayer() { return std::make_unique<RecordingModulePlayer>(); }

void SetAudioOutputFile(const std::string& path) { RecordingAudio().outputFile = path; }

}  // namespace trevox
