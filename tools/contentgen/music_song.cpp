// The main theme's arrangement: an upbeat A-minor tune in sections (intro, verses, climb, chorus, bridge, turn),
// each one pattern of four bars, with lead and echo, arpeggio, bass, a three-voice pad and drums.
#include "contentgen/music_song.h"

#include <algorithm>

#include "contentgen/music_instruments.h"
#include "contentgen/music_theory.h"

namespace contentgen {

namespace {

constexpr int kRows = 64;
constexpr int kRowsPerBar = 16;
constexpr int kEchoDelay = 3;

enum Channel { kLeadChannel, kEchoChannel, kArpChannel, kBassChannel, kPadChannel, kKickChannel = 7, kSnareChannel,
               kHatChannel, kChannelCount };

struct Section {
  std::array<ThemeChord, 4> chords;
  bool lead;
  MelodyStyle melody;
  int bassStyle;  // 0 long roots, 1 driving eighths, 2 syncopated
  int drums;      // 0 none, 1 light, 2 full, 3 full with a fill at the end
  bool arp;
};

constexpr ThemeChord kAm{0, false}, kC{2, false}, kDm{3, false}, kE{4, true}, kEm{4, false}, kF{5, false},
    kG{6, false};

uint8_t XmNote(int midi) { return static_cast<uint8_t>(std::clamp(midi - 11, 1, 96)); }  // C-4 (49) is middle C
uint8_t Volume(int v) { return static_cast<uint8_t>(0x10 + std::clamp(v, 0, 64)); }

// Where each channel sits in the stereo field (0 left, 128 centre, 255 right). A note that names its instrument
// resets the panning to the sample's, so every such note carries its channel's panning again.
constexpr uint8_t kPanning[kChannelCount] = {128, 184, 88, 128, 104, 136, 168, 128, 120, 156};
constexpr uint8_t kSetPanning = 0x08;

void Put(XmPattern& p, int row, int channel, uint8_t note, uint8_t instrument, int volume) {
  if (row < 0 || row >= kRows) return;
  XmCell& c = p.at(row, channel, kChannelCount);
  c = XmCell{};
  c.note = note;
  if (note == kXmNoteOff) return;
  c.instrument = instrument;
  c.volume = Volume(volume);
  if (kPanning[channel] != 128) {
    c.effect = kSetPanning;
    c.param = kPanning[channel];
  }
}

void WriteLead(XmPattern& p, const Section& s) {
  for (const MelodyNote& n : WriteMelody(s.chords, s.melody)) {
    int accent = n.row % 8 == 0 ? 60 : 52;
    Put(p, n.row, kLeadChannel, XmNote(n.midi), kLead, accent);
    Put(p, n.row + kEchoDelay, kEchoChannel, XmNote(n.midi), kLead, accent / 3);
    if (n.row + n.length < kRows) {
      Put(p, n.row + n.length, kLeadChannel, kXmNoteOff, 0, 0);
      Put(p, n.row + n.length + kEchoDelay, kEchoChannel, kXmNoteOff, 0, 0);
    }
  }
}

void WriteArp(XmPattern& p, const Section& s) {
  static const int kShape[8] = {0, 2, 4, 7, 4, 2, 4, 7};  // degrees above the chord root
  for (int row = 0; row < kRows; ++row) {
    const ThemeChord& chord = s.chords[row / kRowsPerBar];
    int degree = chord.root + kShape[row % 8];
    Put(p, row, kArpChannel, XmNote(DegreeToMidi(degree, chord)), kPluck, row % 4 == 0 ? 26 : 18);
  }
}

void WriteBass(XmPattern& p, const Section& s) {
  static const std::vector<std::pair<int, int>> kStyles[3] = {
      {{0, 0}, {8, 0}},
      {{0, 0}, {2, 0}, {4, 7}, {6, 0}, {8, 0}, {10, 0}, {12, 7}, {14, 0}},
      {{0, 0}, {3, 0}, {6, 7}, {8, 0}, {11, 0}, {14, 7}},
  };
  for (int bar = 0; bar < 4; ++bar) {
    const ThemeChord& chord = s.chords[bar];
    for (auto [offset, up] : kStyles[s.bassStyle]) {
      int degree = chord.root - 14 + up;  // two octaves below the pad; "up" jumps an octave
      Put(p, bar * kRowsPerBar + offset, kBassChannel, XmNote(DegreeToMidi(degree, chord)), kBass, 38);
      if (s.bassStyle == 1) Put(p, bar * kRowsPerBar + offset + 1, kBassChannel, kXmNoteOff, 0, 0);
    }
  }
}

void WritePad(XmPattern& p, const Section& s) {
  for (int bar = 0; bar < 4; ++bar) {
    const ThemeChord& chord = s.chords[bar];
    if (bar > 0 && chord.root == s.chords[bar - 1].root && chord.raisedSeventh == s.chords[bar - 1].raisedSeventh) {
      continue;  // the same chord rings on
    }
    for (int voice = 0; voice < 3; ++voice) {
      int degree = chord.root + 2 * voice;
      Put(p, bar * kRowsPerBar, kPadChannel + voice, XmNote(DegreeToMidi(degree, chord)), kPad, 30);
    }
  }
}

void WriteDrums(XmPattern& p, const Section& s) {
  const uint8_t c4 = 49;
  for (int row = 0; row < kRows; ++row) {
    int inBar = row % kRowsPerBar;
    int bar = row / kRowsPerBar;
    bool fill = s.drums == 3 && row >= 52;
    if (s.drums >= 1 && inBar % 4 == 0) Put(p, row, kHatChannel, c4, kClosedHat, inBar % 8 == 0 ? 40 : 48);
    if (s.drums < 2) {
      if (inBar == 0) Put(p, row, kKickChannel, c4, kKick, 56);
      continue;
    }
    if (inBar % 4 == 2) Put(p, row, kHatChannel, c4, kClosedHat, 32);
    if (inBar == 14 && bar == 3 && !fill) Put(p, row, kHatChannel, c4, kOpenHat, 40);
    if (inBar == 0 || inBar == 8 || (inBar == 10 && bar % 2 == 1)) Put(p, row, kKickChannel, c4, kKick, 60);
    if (fill) {
      if (row % 2 == 0 || row >= 60) Put(p, row, kSnareChannel, c4, kSnare, 34 + (row - 52) * 5 / 2);
    } else if (inBar == 4 || inBar == 12) {
      Put(p, row, kSnareChannel, c4, kSnare, 64);
    }
  }
}

XmPattern Arrange(const Section& s) {
  XmPattern p;
  p.rows = kRows;
  p.cells.assign(static_cast<size_t>(kRows) * kChannelCount, XmCell{});
  if (s.lead) {
    WriteLead(p, s);
  } else {
    Put(p, 0, kLeadChannel, kXmNoteOff, 0, 0);  // nothing of the last tune may hang over
    Put(p, 0, kEchoChannel, kXmNoteOff, 0, 0);
  }
  if (s.arp) WriteArp(p, s);
  WriteBass(p, s);
  WritePad(p, s);
  WriteDrums(p, s);
  return p;
}

std::vector<Section> Sections() {
  MelodyStyle verse{101, 1, 7, 17, false};
  MelodyStyle verseAgain = verse;
  verseAgain.seed = 2;
  MelodyStyle climb{103, 3, 8, 18, false};
  MelodyStyle chorus{104, 4, 9, 19, true};
  MelodyStyle chorusAgain = chorus;
  chorusAgain.seed = 5;
  MelodyStyle bridge{106, 6, 5, 15, true};
  MelodyStyle turn = verse;
  turn.seed = 7;
  return {
      {{kAm, kF, kC, kG}, false, verse, 0, 1, true},       // 0 intro
      {{kAm, kF, kC, kG}, true, verse, 1, 2, true},        // 1 verse
      {{kAm, kF, kC, kG}, true, verseAgain, 2, 3, true},   // 2 verse, second half
      {{kDm, kAm, kF, kE}, true, climb, 1, 2, false},      // 3 climb
      {{kF, kG, kEm, kAm}, true, chorus, 2, 2, true},      // 4 chorus
      {{kF, kG, kC, kE}, true, chorusAgain, 2, 3, true},   // 5 chorus, turning back
      {{kDm, kG, kC, kAm}, true, bridge, 0, 1, true},      // 6 bridge
      {{kDm, kG, kEm, kE}, false, bridge, 0, 3, true},     // 7 drum break, no tune
      {{kAm, kF, kG, kE}, true, turn, 1, 3, true},         // 8 turnaround
  };
}

}  // namespace

XmModule ComposeMainTheme() {
  XmModule m;
  m.name = "Trevox main theme";
  m.trackerName = "Trevox contentgen";
  m.channels = kChannelCount;
  m.tempo = 6;
  m.bpm = 135;
  m.restartPosition = 1;  // the intro plays once; the loop starts at the first verse
  m.orders = {0, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 7, 4, 5, 8};
  for (const Section& s : Sections()) m.patterns.push_back(Arrange(s));
  m.instruments = BuildThemeInstruments();
  return m;
}

}  // namespace contentgen
