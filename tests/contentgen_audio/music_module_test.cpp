// The main theme module: a consistent XM 1.04 file, in one key, that libxmp loads and plays for over 90 seconds.
#include <gtest/gtest.h>

#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "audio_files.h"
#include "contentgen/music_song.h"
#include "contentgen/xm_writer.h"

namespace audiotest {
namespace {

// Examines the theme along three paths: the written file through ParseXm, the same file played by
// libxmp, and modules held in memory that are composed, packed or serialised directly. The file
// tests go through this path, and the first request for it triggers the generation. Each of them
// parses or loads the file again, so they share no state beyond the generated folder. Render does
// the playing and reduces it to a few numbers, which one test then judges.
std::string ModulePath() { return GeneratedFolder() + "/Sound/maintheme.xm"; }

TEST(MainTheme, HeaderFieldsAreConsistent) {
  std::vector<uint8_t> bytes = ReadBytes(ModulePath());
  XmInfo x = ParseXm(bytes);
  ASSERT_EQ(x.error, "");
  EXPECT_EQ(x.version, 0x0104u);
  EXPECT_EQ(x.headerSize, 276u);
  EXPECT_FALSE(x.tracker.empty());
  EXPECT_EQ(x.flags & 1, 1u) << "linear frequency table";
  EXPECT_EQ(x.channels % 2, 0u);
  EXPECT_GE(x.channels, 8u);
  EXPECT_LE(x.channels, 32u);
  EXPECT_GT(x.songLength, 0u);
  // The restart position is an index into the order list, not a pattern number.
  EXPECT_LT(x.restart, x.songLength);
  EXPECT_GE(x.tempo, 1u);
  EXPECT_GE(x.bpm, 32u);
  EXPECT_EQ(x.patterns.size(), x.patternCount);
  std::set<uint8_t> used;
  for (uint8_t order : x.orders) {
    EXPECT_LT(order, x.patternCount);
    used.insert(order);
  }
  // The set drops repeats, and the orders are all checked to be below patternCount, so equal
  // counts mean that no pattern is left unused.
  EXPECT_EQ(used.size(), x.patternCount) << "every pattern is played";
}

TEST(MainTheme, PatternCellsReferToRealNotesAndInstruments) {
  XmInfo x = ParseXm(ReadBytes(ModulePath()));
  ASSERT_EQ(x.error, "");
  for (const auto& cells : x.patterns) {
    for (const XmCellInfo& c : cells) {
      // 0 is an empty note, 1 to 96 are pitches and 97 is note-off.
      EXPECT_LE(c.note, 97);
      // Cells number instruments from 1, with 0 for none, so the count itself is a valid value.
      EXPECT_LE(c.instrument, x.instrumentCount);
      if (c.volume) {
        // 0x10 to 0x50 are the volume column's set-volume commands for 0 to 64; other column
        // effects are not expected.
        EXPECT_TRUE(c.volume >= 0x10 && c.volume <= 0x50) << int(c.volume);
      }
      if (c.note && c.note < 97) {
        EXPECT_GT(c.instrument, 0) << "a note without an instrument";
      }
    }
  }
}

TEST(MainTheme, InstrumentsHoldTheWholeKitWithConsistentSamples) {
  XmInfo x = ParseXm(ReadBytes(ModulePath()));
  ASSERT_EQ(x.error, "");
  std::string names;
  for (const XmInstrumentInfo& in : x.instruments) {
    // The names are joined into one string and searched below, so a longer name containing "hat"
    // counts too.
    names += in.name + " ";
    ASSERT_EQ(in.samples.size(), 1u) << in.name;
    const XmSampleInfo& s = in.samples[0];
    EXPECT_TRUE(s.type & 0x10) << in.name << " is 16-bit";
    EXPECT_EQ(s.data.size() * 2, s.lengthBytes) << in.name;
    EXPECT_GT(s.data.size(), 100u) << in.name;
    EXPECT_LE(s.loopStartBytes + s.loopLengthBytes, s.lengthBytes) << in.name;
    // The two low type bits select the loop kind; a kind without a length, or a length without a
    // kind, is a contradiction.
    EXPECT_EQ((s.type & 3) != 0, s.loopLengthBytes > 0) << in.name;
    int peak = 0;
    // Widened to int because the magnitude of -32768 does not fit 16 bits.
    for (int16_t v : s.data) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 16000) << in.name << " is too quiet to mix well";
    if (s.loopLengthBytes > 0) {
      // The seam of a loop must be no bigger a step than the steps inside it, or it ticks on every pass.
      size_t start = s.loopStartBytes / 2, end = start + s.loopLengthBytes / 2;
      int biggest = 0;
      for (size_t i = start + 1; i < end; ++i) biggest = std::max(biggest, std::abs(s.data[i] - s.data[i - 1]));
      EXPECT_LE(std::abs(s.data[start] - s.data[end - 1]), biggest) << in.name;
    } else {
      // An unlooped sample has to run out close to zero, since playback simply stops there.
      EXPECT_LE(std::abs(s.data.back()), 200) << in.name << " stops on a click";
    }
  }
  for (const char* wanted : {"lead", "bass", "pad", "kick", "snare", "hat"}) {
    EXPECT_NE(names.find(wanted), std::string::npos) << wanted;
  }
}

TEST(MainTheme, TonalInstrumentsPlayMiddleCAtC4) {
  // C-4 on a sample with neither relative note nor finetune plays at 8363 Hz; the instruments hold middle C with a
  // 128-sample period, so C-4 must play them at 261.63 × 128 Hz.
  XmInfo x = ParseXm(ReadBytes(ModulePath()));
  ASSERT_EQ(x.error, "");
  for (const XmInstrumentInfo& in : x.instruments) {
    const XmSampleInfo& s = in.samples[0];
    // The relative note counts semitones and finetune 1/128 of one. A relative note of 24 alone
    // gives 8363 × 4 = 33452 Hz, 36 Hz below the wanted 33488 and inside the 0.3 % allowed, which
    // is about 100 Hz.
    double rate = 8363.0 * std::pow(2.0, (s.relativeNote + s.finetune / 128.0) / 12.0);
    EXPECT_NEAR(rate, 261.6256 * 128, 261.6256 * 128 * 0.003) << in.name;
  }
}

TEST(MainTheme, EveryPitchStaysInAMinor) {
  // A natural minor, plus G sharp, which the E major chord borrows to lead home.
  const std::set<int> pitchClasses = {9, 11, 0, 2, 4, 5, 7, 8};
  contentgen::XmModule m = contentgen::ComposeMainTheme();
  std::set<int> drums;
  for (size_t i = 0; i < m.instruments.size(); ++i) {
    const std::string& name = m.instruments[i].name;
    // Stored counting from 1, to match the instrument numbers in the cells. Drums are left out
    // because their note does not name a pitch of the key.
    if (name == "kick" || name == "snare" || name.find("hat") != std::string::npos) drums.insert(int(i) + 1);
  }
  int notes = 0;
  for (const contentgen::XmPattern& p : m.patterns) {
    for (const contentgen::XmCell& c : p.cells) {
      if (c.note == 0 || c.note == contentgen::kXmNoteOff || drums.count(c.instrument)) continue;
      ++notes;
      // Note 1 is a C, so one is subtracted before taking the pitch class: note 58 gives 57 % 12 =
      // 9, an A.
      EXPECT_TRUE(pitchClasses.count((c.note - 1) % 12)) << "note " << int(c.note);
    }
  }
  // Keeps the test from passing on a module with few or no tonal notes.
  EXPECT_GT(notes, 500);
}

TEST(MainTheme, PackedPatternCellsUseOnlyTheFieldsTheyNeed) {
  contentgen::XmPattern p;
  p.rows = 1;
  p.cells = {{}, {49, 1, 0x50, 0, 0}, {97, 0, 0, 0, 0}, {12, 3, 0x20, 0x0F, 0x06}};
  // The empty cell shrinks to the bare flag 0x80. Note, instrument and volume give 0x80 + 1 + 2 +
  // 4 = 0x87, a lone note-off 0x81, and a full cell 0x9F. The four cells take 13 bytes instead of
  // 20.
  std::vector<uint8_t> expected = {0x80, 0x87, 49, 1, 0x50, 0x81, 97, 0x9F, 12, 3, 0x20, 0x0F, 0x06};
  EXPECT_EQ(contentgen::PackXmPattern(p), expected);
}

TEST(MainTheme, SamplesSurviveTheDeltaCoding) {
  contentgen::XmModule m;
  m.channels = 2;
  m.orders = {0};
  contentgen::XmPattern p;
  p.rows = 2;
  // Two rows of two channels: ParsePatterns insists on exactly rows × channels cells.
  p.cells.assign(4, {});
  m.patterns.push_back(p);
  contentgen::XmInstrument in;
  in.name = "edge";
  in.sample.data = {0, 32767, -32768, -1, 1, 0};  // the deltas wrap around
  in.sample.loopStart = 1;
  in.sample.loopLength = 100;  // longer than the sample: cut to what exists
  m.instruments.push_back(in);
  XmInfo x = ParseXm(contentgen::SerializeXm(m));
  ASSERT_EQ(x.error, "");
  ASSERT_EQ(x.instruments.size(), 1u);
  EXPECT_EQ(x.instruments[0].samples[0].data, in.sample.data);
  EXPECT_EQ(x.instruments[0].samples[0].loopStartBytes, 2u);
  // From sample 1 only 5 of the 6 samples remain, which is 10 bytes; the start is likewise counted
  // in bytes above.
  EXPECT_EQ(x.instruments[0].samples[0].loopLengthBytes, 10u);
}

// The starting values describe a module that did not load: no loop, no length and -200 dB, which
// the test's checks refuse.
struct Rendered {
  double seconds = 0.0;
  double rmsDb = -200.0;
  double quietestStretchDb = 0.0;  // loudness of the quietest 4-second stretch
  double clippedFraction = 0.0;
  int loops = 0;
};

// The floor avoids the logarithm of zero, so pure silence comes out as -200 dB.
double PowerDb(double power) { return 10.0 * std::log10(std::max(power, 1e-20)); }

// Plays the module from the start until it comes back to its loop point (or 5 minutes pass).
Rendered Render(const std::string& path) {
  Rendered r;
  xmp_context context = xmp_create_context();
  if (xmp_load_module(context, const_cast<char*>(path.c_str())) != 0) {
    xmp_free_context(context);
    return r;
  }
  // With no format flags libxmp renders 16-bit stereo, hence the factors of 2 wherever samples are
  // turned into time.
  xmp_start_player(context, 44100, 0);
  const double full = 32768.0 * 32768.0;
  double total = 0.0, stretch = 0.0, quietest = 1e9;
  long samples = 0, stretchSamples = 0, clipped = 0;
  xmp_frame_info info;
  while (xmp_play_frame(context) == 0) {
    xmp_get_frame_info(context, &info);
    // Tested before the frame is counted, so the first frame of the repeat stays out of the
    // measurements. The second limit stops a module that does not loop.
    if (info.loop_count > 0 || samples > 44100L * 2 * 300) break;
    const int16_t* buffer = static_cast<const int16_t*>(info.buffer);
    // buffer_size is in bytes, two per sample.
    for (int i = 0; i < info.buffer_size / 2; ++i) {
      double v = buffer[i];
      total += v * v;
      stretch += v * v;
      clipped += std::abs(buffer[i]) >= 32767;
      ++samples;
      // 352800 interleaved samples make 4 seconds. The stretches lie end to end, and an unfinished
      // one at the end of the song is not judged.
      if (++stretchSamples == 44100 * 2 * 4) {
        quietest = std::min(quietest, stretch / stretchSamples / full);
        stretch = 0.0;
        stretchSamples = 0;
      }
    }
  }
  r.loops = info.loop_count;
  // Taken down in the reverse order of the set-up: player, module, context.
  xmp_end_player(context);
  xmp_release_module(context);
  xmp_free_context(context);
  r.seconds = samples / 2.0 / 44100.0;
  if (samples > 0) {
    r.rmsDb = PowerDb(total / samples / full);
    r.quietestStretchDb = PowerDb(quietest);
    r.clippedFraction = double(clipped) / samples;
  }
  return r;
}

TEST(MainTheme, LibxmpPlaysOverNinetySecondsBeforeLoopingNeitherSilentNorClipping) {
  Rendered r = Render(ModulePath());
  EXPECT_EQ(r.loops, 1) << "the song should come back to its loop point";
  EXPECT_GE(r.seconds, 90.0);
  // Lies below Render's five-minute cut-off, so a song that runs into the cut-off fails here as
  // well.
  EXPECT_LE(r.seconds, 240.0);
  EXPECT_GT(r.rmsDb, -24.0);
  EXPECT_LT(r.rmsDb, -8.0);
  EXPECT_GT(r.quietestStretchDb, -40.0) << "a long stretch of near silence";
  // Fewer than one sample in 10,000 may sit at full scale.
  EXPECT_LT(r.clippedFraction, 1e-4);
}

TEST(MainTheme, LibxmpReportsTheModuleAsWritten) {
  xmp_context context = xmp_create_context();
  ASSERT_EQ(xmp_load_module(context, const_cast<char*>(ModulePath().c_str())), 0);
  xmp_module_info info;
  xmp_get_module_info(context, &info);
  XmInfo x = ParseXm(ReadBytes(ModulePath()));
  EXPECT_EQ(info.mod->chn, int(x.channels));
  // libxmp may keep one blank pattern of its own after the module's.
  EXPECT_TRUE(info.mod->pat == int(x.patternCount) || info.mod->pat == int(x.patternCount) + 1) << info.mod->pat;
  EXPECT_EQ(info.mod->ins, int(x.instrumentCount));
  EXPECT_EQ(info.mod->len, int(x.songLength));
  // The duration is in milliseconds, the same 90 seconds that Render measures by playing.
  EXPECT_GE(info.seq_data[0].duration, 90000);
  xmp_release_module(context);
  xmp_free_context(context);
}

}  // namespace
}  // namespace audiotest
