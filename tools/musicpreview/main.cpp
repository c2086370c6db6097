// musicpreview: renders Sound/maintheme.xm of a game folder with libxmp and reports the loudness of it and of
// every .wav below Sound/, so the generated audio can be judged without a sound card.
//
//   musicpreview [--game DIR] [--wav OUT.wav]
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The -200 defaults stay only for an empty buffer. Length is counted in frames, but clipped counts
// single values, so a stereo frame with both sides at the limit adds two.
struct Levels {
  double seconds = 0, peakDb = -200, rmsDb = -200, loudestDb = -200;  // loudest: 50 ms window
  long clipped = 0;
};

// Takes a power ratio, hence the factor 10. The floor of 1e-20 keeps the logarithm finite and
// makes digital silence read -200 dB.
double Db(double power) { return 10.0 * std::log10(std::max(power, 1e-20)); }

Levels Measure(const std::vector<int16_t>& samples, int rate, int channels) {
  Levels l;
  if (samples.empty()) return l;
  const double full = 32768.0 * 32768.0;
  // Counted in interleaved values, not frames: 44100 Hz stereo gives 2205 * 2 = 4410.
  size_t window = static_cast<size_t>(rate / 20 * channels);
  double total = 0, sum = 0, best = 0;
  int peak = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    double v = samples[i];
    total += v * v;
    sum += v * v;
    // Dropping the value that just left the window keeps this a running sum, with no need to add
    // up each window afresh. The squares are whole numbers and a window's sum stays far below 2^53
    // at usual rates, so no rounding error builds up.
    if (i >= window) sum -= double(samples[i - window]) * samples[i - window];
    best = std::max(best, sum);
    peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    l.clipped += std::abs(samples[i]) >= 32767;
  }
  l.seconds = double(samples.size()) / channels / rate;
  // An amplitude ratio, hence the factor 20. Silence is treated as a peak of 1 and reads about
  // -90.3 dB, unlike the -200 dB of the RMS.
  l.peakDb = 20.0 * std::log10(std::max(peak, 1) / 32768.0);
  l.rmsDb = Db(total / samples.size() / full);
  // A clip shorter than the window is averaged over its own length, so its loudest figure equals
  // its RMS.
  l.loudestDb = Db(best / std::min(window, samples.size()) / full);
  return l;
}

// Little-endian read from the top byte down: 34 12 becomes 0x1234. Nothing is bounds-checked here,
// so callers must make sure the bytes exist.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

// The 16-bit PCM samples of a wave file; false for anything else.
bool ReadWave(const std::string& path, std::vector<int16_t>& samples, int& rate, int& channels) {
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return false;
  bool format = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t size = Le(b, at + 4, 4);
    if (at + 8 + size > b.size()) return false;
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
      channels = static_cast<int>(Le(b, at + 10, 2));
      rate = static_cast<int>(Le(b, at + 12, 4));
      // Only format tag 1 with 16 bits passes. A data chunk met before an accepted format chunk is
      // skipped like an unknown one.
      format = Le(b, at + 8, 2) == 1 && Le(b, at + 22, 2) == 16 && channels > 0;
    } else if (std::memcmp(b.data() + at, "data", 4) == 0 && format) {
      for (size_t i = 0; i + 1 < size; i += 2) samples.push_back(static_cast<int16_t>(Le(b, at + 8 + i, 2)));
      return true;
    }
    // RIFF pads odd-sized chunks to an even length: a 5-byte chunk at 12 puts the next one at 26.
    at += 8 + size + (size & 1);
  }
  return false;
}

// The header is fixed to two channels, so the samples must be interleaved stereo.
void WriteWave(const std::string& path, const std::vector<int16_t>& samples, int rate) {
  std::vector<uint8_t> b;
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
  // data header make 36.
  tag("RIFF"), put(36 + dataBytes, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(1, 2), put(2, 2), put(rate, 4);
  put(rate * 4, 4), put(4, 2), put(16, 2), tag("data"), put(dataBytes, 4);
  for (int16_t s : samples) put(static_cast<uint16_t>(s), 2);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

// Plays the module once through, to the point where it would start over.
bool RenderModule(const std::string& path, std::vector<int16_t>& out) {
  xmp_context context = xmp_create_context();
  if (xmp_load_module(context, const_cast<char*>(path.c_str())) != 0) {
    xmp_free_context(context);
    return false;
  }
  xmp_start_player(context, 44100, 0);
  xmp_frame_info info;
  while (xmp_play_frame(context) == 0) {
    xmp_get_frame_info(context, &info);
    // Tested before the copy, so the first frame after the restart is left out. The size limit,
    // ten minutes of stereo, ends modules that never report a loop.
    if (info.loop_count > 0 || out.size() > 44100u * 2 * 600) break;
    const int16_t* buffer = static_cast<const int16_t*>(info.buffer);
    // buffer_size is in bytes, so half of it is the number of 16-bit values.
    out.insert(out.end(), buffer, buffer + info.buffer_size / 2);
  }
  xmp_end_player(context);
  xmp_release_module(context);
  xmp_free_context(context);
  return true;
}

void Print(const std::string& name, const Levels& l) {
  std::printf("%-34s %7.2f s  peak %6.2f dBFS  rms %6.2f dBFS  loudest 50 ms %6.2f dBFS  clipped %ld\n",
              name.c_str(), l.seconds, l.peakDb, l.rmsDb, l.loudestDb, l.clipped);
}

}  // namespace

int main(int argc, char** argv) {
  std::string game = "build/game", wavOut;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--game") == 0 && i + 1 < argc) {
      game = argv[++i];
    } else if (std::strcmp(argv[i], "--wav") == 0 && i + 1 < argc) {
      wavOut = argv[++i];
    } else {
      std::fprintf(stderr, "usage: musicpreview [--game DIR] [--wav OUT.wav]\n");
      return 2;
    }
  }
  std::vector<int16_t> music;
  std::string module = game + "/Sound/maintheme.xm";
  if (!RenderModule(module, music)) {
    std::fprintf(stderr, "musicpreview: cannot load %s\n", module.c_str());
    return 1;
  }
  Print("Sound/maintheme.xm (until it loops)", Measure(music, 44100, 2));
  if (!wavOut.empty()) WriteWave(wavOut, music, 44100);

  std::vector<std::string> waves;
  std::error_code error;
  // With the error_code overloads a directory error ends the scan instead of throwing.
  for (fs::recursive_directory_iterator it(game + "/Sound", error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file() && it->path().extension() == ".wav") waves.push_back(it->path().string());
  }
  // Directory order is unspecified; sorting keeps reports comparable between runs.
  std::sort(waves.begin(), waves.end());
  int bad = 0;
  for (const std::string& path : waves) {
    // Must be new for each file, because ReadWave appends.
    std::vector<int16_t> samples;
    int rate = 0, channels = 0;
    std::string name = fs::relative(path, game).generic_string();
    if (!ReadWave(path, samples, rate, channels)) {
      std::printf("%-34s not a 16-bit PCM wave file\n", name.c_str());
      // An unreadable file does not stop the report; it only turns the final exit status into 1.
      ++bad;
      continue;
    }
    Print(name, Measure(samples, rate, channels));
  }
  return bad ? 1 : 0;
}
