// The lead-melody writer: in range, chord tones on the strong beats, the opening bar restated in bar 3.
#include <gtest/gtest.h>

#include <algorithm>

#include "contentgen/music_theory.h"

namespace contentgen {
namespace {

// Runs WriteMelody over five four-chord sections and checks the notes by their rows, then checks
// DegreeToMidi and IsChordTone on single pitches. A section is 64 rows, 16 to a bar with one chord
// per bar, so a note's row alone decides which chord it is judged against. Each parameterised test
// writes its melody afresh from the same chords and style.
constexpr ThemeChord kAm{0, false}, kC{2, false}, kDm{3, false}, kE{4, true}, kF{5, false}, kG{6, false};

struct MelodyCase {
  std::array<ThemeChord, 4> chords;
  MelodyStyle style;
};

class Melodies : public ::testing::TestWithParam<MelodyCase> {};

// Bars count from zero: row 40 lies in bar 2, the third one.
int ChordOfRow(int row) { return row / 16; }

TEST_P(Melodies, StayInRangeAndLandOnChordTones) {
  const MelodyCase& c = GetParam();
  std::vector<MelodyNote> notes = WriteMelody(c.chords, c.style);
  ASSERT_GE(notes.size(), 8u);
  // The two chords give the widest bounds: G is a semitone higher over kE than over kAm, as 56
  // against 55 for degree -1.
  int low = DegreeToMidi(c.style.lowDegree, kAm), high = DegreeToMidi(c.style.highDegree, kE);
  for (size_t i = 0; i < notes.size(); ++i) {
    const MelodyNote& n = notes[i];
    EXPECT_GE(n.midi, low);
    EXPECT_LE(n.midi, high);
    EXPECT_GT(n.length, 0);
    if (i + 1 < notes.size()) {
      EXPECT_LE(n.row + n.length, notes[i + 1].row) << "notes overlap";
    }
    EXPECT_LE(n.row + n.length, 64);
    // Only notes starting on every eighth row must be chord tones; the others are held to the
    // range and spacing checks above.
    if (n.row % 8 != 0) continue;
    const ThemeChord& chord = c.chords[ChordOfRow(n.row)];
    bool tone = false;
    // A note carries its pitch but not its degree, so every degree of the range is tried until a
    // chord tone with that pitch turns up.
    for (int d = c.style.lowDegree; d <= c.style.highDegree; ++d) {
      tone |= IsChordTone(d, chord) && DegreeToMidi(d, chord) == n.midi;
    }
    EXPECT_TRUE(tone) << "row " << n.row << " midi " << n.midi;
  }
}

TEST_P(Melodies, BarThreeRepeatsTheRhythmOfBarOne) {
  const MelodyCase& c = GetParam();
  std::vector<int> first, third;
  for (const MelodyNote& n : WriteMelody(c.chords, c.style)) {
    if (ChordOfRow(n.row) == 0) first.push_back(n.row);
    // Shifted back by two bars, so row 36 compares as row 4. Only the starting rows are compared,
    // not pitches or lengths.
    if (ChordOfRow(n.row) == 2) third.push_back(n.row - 32);
  }
  EXPECT_EQ(first, third);
}

TEST_P(Melodies, TheSameSeedsWriteTheSameTune) {
  const MelodyCase& c = GetParam();
  std::vector<MelodyNote> a = WriteMelody(c.chords, c.style), b = WriteMelody(c.chords, c.style);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].midi, b[i].midi);
}

INSTANTIATE_TEST_SUITE_P(Sections, Melodies,
                         ::testing::Values(MelodyCase{{kAm, kF, kC, kG}, {101, 1, 7, 17, false}},
                                           MelodyCase{{kDm, kAm, kF, kE}, {103, 3, 8, 18, false}},
                                           MelodyCase{{kF, kG, kC, kE}, {104, 5, 9, 19, true}},
                                           MelodyCase{{kDm, kG, kC, kAm}, {106, 6, 5, 15, true}},
                                           MelodyCase{{kAm, kAm, kAm, kAm}, {9, 9, 6, 9, false}}));

// Seven degrees make an octave of 12 semitones, below zero as well: degrees -7, 0 and 7 give 45,
// 57 and 69.
TEST(MelodyPitches, DegreesWalkTheMinorScaleAndTheDominantRaisesG) {
  EXPECT_EQ(DegreeToMidi(0, kAm), 57);   // A3
  EXPECT_EQ(DegreeToMidi(2, kAm), 60);   // C4
  EXPECT_EQ(DegreeToMidi(7, kAm), 69);   // A4
  EXPECT_EQ(DegreeToMidi(-1, kAm), 55);  // G3
  EXPECT_EQ(DegreeToMidi(-1, kE), 56);   // G#3 over E major
  EXPECT_EQ(DegreeToMidi(-7, kAm), 45);  // A2
  EXPECT_TRUE(IsChordTone(-3, kE));      // E below A3
  EXPECT_FALSE(IsChordTone(1, kAm));     // B over A minor
}

}  // namespace
}  // namespace contentgen
