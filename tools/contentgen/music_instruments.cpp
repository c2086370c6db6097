// The main theme's instruments. Every sample is made at one rate so that the note C-4 plays it as recorded:
// tonal samples hold middle C with an exact 128-sample period, so their loops join without a seam.
#include "contentgen/music_instruments.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "contentgen/synth.h"

namespace contentgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPeriod = 128;
const double kSampleRate = 261.6255653 * kPeriod;  // middle C × period

// Relative note and finetune that make C-4 play at kSampleRate (C-4 with neither is 8363 Hz).
void TuneToRate(XmSample& s) {
  double semitones = 12.0 * std::log2(kSampleRate / 8363.0);
  int whole = static_cast<int>(std::floor(semitones));
  s.relativeNote = static_cast<int8_t>(whole);
  s.finetune = static_cast<int8_t>(std::lround((semitones - whole) * 128.0));
}

std::vector<int16_t> ToPcm(const Signal& signal, float peak) {
  float top = std::max(PeakLevel(signal), 1e-6f);
  std::vector<int16_t> pcm(signal.size());
  for (size_t i = 0; i < signal.size(); ++i) pcm[i] = static_cast<int16_t>(std::lround(signal[i] / top * peak * 32767));
  return pcm;
}

// A loop of `cycles` periods built from harmonics; each extra voice runs `cycles + offset` periods over the same
// loop, which detunes it slightly and still joins seamlessly.
Signal Additive(int cycles, std::initializer_list<int> voiceOffsets, const std::function<double(int)>& harmonic,
                int harmonics) {
  size_t length = static_cast<size_t>(cycles) * kPeriod;
  Signal out(length, 0.0f);
  for (int offset : voiceOffsets) {
    double voiceCycles = cycles + offset;
    for (int h = 1; h <= harmonics; ++h) {
      double amplitude = harmonic(h);
      if (amplitude == 0.0) continue;
      double phase = h * 0.7 * offset;  // voices start out of phase so they do not sum to a spike
      for (size_t i = 0; i < length; ++i) {
        out[i] += static_cast<float>(amplitude * std::sin(2.0 * kPi * h * voiceCycles * i / length + phase));
      }
    }
  }
  return out;
}

XmInstrument Tonal(const char* name, Signal loop, float peak) {
  XmInstrument in;
  in.name = name;
  in.sample.name = name;
  in.sample.data = ToPcm(loop, peak);
  in.sample.loopStart = 0;
  in.sample.loopLength = static_cast<uint32_t>(in.sample.data.size());
  TuneToRate(in.sample);
  return in;
}

XmInstrument OneShot(const char* name, Signal sound, float peak) {
  XmInstrument in;
  in.name = name;
  in.sample.name = name;
  ApplyEnvelope(sound, static_cast<int>(kSampleRate), Envelope{0.0005f, 0.0f, 1.0e6f});
  in.sample.data = ToPcm(sound, peak);
  TuneToRate(in.sample);
  return in;
}

XmInstrument Lead() {
  // A hollow square-ish tone (odd harmonics strong, even ones soft) as two voices a few cents either side.
  auto harmonic = [](int h) { return (h % 2 ? 1.0 : 0.35) / h * std::exp(-h / 14.0); };
  XmInstrument in = Tonal("lead", Additive(256, {-1, 1}, harmonic, 30), 0.9f);
  in.volumeEnvelope = {{0, 0}, {2, 64}, {14, 46}, {24, 0}};
  in.sustainPoint = 2;
  in.vibratoType = 0;
  in.vibratoSweep = 40;
  in.vibratoDepth = 3;
  in.vibratoRate = 12;
  in.fadeout = 800;
  return in;
}

XmInstrument Pluck() {
  // A decaying bright tone whose upper harmonics die first, like a plucked string.
  int rate = static_cast<int>(kSampleRate);
  size_t length = static_cast<size_t>(0.7 * rate);
  Signal s(length, 0.0f);
  for (int h = 1; h <= 16; ++h) {
    double amplitude = 1.0 / h, decay = 0.45 / h;
    for (size_t i = 0; i < length; ++i) {
      double t = static_cast<double>(i) / rate;
      s[i] += static_cast<float>(amplitude * std::exp(-t / decay) * std::sin(2.0 * kPi * h * i / kPeriod));
    }
  }
  return OneShot("pluck", s, 0.9f);
}

XmInstrument Bass() {
  // A rounded saw with a strong fundamental, so it carries on small speakers without growling.
  auto harmonic = [](int h) { return (h == 1 ? 1.6 : 1.0) / h * std::exp(-h / 6.0); };
  XmInstrument in = Tonal("bass", Additive(16, {0}, harmonic, 24), 0.95f);
  in.volumeEnvelope = {{0, 0}, {1, 64}, {10, 44}, {16, 0}};
  in.sustainPoint = 2;
  in.fadeout = 1200;
  return in;
}

XmInstrument Pad() {
  // Three detuned soft saws, slowly swelling.
  auto harmonic = [](int h) { return 1.0 / h * std::exp(-h / 5.0); };
  XmInstrument in = Tonal("pad", Additive(128, {-1, 0, 1}, harmonic, 16), 0.8f);
  in.volumeEnvelope = {{0, 0}, {24, 56}, {48, 48}, {72, 0}};
  in.sustainPoint = 2;
  in.fadeout = 300;
  return in;
}

XmInstrument Kick() {
  int rate = static_cast<int>(kSampleRate);
  ToneSpec body;
  body.startHz = 160.0f;
  body.endHz = 44.0f;
  body.glideSeconds = 0.12f;
  Signal s = Tone(rate, 0.38f, body);
  ApplyEnvelope(s, rate, Envelope{0.001f, 0.04f, 0.11f});
  Signal click = WhiteNoise(rate, 0.01f, 71);
  Filter(click, rate, FilterMode::LowPass, 3000.0f, 3000.0f, 0.0f);
  MixInto(s, click, rate, 0.0f, 0.3f);
  return OneShot("kick", s, 1.0f);
}

XmInstrument Snare() {
  int rate = static_cast<int>(kSampleRate);
  Signal s = WhiteNoise(rate, 0.26f, 72);
  Filter(s, rate, FilterMode::HighPass, 900.0f, 900.0f, 0.1f);
  Filter(s, rate, FilterMode::LowPass, 8000.0f, 5000.0f, 0.1f);
  ApplyEnvelope(s, rate, Envelope{0.001f, 0.015f, 0.08f});
  ToneSpec body;
  body.startHz = 240.0f;
  body.endHz = 170.0f;
  Signal tone = Tone(rate, 0.12f, body);
  ApplyEnvelope(tone, rate, Envelope{0.001f, 0.0f, 0.035f});
  MixInto(s, tone, rate, 0.0f, 0.7f);
  return OneShot("snare", s, 0.95f);
}

XmInstrument Hat(const char* name, float seconds, float decay, uint64_t seed) {
  int rate = static_cast<int>(kSampleRate);
  Signal s = WhiteNoise(rate, seconds, seed);
  Filter(s, rate, FilterMode::HighPass, 7000.0f, 7000.0f, 0.3f);
  ApplyEnvelope(s, rate, Envelope{0.0005f, 0.0f, decay});
  return OneShot(name, s, 0.9f);
}

}  // namespace

std::vector<XmInstrument> BuildThemeInstruments() {
  return {Lead(), Pluck(), Bass(), Pad(), Kick(), Snare(), Hat("closed hat", 0.09f, 0.028f, 73),
          Hat("open hat", 0.35f, 0.1f, 74)};
}

}  // namespace contentgen
