// Sound effects on SDL2_mixer: one voice per sound, samples converted to the mixer's format once, every voice
// summed with the music in floating point and limited, so that no number of sounds at once clips.
#include "platform/sdl/audio_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/app_log.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/sound_limiter.h"

namespace trevox {
namespace {

constexpr int kMixerRate = 44100;
constexpr int kMixerChannels = 101;  // channel 0 spare, one per sound index 1 ... 100
constexpr int kChunkFrames = 1024;

class MixerBuffer;

struct MixerSession {
  int users = 0;
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  std::string outputFile;  // set before the first open
  std::string rawFile;     // what SDL's disk driver writes while open
  std::vector<bool> channelTaken = std::vector<bool>(kMixerChannels, false);
  bool outputFailed = false;  // a recording was cut short or never made
  bool noDevice = false;  // the device failed once: sound stays off for the session, without asking again
  std::string whyNoDevice;
  // The effects' own mix, after SDL_mixer's (which holds the music): SDL_mixer would add the sounds in 16 bits,
  // clipping the sum. Off for a device not of 16-bit samples; SDL_mixer's channels then play the sounds.
  bool ownMix = false;
  std::mutex voiceLock;            // the voices, between the game and the audio thread
  std::vector<MixerBuffer*> playing;
  std::unique_ptr<SoundLimiter> limiter;
  std::vector<float> sum;          // the audio thread's mixing room
};

MixerSession& Session() {
  static MixerSession session;
  return session;
}

void PutU32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string* out, uint16_t v) {
  out->push_back(static_cast<char>(v & 0xFF));
  out->push_back(static_cast<char>(v >> 8));
}

// Wraps the disk driver's raw output into a .wav of the mixer's format, copying it in pieces so a long
// session never has to fit in memory; the finished file replaces the target in one rename.
bool WriteOutputWave(const MixerSession& s) {
  std::ifstream raw(s.rawFile, std::ios::binary | std::ios::ate);
  const auto rawSize = raw ? static_cast<uint64_t>(raw.tellg()) : 0;
  raw.seekg(0);
  const uint32_t dataSize = static_cast<uint32_t>(std::min<uint64_t>(rawSize, 0xFFFFFFFFull - 36));
  const bool isFloat = SDL_AUDIO_ISFLOAT(s.format);
  const uint16_t bits = static_cast<uint16_t>(SDL_AUDIO_BITSIZE(s.format));
  const uint16_t block = static_cast<uint16_t>(s.channels * bits / 8);
  std::string header = "RIFF";
  PutU32(&header, 36 + dataSize);
  header += "WAVEfmt ";
  PutU32(&header, 16);
  PutU16(&header, isFloat ? 3 : 1);
  PutU16(&header, static_cast<uint16_t>(s.channels));
  PutU32(&header, static_cast<uint32_t>(s.frequency));
  PutU32(&header, static_cast<uint32_t>(s.frequency) * block);
  PutU16(&header, block);
  PutU16(&header, bits);
  header += "data";
  PutU32(&header, dataSize);
  const std::string partial = s.outputFile + ".part";
  bool ok = false;
  {
    WholePieceFile out;
    ok = out.Open(partial, false) && out.Write(header);
    std::vector<char> piece(1 << 16);
    for (uint64_t left = dataSize; ok && raw && left > 0;) {
      const auto n = static_cast<std::streamsize>(std::min<uint64_t>(left, piece.size()));
      raw.read(piece.data(), n);
      ok = out.Write(std::string_view(piece.data(), static_cast<size_t>(raw.gcount())));
      left -= static_cast<uint64_t>(raw.gcount());
      if (raw.gcount() < n) break;
    }
    ok = out.Close(true) && ok;
    if (!ok) LogFormat(0, "Audio output %s: %s", s.outputFile.c_str(), out.Error().c_str());
  }
  raw.close();
  std::remove(s.rawFile.c_str());
  FileProblem problem;
  if (ok && !CheckWritablePath(s.outputFile, &problem)) {
    LogFormat(0, "Audio output %s", problem.text.c_str());
    ok = false;
  }
  if (!ok || std::rename(partial.c_str(), s.outputFile.c_str()) != 0) {
    std::remove(partial.c_str());
    LogFormat(0, "Audio output %s could not be written", s.outputFile.c_str());
    return false;
  }
  return true;
}

// Sets an environment variable for the span of one scope: SDL reads the driver choice from it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

// libasound reports every step of a failed probe for a missing sound card on stderr, a dozen lines a try; the
// game says once in app.log that sound is off instead. SDL loads the library itself later, and gets this instance.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) return;  // not installed: nothing to silence
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler) setHandler(IgnoreAlsaError);
}

void MixVoices(void*, Uint8* stream, int bytes);

bool OpenDevice(MixerSession& s) {
  SilenceAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(kMixerRate, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kMixerChannels);
  Mix_QuerySpec(&s.frequency, &s.format, &s.channels);
  s.ownMix = s.format == AUDIO_S16SYS && s.channels > 0;
  if (s.ownMix) {
    s.limiter = std::make_unique<SoundLimiter>(s.frequency, s.channels);
    Mix_SetPostMix(MixVoices, nullptr);
  }
  return true;
}

bool OpenMixer(MixerSession& s) {
  if (s.outputFile.empty()) return OpenDevice(s);
  // The disk driver mixes in real time into a raw file, wrapped into a .wav when the mixer closes.
  s.rawFile = s.outputFile + ".raw";
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", s.rawFile);
  if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
    const char* current = SDL_GetCurrentAudioDriver();
    if (current == nullptr || std::strcmp(current, "disk") != 0) {
      SDL_AudioQuit();
      if (SDL_AudioInit("disk") != 0) return false;
    }
  }
  return OpenDevice(s);
}

}  // namespace

bool AcquireMixer() {
  MixerSession& s = Session();
  if (s.users == 0) {
    if (s.noDevice && s.outputFile.empty()) return false;
    if (!OpenMixer(s)) {
      s.noDevice = s.outputFile.empty();
      if (!s.outputFile.empty()) s.outputFailed = true;
      s.whyNoDevice = SDL_GetError();
      return false;
    }
  }
  s.users += 1;
  return true;
}

void ReleaseMixer() {
  MixerSession& s = Session();
  if (s.users == 0) return;
  s.users -= 1;
  if (s.users > 0) return;
  Mix_HaltChannel(-1);
  Mix_SetPostMix(nullptr, nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (!s.outputFile.empty() && !WriteOutputWave(s)) s.outputFailed = true;
}

bool AudioOutputWritten() { return !Session().outputFailed; }

bool SoundDeviceMissing() { return Session().noDevice; }

void SetAudioOutputFile(const std::string& path) {
  Session().outputFile = path;
  Session().outputFailed = false;
}

namespace {

bool PlayablePcm(const WaveFormat& f) {
  return f.formatTag == 1 && (f.channels == 1 || f.channels == 2) && (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
         f.blockAlign == f.channels * f.bitsPerSample / 8 && f.samplesPerSec >= 1000 && f.samplesPerSec <= 192000;
}

int TakeChannel() {
  auto& taken = Session().channelTaken;
  for (int c = 1; c < kMixerChannels; ++c) {
    if (!taken[static_cast<size_t>(c)]) {
      taken[static_cast<size_t>(c)] = true;
      return c;
    }
  }
  return -1;
}

class MixerBuffer : public SoundBuffer {
 public:
  MixerBuffer(int channel, std::vector<Uint8> pcm, size_t frameBytes, double bytesRatio)
      : channel_(channel), pcm_(std::move(pcm)), frameBytes_(frameBytes), bytesRatio_(bytesRatio) {
    SetPosition(0);
    Mix_Volume(channel_, MIX_MAX_VOLUME);
  }
  ~MixerBuffer() override {
    Stop();
    Session().channelTaken[static_cast<size_t>(channel_)] = false;
  }
  Status SetVolume(int32_t attenuation) override {
    if (attenuation > 0 || attenuation < -10000) return kInvalidArgument;
    const double linear = std::pow(10.0, attenuation / 2000.0);
    {
      std::lock_guard<std::mutex> lock(Session().voiceLock);
      gain_ = static_cast<float>(linear);
    }
    Mix_Volume(channel_, static_cast<int>(std::lround(linear * MIX_MAX_VOLUME)));
    return kOk;
  }
  // bytes count in the wave's own format; the converted samples start at the matching frame.
  Status SetPosition(uint32_t bytes) override {
    size_t offset = static_cast<size_t>(bytes * bytesRatio_);
    offset -= offset % frameBytes_;
    if (offset > pcm_.size()) offset = pcm_.size();
    std::lock_guard<std::mutex> lock(Session().voiceLock);
    std::memset(&chunk_, 0, sizeof(chunk_));
    chunk_.abuf = pcm_.data() + offset;
    chunk_.alen = static_cast<Uint32>(pcm_.size() - offset);
    chunk_.volume = MIX_MAX_VOLUME;
    start_ = cursor_ = offset;
    return kOk;
  }
  Status Play(uint32_t flags) override {
    if (chunk_.alen == 0) return kOk;  // nothing left to sound
    MixerSession& s = Session();
    if (s.ownMix) {
      std::lock_guard<std::mutex> lock(s.voiceLock);
      // As a sound buffer does: playing again starts from where the position was last set.
      cursor_ = start_;
      loop_ = (flags & 1) != 0;
      if (std::find(s.playing.begin(), s.playing.end(), this) == s.playing.end()) s.playing.push_back(this);
      return kOk;
    }
    const int loops = (flags & 1) ? -1 : 0;
    return Mix_PlayChannel(channel_, &chunk_, loops) == channel_ ? kOk : kFail;
  }
  Status Stop() override {
    MixerSession& s = Session();
    if (s.ownMix) {
      std::lock_guard<std::mutex> lock(s.voiceLock);
      s.playing.erase(std::remove(s.playing.begin(), s.playing.end(), this), s.playing.end());
      return kOk;
    }
    if (Mix_Playing(channel_) && Mix_GetChunk(channel_) == &chunk_) Mix_HaltChannel(channel_);
    return kOk;
  }

  // Adds this voice's next samples into sum (interleaved, full scale 1.0); false once it has ended. Runs on the
  // audio thread with the voice lock held.
  bool MixInto(float* sum, size_t samples) {
    const auto* pcm = reinterpret_cast<const int16_t*>(pcm_.data());
    const size_t end = pcm_.size() / sizeof(int16_t);
    size_t at = cursor_ / sizeof(int16_t);
    const float scale = gain_ / 32768.0f;
    for (size_t i = 0; i < samples; ++i) {
      if (at >= end) {
        if (!loop_ || start_ / sizeof(int16_t) >= end) {
          cursor_ = pcm_.size();
          return false;
        }
        at = start_ / sizeof(int16_t);
      }
      sum[i] += static_cast<float>(pcm[at++]) * scale;
    }
    cursor_ = at * sizeof(int16_t);
    return true;
  }

 private:
  int channel_;
  std::vector<Uint8> pcm_;
  size_t frameBytes_;
  double bytesRatio_;
  Mix_Chunk chunk_{};
  size_t start_ = 0, cursor_ = 0;  // bytes into pcm_
  bool loop_ = false;
  float gain_ = 1.0f;
};

// SDL_mixer's post-mix hook: its stream holds the music; the voices are added and the whole is limited.
void MixVoices(void*, Uint8* stream, int bytes) {
  MixerSession& s = Session();
  const size_t samples = static_cast<size_t>(bytes) / sizeof(int16_t);
  if (samples == 0 || !s.limiter) return;
  auto* out = reinterpret_cast<int16_t*>(stream);
  s.sum.resize(samples);
  float* sum = s.sum.data();
  for (size_t i = 0; i < samples; ++i) sum[i] = static_cast<float>(out[i]) / 32768.0f;
  {
    std::lock_guard<std::mutex> lock(s.voiceLock);
    auto& voices = s.playing;
    voices.erase(std::remove_if(voices.begin(), voices.end(), [&](MixerBuffer* v) { return !v->MixInto(sum, samples); }),
                 voices.end());
  }
  s.limiter->Process(sum, samples / static_cast<size_t>(s.channels));
  for (size_t i = 0; i < samples; ++i) {
    const float v = std::clamp(sum[i] * 32768.0f, -32768.0f, 32767.0f);
    out[i] = static_cast<int16_t>(std::lrint(v));
  }
}

class MixerDevice : public AudioDevice {
 public:
  ~MixerDevice() override { ReleaseMixer(); }
  Status SetCooperativeLevel() override { return kOk; }
  Status CreateBuffer(const WaveFormat& format, const uint8_t* samples, size_t bytes,
                      std::unique_ptr<SoundBuffer>* out) override;
};

Status MixerDevice::CreateBuffer(const WaveFormat& format, const uint8_t* samples, size_t bytes,
                                 std::unique_ptr<SoundBuffer>* out) {
  if (!PlayablePcm(format) || samples == nullptr || bytes == 0 || bytes > (1u << 30)) return kInvalidArgument;
  const MixerSession& s = Session();
  const SDL_AudioFormat source = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, source, static_cast<Uint8>(format.channels), static_cast<int>(format.samplesPerSec),
                        s.format, static_cast<Uint8>(s.channels), s.frequency) < 0) {
    return kInvalidArgument;
  }
  const size_t whole = bytes - bytes % format.blockAlign;  // a torn last frame is dropped
  std::vector<Uint8> pcm(whole * static_cast<size_t>(cvt.len_mult) + 64);
  std::memcpy(pcm.data(), samples, whole);
  cvt.buf = pcm.data();
  cvt.len = static_cast<int>(whole);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return kFail;
  pcm.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : whole);
  // The conversion asked for room for its widest step; the sound keeps only what it plays.
  pcm.shrink_to_fit();
  const int channel = TakeChannel();
  if (channel < 0) return kOutOfMemory;
  const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(s.format) / 8 * s.channels);
  const double ratio = whole > 0 ? static_cast<double>(pcm.size()) / static_cast<double>(whole) : 1.0;
  *out = std::make_unique<MixerBuffer>(channel, std::move(pcm), frameBytes, ratio);
  return kOk;
}

}  // namespace

std::unique_ptr<AudioDevice> CreateDefaultAudioDevice() {
  if (!AcquireMixer()) {
    const MixerSession& s = Session();
    if (s.noDevice) {
      LogFormat(0, "Sound is off: no audio device could be opened (%s)", s.whyNoDevice.c_str());
    } else {
      LogFormat(0, "Audio device could not be opened: %s", SDL_GetError());
    }
    return nullptr;
  }
  return std::make_unique<MixerDevice>();
}

}  // namespace trevox
