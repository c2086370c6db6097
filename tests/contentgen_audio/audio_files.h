// Independent readers of the generated .wav and .xm files, and the once-per-run generation the tests share.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace audiotest {

std::vector<uint8_t> ReadBytes(const std::string& path);
uint32_t Le16(const std::vector<uint8_t>& b, size_t at);
uint32_t Le32(const std::vector<uint8_t>& b, size_t at);

struct WaveInfo {
  std::string error;  // empty when the file is well formed
  uint32_t fmtSize = 0;
  uint16_t formatTag = 0, channels = 0, blockAlign = 0, bitsPerSample = 0, extraSize = 0;
  uint32_t rate = 0, avgBytesPerSec = 0;
  bool hasList = false;
  std::vector<int16_t> samples;
};

// Walks the RIFF chunks; any size that does not fit the file is an error.
WaveInfo ParseWave(const std::vector<uint8_t>& bytes);

struct XmSampleInfo {
  std::string name;
  uint32_t lengthBytes = 0, loopStartBytes = 0, loopLengthBytes = 0;
  uint8_t type = 0;
  int8_t finetune = 0, relativeNote = 0;
  std::vector<int16_t> data;  // decoded from the deltas
};

struct XmInstrumentInfo {
  std::string name;
  std::vector<XmSampleInfo> samples;
};

struct XmCellInfo {
  uint8_t note = 0, instrument = 0, volume = 0, effect = 0, param = 0;
};

struct XmInfo {
  std::string error;
  std::string name, tracker;
  uint32_t version = 0, headerSize = 0, songLength = 0, restart = 0, channels = 0, patternCount = 0,
           instrumentCount = 0, flags = 0, tempo = 0, bpm = 0;
  std::vector<uint8_t> orders;
  std::vector<std::vector<XmCellInfo>> patterns;  // rows × channels each
  std::vector<uint32_t> patternRows;
  std::vector<XmInstrumentInfo> instruments;
};

// Walks the whole module and unpacks every pattern; the walk must end exactly at the end of the file.
XmInfo ParseXm(const std::vector<uint8_t>& bytes);

// The game folder written once per test run by the audio generators (and a second time, for comparison).
const std::string& GeneratedFolder();
const std::string& SecondGeneratedFolder();
// Every regular file below folder, as paths relative to it, sorted.
std::vector<std::string> ListFiles(const std::string& folder);

}  // namespace audiotest
