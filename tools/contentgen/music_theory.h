// Pitches of the main theme in A minor: scale degrees, diatonic chords, and the seeded lead-melody writer.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace contentgen {

// Degree 0 is A3 (MIDI 57); every 7 degrees is an octave. Chords are diatonic triads named by their root degree.
struct ThemeChord {
  int root;            // 0 A, 1 B, 2 C, 3 D, 4 E, 5 F, 6 G
  bool raisedSeventh;  // E major in A minor: its G becomes G sharp, the pull back to A
};

int DegreeToMidi(int degree, const ThemeChord& chord);
bool IsChordTone(int degree, const ThemeChord& chord);

struct MelodyNote {
  int row;     // 0 .. 63 within the pattern
  int length;  // rows until the note stops
  int midi;
};

struct MelodyStyle {
  uint64_t motifSeed;  // the first bar's rhythm and shape; sections sharing it share their opening
  uint64_t seed;       // everything else
  int lowDegree, highDegree;
  bool longNotes;      // calmer rhythms for choruses
};

// Four bars over four chords: bar 3 restates bar 1 moved onto its chord, bar 4 comes to rest on a chord tone.
std::vector<MelodyNote> WriteMelody(const std::array<ThemeChord, 4>& chords, const MelodyStyle& style);

}  // namespace contentgen
