// The lead-melody writer: seeded rhythms from a few bar templates, chord tones on strong beats, steps between them.
#include "contentgen/music_theory.h"

#include <algorithm>
#include <cstdlib>

#include "contentgen/synth.h"

namespace contentgen {

namespace {

constexpr int kRowsPerBar = 16;
constexpr int kMinorScale[7] = {0, 2, 3, 5, 7, 8, 10};

// Onsets within a bar of sixteenths.
const std::vector<std::vector<int>> kBusyRhythms = {
    {0, 4, 6, 8, 12}, {0, 2, 4, 8, 10, 12}, {0, 3, 6, 8, 10}, {0, 6, 8, 12, 14}, {0, 2, 4, 6, 8, 12}, {2, 4, 6, 8, 12},
};
const std::vector<std::vector<int>> kCalmRhythms = {
    {0, 6, 8}, {0, 4, 8, 12}, {0, 8, 12}, {0, 3, 6, 8},
};
const std::vector<std::vector<int>> kCadences = {{0, 4, 8}, {0, 2, 4, 8}, {0, 6, 8}};

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int Pick(SynthRandom& random, int count) { return static_cast<int>(random.next() % static_cast<uint32_t>(count)); }

// The chord tone nearest to target, within range; now and then the second nearest, for variety.
int NearestChordTone(int target, const ThemeChord& chord, int low, int high, SynthRandom& random) {
  std::vector<int> tones;
  for (int d = low; d <= high; ++d) {
    if (IsChordTone(d, chord)) tones.push_back(d);
  }
  std::stable_sort(tones.begin(), tones.end(), [&](int a, int b) { return std::abs(a - target) < std::abs(b - target); });
  if (tones.size() > 1 && random.uniform() < 0.25f) return tones[1];
  return tones.empty() ? target : tones[0];
}

struct BarShape {
  std::vector<int> onsets;
  std::vector<int> degrees;
};

BarShape WriteBar(const std::vector<int>& onsets, const ThemeChord& chord, int start, int direction,
                  const MelodyStyle& style, SynthRandom& random) {
  BarShape bar{onsets, {}};
  int degree = start;
  for (int onset : onsets) {
    if (onset % 8 == 0) {
      degree = NearestChordTone(degree + direction * 2, chord, style.lowDegree, style.highDegree, random);
    } else {
      float r = random.uniform();
      int step = r < 0.55f ? direction : r < 0.7f ? 2 * direction : r < 0.9f ? -direction : 0;
      degree = std::clamp(degree + step, style.lowDegree, style.highDegree);
    }
    if (degree >= style.highDegree - 1) direction = -1;
    if (degree <= style.lowDegree + 1) direction = 1;
    bar.degrees.push_back(degree);
  }
  return bar;
}

// The degree itself when it is a chord tone, else the closest one in range (upwards first).
int NearbyChordTone(int degree, const ThemeChord& chord, const MelodyStyle& style) {
  for (int step : {0, 1, -1, 2, -2, 3, -3}) {
    int d = degree + step;
    if (d >= style.lowDegree && d <= style.highDegree && IsChordTone(d, chord)) return d;
  }
  return degree;
}

// Bar 1's shape moved by whole scale steps so that it starts on a tone of the new chord.
BarShape Restate(const BarShape& first, const ThemeChord& chord, const MelodyStyle& style, SynthRandom& random) {
  int start = NearestChordTone(first.degrees[0], chord, style.lowDegree + 2, style.highDegree - 2, random);
  int shift = start - first.degrees[0];
  BarShape bar{first.onsets, {}};
  for (size_t i = 0; i < first.degrees.size(); ++i) {
    int degree = std::clamp(first.degrees[i] + shift, style.lowDegree, style.highDegree);
    // The moved shape keeps its steps, but a strong beat must still sit on the new chord.
    if (bar.onsets[i] % 8 == 0) degree = NearbyChordTone(degree, chord, style);
    bar.degrees.push_back(degree);
  }
  return bar;
}

BarShape Cadence(const ThemeChord& chord, int start, const MelodyStyle& style, SynthRandom& random) {
  BarShape bar = WriteBar(kCadences[Pick(random, static_cast<int>(kCadences.size()))], chord, start, -1, style, random);
  int last = bar.degrees.back();
  int best = last;
  for (int d = style.lowDegree; d <= style.highDegree; ++d) {
    int step = ((d - chord.root) % 7 + 7) % 7;
    bool rest = step == 0 || step == 2;  // root or third
    if (rest && (best == last || std::abs(d - last) < std::abs(best - last))) best = d;
  }
  bar.degrees.back() = best;
  return bar;
}

}  // namespace

int DegreeToMidi(int degree, const ThemeChord& chord) {
  int octave = FloorDiv(degree, 7);
  int step = degree - octave * 7;
  int midi = 57 + 12 * octave + kMinorScale[step];
  if (chord.raisedSeventh && step == 6) midi += 1;
  return midi;
}

bool IsChordTone(int degree, const ThemeChord& chord) {
  int step = ((degree - chord.root) % 7 + 7) % 7;
  return step == 0 || step == 2 || step == 4;
}

std::vector<MelodyNote> WriteMelody(const std::array<ThemeChord, 4>& chords, const MelodyStyle& style) {
  SynthRandom motif(style.motifSeed);
  SynthRandom random(style.seed);
  const auto& pool = style.longNotes ? kCalmRhythms : kBusyRhythms;
  int middle = (style.lowDegree + style.highDegree) / 2;

  std::array<BarShape, 4> bars;
  bars[0] = WriteBar(pool[Pick(motif, static_cast<int>(pool.size()))], chords[0], middle - 2, 1, style, motif);
  bars[1] = WriteBar(pool[Pick(random, static_cast<int>(pool.size()))], chords[1], bars[0].degrees.back(), -1, style,
                     random);
  bars[2] = Restate(bars[0], chords[2], style, random);
  bars[3] = Cadence(chords[3], bars[2].degrees.back(), style, random);

  std::vector<MelodyNote> notes;
  for (int b = 0; b < 4; ++b) {
    for (size_t i = 0; i < bars[b].onsets.size(); ++i) {
      int row = b * kRowsPerBar + bars[b].onsets[i];
      notes.push_back({row, 0, DegreeToMidi(bars[b].degrees[i], chords[b])});
    }
  }
  for (size_t i = 0; i < notes.size(); ++i) {
    int next = i + 1 < notes.size() ? notes[i + 1].row : 4 * kRowsPerBar;
    // Notes before a rest are cut a little short so the phrase breathes.
    notes[i].length = next - notes[i].row > 4 ? next - notes[i].row - 1 : next - notes[i].row;
  }
  return notes;
}

}  // namespace contentgen
