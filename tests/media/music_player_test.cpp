// Tests of the music player's start-up sequence, its log lines and the volume in percent.
#include <gtest/gtest.h>

#include "core/settings.h"
#include "media/music_player.h"
#include "media_fixture.h"
#include "platform/recording/audio_recording.h"

namespace trevox::testing {
namespace {

// Runs MusicPlayer against a recording back end and checks the calls it makes, the lines it logs
// and how a volume from 0 to 1 becomes a whole percent. A fixture test first writes the module,
// setting or failure flags it needs, then starts the player and reads the outcome from
// RecordingAudio and LogLines. The recorder is shared between tests, so the fixture resets it
// before and after each one.
TEST(MusicPercent, RoundsUp) {
  struct Case {
    float volume;
    int percent;
  };
  // 0.333 is 33.3 percent and becomes 34, 0.011 is 1.1 and becomes 2; exact percents such as 0.5
  // stay as they are.
  for (const Case& c : {Case{0.5f, 50}, Case{0.333f, 34}, Case{1.0f, 100}, Case{0.0f, 0}, Case{0.011f, 2}}) {
    EXPECT_EQ(MusicPercent(c.volume), c.percent) << c.volume;
  }
}

class MusicPlayerTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    RecordingAudio().Reset();
  }
  void TearDown() override {
    RecordingAudio().Reset();
    ScratchFolderTest::TearDown();
  }
  static void WriteModule() { WriteText("Sound/maintheme.xm", "Extended Module: stand-in"); }
};

TEST_F(MusicPlayerTest, StartsInOrderAndAppliesTheStoredVolume) {
  WriteModule();
  WriteSetting("SOUND", "MusicVolume", "0.333");
  MusicPlayer music;
  music.StartMusic();
  const std::vector<std::string> expected = {"Init", "Load Sound/maintheme.xm", "Start", "Play", "Volume 34"};
  EXPECT_EQ(RecordingAudio().musicCalls, expected);
  EXPECT_NE(music.ModuleHandle(), 0);
  // The stored 0.333 reads back as 0.34, the rounded-up percent over 100.
  EXPECT_FLOAT_EQ(music.GetMusicVolume(), 0.34f);
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(MusicPlayerTest, MissingVolumeLeavesThePlayersOwn) {
  WriteModule();
  MusicPlayer music;
  music.StartMusic();
  EXPECT_EQ(RecordingAudio().musicCalls.back(), "Play");
  EXPECT_EQ(RecordingAudio().musicVolume, 100);
}

TEST_F(MusicPlayerTest, MissingModuleIsLoggedAndTheSequenceGoesOn) {
  MusicPlayer music;
  music.StartMusic();
  EXPECT_EQ(music.ModuleHandle(), 0);
  const std::vector<std::string> calls = {"Init", "Load Sound/maintheme.xm", "Start", "Play"};
  EXPECT_EQ(RecordingAudio().musicCalls, calls);
  // A failed Load is logged but does not stop Start and Play from being called.
  const std::vector<std::string> lines = {"Music module Load FAILED", "Music play FAILED"};
  EXPECT_EQ(LogLines(), lines);
}

TEST_F(MusicPlayerTest, FailedInitIsLoggedAndTheSequenceGoesOn) {
  WriteModule();
  RecordingAudio().failMusicInit = true;
  RecordingAudio().failMusicPlay = true;
  MusicPlayer music;
  music.StartMusic();
  // Four calls, as many as a good start makes without a stored volume.
  EXPECT_EQ(RecordingAudio().musicCalls.size(), 4u);
  const std::vector<std::string> lines = {"Music init FAILED", "Music play FAILED"};
  EXPECT_EQ(LogLines(), lines);
}

TEST_F(MusicPlayerTest, WithoutASoundDeviceTheMusicSaysNothingMore) {
  WriteModule();
  RecordingAudio().failMusicInit = true;
  // This flag separates a machine without sound from a broken player: the sequence ends after Init
  // and nothing is logged.
  RecordingAudio().noSoundDevice = true;
  MusicPlayer music;
  music.StartMusic();
  EXPECT_EQ(RecordingAudio().musicCalls, std::vector<std::string>{"Init"});
  EXPECT_TRUE(LogLines().empty());
  EXPECT_EQ(music.ModuleHandle(), 0);
}

TEST_F(MusicPlayerTest, SetMusicVolumeAcceptsZeroToOneOnly) {
  WriteModule();
  MusicPlayer music;
  music.StartMusic();
  EXPECT_TRUE(music.SetMusicVolume(0.5f));
  EXPECT_FLOAT_EQ(music.GetMusicVolume(), 0.5f);
  EXPECT_FALSE(music.SetMusicVolume(1.2f));
  EXPECT_FALSE(music.SetMusicVolume(-0.1f));
  EXPECT_FLOAT_EQ(music.GetMusicVolume(), 0.5f);
  EXPECT_TRUE(music.SetMusicVolume(0.0f));
  EXPECT_EQ(RecordingAudio().musicVolume, 0);
}

TEST_F(MusicPlayerTest, StopShutsThePlayerDownOnce) {
  WriteModule();
  {
    MusicPlayer music;
    music.StartMusic();
    music.StopMusic();
    EXPECT_EQ(RecordingAudio().musicCalls.back(), "Uninit");
  }
  // The player has been destroyed by now, so a second Uninit from its destructor would be counted
  // here.
  int uninits = 0;
  for (const std::string& call : RecordingAudio().musicCalls) uninits += call == "Uninit" ? 1 : 0;
  EXPECT_EQ(uninits, 1);
}

}  // namespace
}  // namespace trevox::testing
