// libFuzzer target: arbitrary bytes through the .wav reader; every chunk it accepts must lie inside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "media/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  trevox::WaveFile wave;
  if (trevox::ParseWave(data, size, &wave)) {
    if (wave.samples.size() != wave.dataSize || wave.dataSize > size) std::abort();
  } else if (wave.loaded || !wave.samples.empty()) {
    std::abort();
  }
  return 0;
}
