// The generator's own seeded random numbers: the same seed gives the same content on every run and machine.
#pragma once

#include <cstdint>

namespace contentgen {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

  uint32_t NextU32() {
    // splitmix64: tiny, well mixed and identical everywhere.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
  }
  // Uniform in [0, 1).
  float Uniform() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  int IntRange(int lo, int hi) { return lo + static_cast<int>(NextU32() % static_cast<uint32_t>(hi - lo + 1)); }

 private:
  uint64_t state_;
};

}  // namespace contentgen
