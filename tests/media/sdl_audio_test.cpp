// Tests of the SDL2_mixer back ends: buffers in the mixer's format, volume mapping, a real tracker module,
// and the mixed output written to a .wav file.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "media/wave_file.h"
#include "media_fixture.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/sdl/audio_sdl.h"

namespace trevox::testing {
namespace {

// Headless runs have no sound card: the dummy driver stands in unless the caller chose a driver.
[[maybe_unused]] const bool kDummyAudio = [] { return setenv("SDL_AUDIODRIVER", "dummy", 0) == 0; }();

// A two-channel .xm: one pattern whose first row starts a looped square-wave instrument, so it sounds
// for the whole pattern.
Bytes MakeXm() {
  Bytes b;
  auto pad = [&](const std::string& text, size_t size) {
    std::string t = text.substr(0, size);
    t.resize(size, '\0');
    b.insert(b.end(), t.begin(), t.end());
  };
  pad("Extended Module: ", 17);
  pad("media test tune", 20);
  b.push_back(0x1A);
  pad("trevox tests", 20);
  PutU16(&b, 0x0104);
  PutU32(&b, 276);
  PutU16(&b, 1);    // song length
  PutU16(&b, 0);    // restart position
  PutU16(&b, 2);    // channels
  PutU16(&b, 1);    // patterns
  PutU16(&b, 1);    // instruments
  PutU16(&b, 1);    // linear frequencies
  PutU16(&b, 6);    // tempo
  PutU16(&b, 125);  // BPM
  b.resize(b.size() + 256, 0);  // order table: pattern 0
  // Pattern: 16 rows; row 0 channel 0 plays C-4 with instrument 1, everything else empty.
  Bytes rows = {0x83, 49, 1, 0x80};
  for (int r = 1; r < 16; ++r) rows.insert(rows.end(), {0x80, 0x80});
  PutU32(&b, 9);
  b.push_back(0);
  PutU16(&b, 16);
  PutU16(&b, static_cast<uint32_t>(rows.size()));
  b.insert(b.end(), rows.begin(), rows.end());
  // Instrument with one sample.
  const size_t instrumentStart = b.size();
  PutU32(&b, 263);
  pad("square", 22);
  b.push_back(0);
  PutU16(&b, 1);
  PutU32(&b, 40);
  b.resize(instrumentStart + 263, 0);  // keymap, envelopes (none), vibrato, fadeout, reserved
  const uint32_t length = 64;
  PutU32(&b, length);
  PutU32(&b, 0);       // loop start
  PutU32(&b, length);  // loop length
  b.push_back(64);     // volume
  b.push_back(0);      // finetune
  b.push_back(1);      // forward loop, 8-bit
  b.push_back(128);    // panning
  b.push_back(0);      // relative note
  b.push_back(0);
  pad("square", 22);
  int8_t previous = 0;
  for (uint32_t i = 0; i < length; ++i) {
    const int8_t value = i < length / 2 ? 100 : -100;
    b.push_back(static_cast<uint8_t>(static_cast<int8_t>(value - previous)));  // delta coded
    previous = value;
  }
  return b;
}

// Loudest 16-bit sample of a wave's data.
int Peak(const WaveFile& wave) {
  int peak = 0;
  for (size_t i = 0; i + 1 < wave.samples.size(); i += 2) {
    const auto s = static_cast<int16_t>(wave.samples[i] | (wave.samples[i + 1] << 8));
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  return peak;
}

WaveFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
  WaveFormat f;
  f.formatTag = 1;
  f.channels = channels;
  f.samplesPerSec = rate;
  f.bitsPerSample = bits;
  f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
  f.avgBytesPerSec = rate * f.blockAlign;
  return f;
}

class SdlAudioTest : public ScratchFolderTest {};

TEST_F(SdlAudioTest, BuffersTakePlayableFormatsOnly) {
  auto device = CreateDefaultAudioDevice();
  ASSERT_TRUE(device);
  EXPECT_EQ(device->SetCooperativeLevel(), kOk);
  const Bytes samples(400, 0x80);
  struct Case {
    const char* name;
    WaveFormat format;
    bool ok;
  };
  WaveFormat adpcm = Pcm(1, 22050, 16);
  adpcm.formatTag = 2;
  WaveFormat torn = Pcm(2, 22050, 16);
  torn.blockAlign = 3;
  const Case cases[] = {{"8-bit mono", Pcm(1, 22050, 8), true},   {"16-bit stereo", Pcm(2, 44100, 16), true},
                        {"16-bit mono 11k", Pcm(1, 11025, 16), true}, {"adpcm", adpcm, false},
                        {"24-bit", Pcm(1, 22050, 24), false},     {"six channels", Pcm(6, 22050, 16), false},
                        {"bad block size", torn, false},          {"no rate", Pcm(1, 0, 16), false}};
  for (const Case& c : cases) {
    std::unique_ptr<SoundBuffer> buffer;
    const Status s = device->CreateBuffer(c.format, samples.data(), samples.size(), &buffer);
    EXPECT_EQ(!Failed(s) && buffer != nullptr, c.ok) << c.name;
    if (!buffer) continue;
    EXPECT_EQ(buffer->SetVolume(-830), kOk);
    EXPECT_TRUE(Failed(buffer->SetVolume(1)));
    EXPECT_TRUE(Failed(buffer->SetVolume(-10001)));
    EXPECT_EQ(buffer->SetPosition(0), kOk);
    EXPECT_EQ(buffer->Play(0), kOk);
    EXPECT_EQ(buffer->SetPosition(100000), kOk);  // past the end: nothing left to play
    EXPECT_EQ(buffer->Stop(), kOk);
  }
}

TEST_F(SdlAudioTest, ModulePlayerLoadsOnlyRealModules) {
  WriteFile("maintheme.xm", MakeXm());
  WriteText("broken.xm", "Extended Module: but nothing after it");
  auto player = CreateModulePlayer();
  ASSERT_TRUE(player->Init());
  EXPECT_FALSE(player->Load("missing.xm"));
  EXPECT_FALSE(player->Play());
  EXPECT_FALSE(player->Load("broken.xm"));
  ASSERT_TRUE(player->Load("maintheme.xm"));
  EXPECT_TRUE(player->Start());
  EXPECT_TRUE(player->Play());
  EXPECT_TRUE(player->SetGlobalVolume(34));
  EXPECT_EQ(player->GetGlobalVolume(), 34);
  player->Stop();
  player->Uninit();
}

// What is mixed goes to the output file: a valid .wav with sound in it, from the module alone and from
// a looping sound effect alone.
class OutputFileTest : public ScratchFolderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OutputFileTest, HoldsTheMix) {
  const bool module = GetParam();
  const std::string out = (folder_ / "mix.wav").string();
  auto env = [](const char* name) { return std::string(std::getenv(name) ? std::getenv(name) : "<unset>"); };
  const std::string driver = env("SDL_AUDIODRIVER");
  const std::string delay = env("SDL_DISKAUDIODELAY");
  setenv("SDL_DISKAUDIODELAY", "2", 1);  // write faster than real time
  SetAudioOutputFile(out);
  WriteFile("maintheme.xm", MakeXm());
  {
    auto device = CreateDefaultAudioDevice();
    ASSERT_TRUE(device);
    auto player = CreateModulePlayer();
    std::unique_ptr<SoundBuffer> buffer;
    if (module) {
      ASSERT_TRUE(player->Init());
      ASSERT_TRUE(player->Load("maintheme.xm"));
      ASSERT_TRUE(player->Play());
    } else {
      Bytes square(2000);
      for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 25) % 2 ? 0xF0 : 0x10;
      ASSERT_EQ(device->CreateBuffer(Pcm(1, 22050, 8), square.data(), square.size(), &buffer), kOk);
      ASSERT_EQ(buffer->Play(1), kOk);  // looping
    }
    SDL_Delay(300);
    buffer.reset();
    player->Uninit();
  }
  SetAudioOutputFile("");
  if (delay == "<unset>") unsetenv("SDL_DISKAUDIODELAY"); else setenv("SDL_DISKAUDIODELAY", delay.c_str(), 1);
  EXPECT_FALSE(FileExists(out + ".raw"));
  WaveFile wave;
  ASSERT_TRUE(ReadWaveFile(out, &wave));
  EXPECT_EQ(wave.format.formatTag, 1);
  EXPECT_EQ(wave.format.channels, 2);
  EXPECT_EQ(wave.format.samplesPerSec, 44100u);
  EXPECT_EQ(wave.format.bitsPerSample, 16);
  EXPECT_EQ(wave.format.blockAlign, 4);
  EXPECT_GT(wave.samples.size(), 4096u);
  EXPECT_GT(Peak(wave), 1000);
  // The environment that chose the disk driver is back as it was.
  EXPECT_EQ(env("SDL_AUDIODRIVER"), driver);
}

INSTANTIATE_TEST_SUITE_P(Sources, OutputFileTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Module" : "SoundEffect"; });

// A disk that fills while the recording is wrapped up: no half-made .wav is left, and the run is told.
TEST_F(ScratchFolderTest, ARecordingTheDiskCannotTakeLeavesNoFileAndIsReported) {
  const std::string out = (folder_ / "cut.wav").string();
  setenv("SDL_DISKAUDIODELAY", "2", 1);
  SetAudioOutputFile(out);
  {
    auto device = CreateDefaultAudioDevice();
    ASSERT_TRUE(device);
    std::unique_ptr<SoundBuffer> buffer;
    Bytes square(2000, 0x40);
    ASSERT_EQ(device->CreateBuffer(Pcm(1, 22050, 8), square.data(), square.size(), &buffer), kOk);
    ASSERT_EQ(buffer->Play(1), kOk);
    SDL_Delay(100);
    SimulateFullDisk(folder_.string());
    buffer.reset();
  }
  SimulateFullDisk("");
  EXPECT_FALSE(AudioOutputWritten());
  for (const char* left : {"", ".part", ".raw"}) EXPECT_FALSE(std::filesystem::exists(out + left)) << left;
  SetAudioOutputFile("");
  unsetenv("SDL_DISKAUDIODELAY");
  EXPECT_TRUE(AudioOutputWritten());
}

}  // namespace
}  // namespace trevox::testing
