// FastTracker 2 module (XM 1.04) structures and their serialisation: header, packed patterns, instruments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

constexpr uint8_t kXmNoteOff = 97;

struct XmCell {
  uint8_t note = 0;        // 1 .. 96 (1 = C-0), 97 key off, 0 none
  uint8_t instrument = 0;  // 1-based, 0 none
  uint8_t volume = 0;      // volume column: 0x10 .. 0x50 sets 0 .. 64, 0 none
  uint8_t effect = 0;
  uint8_t param = 0;
  bool empty() const { return note == 0 && instrument == 0 && volume == 0 && effect == 0 && param == 0; }
};

struct XmPattern {
  int rows = 64;
  std::vector<XmCell> cells;  // rows × channels, row-major
  XmCell& at(int row, int channel, int channels) { return cells[static_cast<size_t>(row) * channels + channel]; }
};

struct XmEnvelopePoint {
  uint16_t tick;
  uint16_t value;  // 0 .. 64
};

struct XmSample {
  std::string name;
  std::vector<int16_t> data;  // always stored as 16-bit
  uint32_t loopStart = 0;     // in samples
  uint32_t loopLength = 0;    // in samples; 0 = no loop
  uint8_t volume = 64;
  int8_t finetune = 0;
  uint8_t panning = 128;
  int8_t relativeNote = 0;
};

struct XmInstrument {
  std::string name;
  XmSample sample;  // one sample per instrument, mapped to every note
  std::vector<XmEnvelopePoint> volumeEnvelope;  // empty: no envelope
  int sustainPoint = -1;                        // -1: none
  uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
  uint16_t fadeout = 0;
};

struct XmModule {
  std::string name;
  std::string trackerName;
  int channels = 8;
  int tempo = 6;  // ticks per row
  int bpm = 125;
  int restartPosition = 0;
  std::vector<uint8_t> orders;
  std::vector<XmPattern> patterns;
  std::vector<XmInstrument> instruments;
};

// The packed bytes of one pattern's cells, as they follow the pattern header.
std::vector<uint8_t> PackXmPattern(const XmPattern& pattern);
std::vector<uint8_t> SerializeXm(const XmModule& module);

}  // namespace contentgen
