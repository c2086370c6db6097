// Tests of the RIFF reader and the sound registry: start-up, loading by folder, lookup, playing, volumes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "core/settings.h"
#include "media/sound_registry.h"
#include "media/wave_file.h"
#include "media_fixture.h"
#include "platform/recording/audio_recording.h"

namespace trevox::testing {
namespace {

// Checks the wave parser on files built in memory, and the sound registry against a recording back
// end that keeps buffers and events for inspection. Samples gives a predictable byte pattern to
// compare parsed data with. The registry tests write waves into the scratch folder, call
// InitSound, load by folder or by name, and then look at the registry's answers and at what the
// back end received. InitSound has to come first, since loading and playing are refused without a
// device. Registry, volume and recording outlive a test, so the fixture resets them on both sides.
Bytes Samples(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7);
  return b;
}

TEST(ParseWave, ReadsFormatAndData) {
  struct Case {
    const char* name;
    Bytes file;
    uint16_t extraSize;
    size_t dataBytes;
  };
  // The cases cover a format chunk with and without the extra field, which stays 0 when absent,
  // and a data chunk of no bytes, which still counts as loaded. The 3-byte "LIST" is followed by a
  // padding byte, so a reader that skips only the stated size would miss "data".
  const Case cases[] = {
      {"16-byte fmt", Riff({FormatChunk(2, 44100, 16), Chunk("data", Samples(8))}), 0, 8},
      {"18-byte fmt", Riff({FormatChunk(2, 44100, 16, 18, 0x1234), Chunk("data", Samples(8))}), 0x1234, 8},
      {"odd chunk before data", Riff({FormatChunk(1, 8000, 8), Chunk("LIST", Samples(3)), Chunk("data", Samples(5))}), 0, 5},
      {"empty data", Riff({FormatChunk(1, 8000, 8), Chunk("data", {})}), 0, 0},
  };
  for (const Case& c : cases) {
    WaveFile wave;
    ASSERT_TRUE(ParseWave(c.file.data(), c.file.size(), &wave)) << c.name;
    EXPECT_TRUE(wave.loaded);
    EXPECT_EQ(wave.format.formatTag, 1) << c.name;
    EXPECT_EQ(wave.format.extraSize, c.extraSize) << c.name;
    EXPECT_EQ(wave.dataSize, c.dataBytes) << c.name;
    EXPECT_EQ(wave.samples, Samples(c.dataBytes)) << c.name;
  }
  WaveFile wave;
  // Stereo at 16 bits takes 4 bytes a block, and 44100 * 4 gives the 176400 bytes a second
  // expected below.
  const Bytes stereo = Riff({FormatChunk(2, 44100, 16), Chunk("data", Samples(8))});
  ASSERT_TRUE(ParseWave(stereo.data(), stereo.size(), &wave));
  EXPECT_EQ(wave.format.channels, 2);
  EXPECT_EQ(wave.format.samplesPerSec, 44100u);
  EXPECT_EQ(wave.format.avgBytesPerSec, 176400u);
  EXPECT_EQ(wave.format.blockAlign, 4);
  EXPECT_EQ(wave.format.bitsPerSample, 16);
}

TEST(ParseWave, RefusesBrokenFiles) {
  // This file is 12 + 24 + 8 + 16 = 60 bytes long, so the size of its data chunk starts at 60 - 16
  // - 4 = 40. The damaged copies below depend on that layout.
  const Bytes good = Riff({FormatChunk(1, 22050, 16), Chunk("data", Samples(16))});
  Bytes dataTooLong = good;
  dataTooLong[dataTooLong.size() - 16 - 4] = 0xFF;  // the data chunk claims 255 bytes
  Bytes cut = good;
  // One byte is missing at the end: the data chunk still claims 16 bytes but only 15 are left.
  cut.resize(good.size() - 1);
  Bytes notWave = good;
  // Byte 8 is the first letter of the form name, after "RIFF" and the size.
  notWave[8] = 'A';
  Bytes notRiff = good;
  notRiff[0] = 'X';
  const Bytes noData = Riff({FormatChunk(1, 22050, 16)});
  const Bytes noFormat = Riff({Chunk("data", Samples(4))});
  // Twelve bytes end before the block size and the bits per sample.
  const Bytes shortFormat = Riff({FormatChunk(1, 22050, 16, 12), Chunk("data", Samples(4))});
  const Bytes dataBeforeFormat = Riff({Chunk("data", Samples(4)), FormatChunk(1, 22050, 16)});
  Bytes hugeChunk = Riff({FormatChunk(1, 22050, 16), Chunk("data", Samples(4))});
  // The last four bytes are samples, so size - 5 is the highest byte of the little-endian size
  // before them.
  hugeChunk[hugeChunk.size() - 5] = 0xFF;  // size 0xFF000004
  const std::vector<std::pair<const char*, const Bytes*>> cases = {
      {"data too long", &dataTooLong}, {"cut", &cut}, {"not WAVE", &notWave}, {"not RIFF", &notRiff},
      {"no data", &noData}, {"no fmt", &noFormat}, {"short fmt", &shortFormat},
      {"data before fmt", &dataBeforeFormat}, {"huge chunk", &hugeChunk}};
  for (const auto& [name, b] : cases) {
    WaveFile wave;
    EXPECT_FALSE(ParseWave(b->data(), b->size(), &wave)) << name;
    EXPECT_FALSE(wave.loaded) << name;
  }
}

TEST(ParseWave, ToleratesAWrongFormSize) {
  Bytes file = Riff({FormatChunk(1, 22050, 16), Chunk("data", Samples(4))});
  // Bytes 4 and 5 are the low half of the form size, which now says 65535 for a file of 48 bytes.
  // Only the chunk sizes have to fit.
  file[4] = 0xFF;
  file[5] = 0xFF;  // the form claims more than the file holds
  WaveFile wave;
  EXPECT_TRUE(ParseWave(file.data(), file.size(), &wave));
  EXPECT_EQ(wave.dataSize, 4u);
}

TEST(VolumeToAttenuation, FollowsTheEighthRoot) {
  struct Case {
    float volume;
    int32_t attenuation;
  };
  // The values fit (eighth root of the volume - 1) * 10000, rounded down. For 0.5 the root is
  // about 0.9170, giving -829.96 and so -830; for 0.25 it is about 0.8409, giving -1591.04 and so
  // -1592. Silence is the lower limit, -10000.
  for (const Case& c : {Case{1.0f, 0}, Case{0.5f, -830}, Case{0.25f, -1592}, Case{0.0f, -10000}, Case{0.75f, -354}}) {
    EXPECT_EQ(VolumeToAttenuation(c.volume), c.attenuation) << c.volume;
  }
}

class SoundRegistryTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    // The registry is closed before the recording is reset, so that nothing left from an earlier
    // test shows up in the new record.
    ShutdownSound();
    RecordingAudio().Reset();
    SetSfxVolume(kDefaultSfxVolume);
  }
  void TearDown() override {
    // The observer goes first, because a test's observer may refer to local variables that no
    // longer exist here.
    SetSoundObserver(nullptr);
    ReleaseSounds();
    ShutdownSound();
    RecordingAudio().Reset();
    SetSfxVolume(kDefaultSfxVolume);
    ScratchFolderTest::TearDown();
  }
  const RecordedSound& Recorded(int index) {
    // Recorded sounds are numbered in creation order; each test starts from an empty log.
    const RecordedSound* s = RecordingAudio().Sound(index);
    EXPECT_NE(s, nullptr);
    // A reference has to be returned even when the index is unknown; the empty record lets the
    // test go on after the failed check.
    static RecordedSound none;
    return s != nullptr ? *s : none;
  }
};

TEST_F(SoundRegistryTest, InitSoundReportsWhatFailed) {
  struct Case {
    bool failDevice, failLevel;
    int result;
  };
  for (const Case& c : {Case{false, false, kSoundOk}, Case{true, false, kSoundNoDevice}, Case{false, true, kSoundLevelRefused}}) {
    // Each case starts with no device and a clean record, so one case's failure switches cannot
    // affect the next.
    ShutdownSound();
    RecordingAudio().Reset();
    RecordingAudio().failDeviceCreation = c.failDevice;
    RecordingAudio().failCooperativeLevel = c.failLevel;
    EXPECT_EQ(InitSound(), c.result);
    // A refused cooperative level leaves sound disabled too, although a device could be created.
    EXPECT_EQ(SoundEnabled(), c.result == kSoundOk);
  }
}

TEST_F(SoundRegistryTest, DisabledSoundRefusesEverything) {
  // The wave file is good and present, so the refusals below come from the missing device alone.
  WriteFile("Sound/choose.wav", MakeWav());
  RecordingAudio().failDeviceCreation = true;
  ASSERT_EQ(InitSound(), kSoundNoDevice);
  LoadSoundFolder("Sound\\");
  EXPECT_EQ(SoundCount(), 0);
  EXPECT_FALSE(LoadSound("Sound\\choose.wav"));
  EXPECT_FALSE(PlaySfx(1));
  EXPECT_FALSE(StopSfx(1));
  EXPECT_FALSE(SetSoundVolume(1, 0.5f));
  EXPECT_EQ(FindSfx("choose.wav"), -1);
}

TEST_F(SoundRegistryTest, MissingSfxVolumeIsWrittenBackAndStoredOneApplied) {
  ASSERT_EQ(InitSound(), kSoundOk);
  char value[kSettingSize];
  // The new scratch folder holds no setting, so InitSound has written the current volume, the
  // default 0.75, with six decimals.
  ASSERT_TRUE(ReadSetting("SOUND", "SfxVolume", value));
  EXPECT_STREQ(value, "0.750000");
  WriteSetting("SOUND", "SfxVolume", "0.25");
  ASSERT_EQ(InitSound(), kSoundOk);
  EXPECT_FLOAT_EQ(GetSfxVolume(), 0.25f);
  WriteSetting("SOUND", "SfxVolume", "7");
  ASSERT_EQ(InitSound(), kSoundOk);
  EXPECT_FLOAT_EQ(GetSfxVolume(), 0.25f);  // out of range: the old volume stays
}

TEST_F(SoundRegistryTest, FindsFilesByLowerCasedNameOnly) {
  WriteFile("Sound/Choose.WAV", MakeWav());
  ASSERT_EQ(InitSound(), kSoundOk);
  LoadSoundFolder("Sound\\");
  // Indexes start at 1, and -1 means not found. The name is lowered when the file is loaded, not
  // when it is looked up, so callers must pass lower case.
  EXPECT_EQ(FindSfx("choose.wav"), 1);
  EXPECT_EQ(FindSfx("Choose.wav"), -1);
  EXPECT_EQ(FindSfx("Choose.WAV"), -1);
}

TEST_F(SoundRegistryTest, BrokenWaveUsesUpAnIndexAndLaterSoundsStillLoad) {
  WriteFile("Sound/a.wav", MakeWav(16, 100));
  WriteFile("Sound/b.wav", Riff({FormatChunk(1, 22050, 16)}));  // no "data"
  WriteFile("Sound/c.wav", MakeWav(16, 300));
  ASSERT_EQ(InitSound(), kSoundOk);
  LoadSoundFolder("Sound\\");
  // The broken b.wav keeps index 2 without a buffer, so c.wav gets 3. The number counts files
  // tried, not sounds that can be played.
  EXPECT_EQ(SoundCount(), 3);
  EXPECT_EQ(FindSfx("a.wav"), 1);
  EXPECT_EQ(FindSfx("b.wav"), -1);
  EXPECT_EQ(FindSfx("c.wav"), 3);
  EXPECT_FALSE(PlaySfx(2));
  EXPECT_TRUE(PlaySfx(3));
  // The back end saw only the two good files, so c.wav is its second sound, at position 1, while
  // the registry calls it 3.
  ASSERT_EQ(RecordingAudio().sounds.size(), 2u);
  Bytes cSamples;
  for (uint16_t i = 0; i < 16; ++i) PutU16(&cSamples, 300u + i);
  EXPECT_EQ(RecordingAudio().sounds[1].samples, cSamples);
}

TEST_F(SoundRegistryTest, BrokenAndMissingSoundsAreLoggedOnceEach) {
  WriteFile("Sound/good.wav", MakeWav(16, 100));
  WriteFile("Sound/nodata.wav", Riff({FormatChunk(1, 22050, 16)}));
  WriteFile("Sound/empty.wav", Bytes{});
  WriteFile("Sound/text.wav", Bytes{'h', 'e', 'l', 'l', 'o'});
  ASSERT_EQ(InitSound(), kSoundOk);
  LoadSoundFolder("Sound\\");
  EXPECT_FALSE(LoadSound("Sound\\gone.wav"));
  // Asking repeatedly for the same missing name must add only one line, or a sound requested over
  // and over would fill the log.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(FindSfx("absent.wav"), -1);
    EXPECT_EQ(FindSfx("nodata.wav"), -1);
  }
  EXPECT_EQ(FindSfx("good.wav"), 2);  // the folder lists empty.wav first
  const std::vector<std::string> expected = {
      "Sound\\empty.wav is not a usable wave file (0 bytes); it stays silent",
      "Sound\\nodata.wav is not a usable wave file (36 bytes); it stays silent",
      "Sound\\text.wav is not a usable wave file (5 bytes); it stays silent",
      "Sound Sound\\gone.wav cannot be read; it stays silent",
      "Sound absent.wav is missing; it stays silent",
      "Sound nodata.wav is missing; it stays silent",
  };
  std::vector<std::string> lines = LogLines();
  // Entries that begin with a path lack the leading word "Sound " and get it here:
  // "Sound\empty.wav ..." is searched for as "Sound Sound\empty.wav ...". Entries that already
  // start with the word and a blank are used as they are.
  for (const std::string& line : expected)
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line.rfind("Sound ", 0) == 0 ? line : "Sound " + line), 1)
        << line;
  // Without a device nothing is loaded, and asking for names says nothing more.
  RecordingAudio().failDeviceCreation = true;
  ASSERT_EQ(InitSound(), kSoundNoDevice);
  // The earlier lines are removed, so an empty log afterwards shows that the lookup itself wrote
  // nothing.
  std::remove("app.log");
  EXPECT_EQ(FindSfx("other.wav"), -1);
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(SoundRegistryTest, PlayStopsRewindsAndPlays) {
  WriteFile("Sound/choose.wav", MakeWav());
  ASSERT_EQ(InitSound(), kSoundOk);
  LoadSoundFolder("Sound\\");
  std::vector<std::string> played;
  SetSoundObserver([&](const std::string& name) { played.push_back(name); });
  // Loading has already recorded events, such as the volume, so the list is emptied to leave only
  // those of PlaySfx.
  RecordingAudio().events.clear();
  ASSERT_TRUE(PlaySfx(FindSfx("choose.wav"), 0));
  using K = AudioEvent::Kind;
  // Stopping and rewinding before the play makes a sound that is still running start again from
  // its beginning.
  ASSERT_EQ(RecordingAudio().events.size(), 3u);
  EXPECT_EQ(RecordingAudio().events[0].kind, K::Stop);
  EXPECT_EQ(RecordingAudio().events[1].kind, K::SetPosition);
  EXPECT_EQ(RecordingAudio().events[1].value, 0);
  EXPECT_EQ(RecordingAudio().events[2].kind, K::Play);
  EXPECT_EQ(played, std::vector<std::string>{"choose.wav"});
  // Only index 1 is in use: 0 and the negatives lie below the first sound, and 2 lies past the
  // last. The observer is not told of refused calls.
  for (int bad : {0, -1, 2, -5}) EXPECT_FALSE(PlaySfx(bad)) << bad;
  EXPECT_EQ(played.size(), 1u);
  EXPECT_TRUE(StopSfx(1));
  EXPECT_FALSE(Recorded(1).playing);
}

TEST_F(SoundRegistryTest, VolumesApplyToEverySoundAndBadOnesChangeNothing) {
  WriteFile("Sound/a.wav", MakeWav());
  WriteFile("Sound/b.wav", MakeWav());
  ASSERT_EQ(InitSound(), kSoundOk);
  LoadSoundFolder("Sound\\");
  EXPECT_EQ(Recorded(1).attenuation, -354);  // the folder load applies the default 0.75
  EXPECT_EQ(Recorded(2).attenuation, -354);
  ASSERT_TRUE(SetSfxVolume(0.5f));
  EXPECT_EQ(Recorded(1).attenuation, -830);
  EXPECT_EQ(Recorded(2).attenuation, -830);
  // The event count is taken before the bad calls; if it stays the same, no buffer was touched.
  const size_t events = RecordingAudio().events.size();
  EXPECT_FALSE(SetSfxVolume(1.5f));
  EXPECT_FALSE(SetSfxVolume(-0.5f));
  EXPECT_EQ(RecordingAudio().events.size(), events);
  EXPECT_FLOAT_EQ(GetSfxVolume(), 0.5f);
  EXPECT_TRUE(SetSoundVolume(2, 0.25f));
  // The single volume is applied as given and not multiplied by the general 0.5: -1592 is the
  // value for 0.25 alone. Index 3 is past the last sound, and 2.0 is out of range.
  EXPECT_EQ(Recorded(2).attenuation, -1592);
  EXPECT_FALSE(SetSoundVolume(3, 0.25f));
  EXPECT_FALSE(SetSoundVolume(1, 2.0f));
}

TEST_F(SoundRegistryTest, InitSoundStartsFromAnEmptyTable) {
  WriteFile("Sound/a.wav", MakeWav());
  ASSERT_EQ(InitSound(), kSoundOk);
  LoadSoundFolder("Sound\\");
  ASSERT_EQ(SoundCount(), 1);
  ASSERT_EQ(InitSound(), kSoundOk);
  EXPECT_EQ(SoundCount(), 0);
  EXPECT_EQ(FindSfx("a.wav"), -1);
  // The recording keeps its entry after the buffer is gone, so the release can still be checked.
  EXPECT_TRUE(Recorded(1).released);
  EXPECT_EQ(RecordingAudio().devicesOpen, 1);  // the first device went with its sounds
}

TEST_F(SoundRegistryTest, StopsAtOneHundredSounds) {
  WriteFile("one.wav", MakeWav(4));
  ASSERT_EQ(InitSound(), kSoundOk);
  // Loading one file repeatedly takes a new index each time, so a single wave is enough to fill
  // the table.
  for (int i = 0; i < kMaxSounds; ++i) ASSERT_TRUE(LoadSound("one.wav")) << i;
  EXPECT_FALSE(LoadSound("one.wav"));
  EXPECT_EQ(SoundCount(), kMaxSounds);
  ReleaseSounds();
  EXPECT_EQ(SoundCount(), 0);
  // Releasing frees the places but keeps the device, so loading works again without another
  // InitSound.
  EXPECT_TRUE(LoadSound("one.wav"));
}

TEST_F(SoundRegistryTest, ReleaseAndShutdownFreeBuffersAndDevice) {
  WriteFile("Sound/a.wav", MakeWav());
  ASSERT_EQ(InitSound(), kSoundOk);
  LoadSoundFolder("Sound\\");
  EXPECT_EQ(RecordingAudio().devicesOpen, 1);
  ReleaseSounds();
  EXPECT_TRUE(Recorded(1).released);
  EXPECT_EQ(FindSfx("a.wav"), -1);
  // Sounds and device are freed in separate steps: ReleaseSounds empties the table, and only
  // ShutdownSound closes the device, after which loading is refused.
  ShutdownSound();
  EXPECT_EQ(RecordingAudio().devicesOpen, 0);
  EXPECT_FALSE(LoadSound("Sound\\a.wav"));
}

}  // namespace
}  // namespace trevox::testing
