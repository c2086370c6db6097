// The generated effects: well-formed wave files, every name the game plays present once, clean ends, even levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <set>

#include "audio_files.h"

namespace audiotest {
namespace {

// Every effect the game asks for by name, whether from menus, game flow, objects or caught bonuses.
const char* const kPlayedNames[] = {
    "change.wav", "choose.wav", "welcome.wav", "sorry.wav", "pause.wav", "gameover.wav", "gamecomplete.wav",
    "levelcomplete.wav", "brickappear.wav", "robotappear.wav", "ballappear.wav", "ballwall.wav", "ballrect.wav",
    "ballalwaysbrick.wav", "ballrobot.wav", "balldevice.wav", "balldevicebottom.wav", "balldevicemagnet.wav",
    "explode.wav", "robotexplode.wav", "deviceexplode.wav", "bullet.wav", "missile.wav", "supermissile.wav",
    "enemybullet.wav", "enemybomb.wav", "bulletshield.wav", "lifebonus.wav", "slowbonus.wav", "fastbonus.wav",
    "3bonus.wav", "7bonus.wav", "smallbonus.wav", "bigbonus.wav", "usualballbonus.wav", "plasmabonus.wav",
    "fireballbonus.wav", "bulletbonus.wav", "missilebonus.wav", "supermissilebonus.wav", "magnetbonus.wav",
    "shieldbonus.wav", "wallbonus.wav",
};

// The menus play these before any stage's sounds are loaded, so they can only come from the common folder.
const char* const kMenuNames[] = {"change.wav", "choose.wav", "welcome.wav", "sorry.wav"};

// Folder names below Sound. The checks on themes compare with the literal 3, so another folder
// here means changing those counts too.
const char* const kThemes[] = {"Mission1", "Mission2", "Mission3"};

std::string SoundFolder() { return GeneratedFolder() + "/Sound"; }

bool Exists(const std::string& relative) { return std::ifstream(SoundFolder() + "/" + relative).good(); }

// Paths relative to the Sound folder, so a themed effect comes back as "Mission1/name.wav" and a
// common one as a bare name.
std::vector<std::string> WaveFiles() {
  std::vector<std::string> waves;
  for (const std::string& f : ListFiles(SoundFolder())) {
    // The length test comes first because size() - 4 would wrap around for shorter names. A file
    // called just ".wav" is left out.
    if (f.size() > 4 && f.compare(f.size() - 4, 4, ".wav") == 0) waves.push_back(f);
  }
  return waves;
}

// Amplitude ratio to decibels: 1.0 gives 0 dB and 0.5 about -6 dB. The floor of 1e-9 turns digital
// silence into -180 dB instead of minus infinity.
double Db(double linear) { return 20.0 * std::log10(std::max(linear, 1e-9)); }

TEST(GeneratedSounds, EveryPlayedNameExistsInTheCommonFolderOrInEveryTheme) {
  // With an empty folder name the paths below would start at "/Sound", so the test stops here
  // instead of reporting each effect as absent.
  ASSERT_FALSE(GeneratedFolder().empty()) << "the generators reported a failure";
  for (const char* name : kPlayedNames) {
    bool common = Exists(name);
    int themes = 0;
    // Each bool adds 0 or 1. Without a common copy, a name found in one or two themes still fails,
    // since some stage would have no sound for it.
    for (const char* theme : kThemes) themes += Exists(std::string(theme) + "/" + name);
    EXPECT_TRUE(common || themes == 3) << name << " is missing in " << 3 - themes << " theme folder(s)";
    // A common file would hide the theme's own version of it.
    EXPECT_FALSE(common && themes > 0) << name << " is both common and themed";
  }
  for (const char* name : kMenuNames) EXPECT_TRUE(Exists(name)) << name;
}

TEST(GeneratedSounds, StagesHaveTheirOwnVariants) {
  int themed = 0;
  for (const char* name : kPlayedNames) {
    // Common effects have no Mission1 copy and are passed over. A name that is in another theme
    // but not in Mission1 is caught by the test above.
    if (!Exists(std::string("Mission1/") + name)) continue;
    ++themed;
    std::vector<std::vector<uint8_t>> variants;
    for (const char* theme : kThemes) {
      std::vector<uint8_t> bytes = ReadBytes(SoundFolder() + "/" + theme + "/" + name);
      // A copy is kept only if its bytes equal none kept so far, so a size of 3 means all three
      // differ from each other. Two equal copies and one different give 2.
      if (std::find(variants.begin(), variants.end(), bytes) == variants.end()) variants.push_back(std::move(bytes));
    }
    EXPECT_EQ(variants.size(), 3u) << name << " sounds the same in two stages";
  }
  // Keeps the test from passing without having compared anything, as it would if no effect were
  // themed.
  EXPECT_GE(themed, 3);
}

TEST(GeneratedSounds, OnlyNamesTheGamePlaysAreWritten) {
  std::set<std::string> known(std::begin(kPlayedNames), std::end(kPlayedNames));
  for (const std::string& f : WaveFiles()) {
    // For a common file there is no slash: find_last_of gives npos, adding 1 wraps to 0, and the
    // whole path is the name.
    std::string name = f.substr(f.find_last_of('/') + 1);
    EXPECT_TRUE(known.count(name)) << f;
    // Looks at the file name alone, because the theme folders themselves start with a capital.
    EXPECT_TRUE(std::none_of(name.begin(), name.end(), [](char ch) { return std::isupper(ch); })) << f;
  }
}

TEST(GeneratedSounds, HeadersAreWellFormedMono16BitPcm) {
  std::vector<std::string> waves = WaveFiles();
  // A lower bound, as a themed effect counts three times. It also keeps the loop below from
  // running over an empty list.
  ASSERT_GE(waves.size(), std::size(kPlayedNames));
  int extendedFormats = 0, lists = 0;
  for (const std::string& f : waves) {
    WaveInfo w = ParseWave(ReadBytes(SoundFolder() + "/" + f));
    ASSERT_EQ(w.error, "") << f;
    EXPECT_EQ(w.formatTag, 1) << f;
    EXPECT_EQ(w.channels, 1) << f;
    EXPECT_EQ(w.bitsPerSample, 16) << f;
    EXPECT_TRUE(w.rate == 22050 || w.rate == 44100) << f << " " << w.rate;
    EXPECT_EQ(w.blockAlign, 2) << f;
    // One channel of two bytes makes 2 bytes per frame, so 22050 Hz must state 44100 bytes per
    // second.
    EXPECT_EQ(w.avgBytesPerSec, w.rate * 2) << f;
    // A 16-byte format chunk is the plain PCM layout. The 18-byte one adds a 16-bit size of extra
    // data, which must be zero here.
    EXPECT_TRUE(w.fmtSize == 16 || (w.fmtSize == 18 && w.extraSize == 0)) << f;
    extendedFormats += w.fmtSize == 18;
    lists += w.hasList;
  }
  // Both layouts a reader meets in the wild are present, so the loader is exercised on each.
  EXPECT_GE(extendedFormats, 2);
  EXPECT_GE(lists, 2);
}

TEST(GeneratedSounds, EndsAreSilentLevelsEvenAndLengthsShort) {
  for (const std::string& f : WaveFiles()) {
    WaveInfo w = ParseWave(ReadBytes(SoundFolder() + "/" + f));
    ASSERT_EQ(w.error, "") << f;
    // More than 20 ms, that is over 441 samples at 22050 Hz. It also makes front() and back()
    // valid and keeps the later division by the sample count away from zero.
    ASSERT_GT(w.samples.size(), w.rate / 50) << f;
    // 100 out of 32768 is about -50 dB, so a few steps of dither or fade remainder are allowed at
    // either end.
    EXPECT_LE(std::abs(w.samples.front()), 100) << f << " starts with a click";
    EXPECT_LE(std::abs(w.samples.back()), 100) << f << " ends with a click";
    int peak = 0;
    for (int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    double peakDb = Db(peak / 32768.0);
    // The peak must lie between about 13045 (-8 dB) and 29885 (-0.8 dB) of 32768.
    EXPECT_LE(peakDb, -0.8) << f;
    EXPECT_GE(peakDb, -8.0) << f;
    // Loudest 50 ms: dense effects are held back so they do not drown out sparse ones.
    size_t window = w.rate / 20;
    // Sliding sum of squares: each step adds the new sample and drops the one that left the
    // window, 1102 samples long at 22050 Hz. The squares are whole numbers small enough for a
    // double to hold their sum exactly, so no rounding error builds up.
    double sum = 0.0, best = 0.0;
    for (size_t i = 0; i < w.samples.size(); ++i) {
      sum += double(w.samples[i]) * w.samples[i];
      if (i >= window) sum -= double(w.samples[i - window]) * w.samples[i - window];
      best = std::max(best, sum);
    }
    // A sound shorter than the window is averaged over its own length, otherwise it would measure
    // too quiet. The limits below correspond to an RMS of roughly 5193 to 12315.
    double rmsDb = Db(std::sqrt(best / std::min(window, w.samples.size())) / 32768.0);
    EXPECT_LE(rmsDb, -8.5) << f;
    EXPECT_GE(rmsDb, -16.0) << f;
    EXPECT_LE(w.samples.size(), w.rate * 3u) << f << " is longer than 3 s";
  }
}

TEST(GeneratedSounds, TwoRunsWriteIdenticalBytes) {
  std::vector<std::string> first = ListFiles(GeneratedFolder());
  std::vector<std::string> second = ListFiles(SecondGeneratedFolder());
  ASSERT_FALSE(first.empty());
  // Comparing the sorted lists first means the loop over one of them covers both folders.
  ASSERT_EQ(first, second);
  for (const std::string& f : first) {
    // Compared inside EXPECT_TRUE so that a failure prints the file name and not the contents of
    // two byte vectors.
    EXPECT_TRUE(ReadBytes(GeneratedFolder() + "/" + f) == ReadBytes(SecondGeneratedFolder() + "/" + f)) << f;
  }
}

}  // namespace
}  // namespace audiotest
