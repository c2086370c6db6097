// The linear congruential generator every random choice of the game draws from.
#include "core/random.h"

#include <cmath>
#include <utility>

namespace trevox {
namespace {

uint32_t seed = 0;

// a + floor(draw x factor x k), k being 1/32767 rounded to single precision; the product in long double.
long long Scaled(long long a, long long factor) {
  constexpr float k = 1.0f / 32767.0f;
  long double product = static_cast<long double>(NextRandom()) * static_cast<long double>(factor) *
                        static_cast<long double>(k);
  return a + static_cast<long long>(std::floor(product));
}

}  // namespace

void SeedRandom(uint32_t value) { seed = value; }

int NextRandom() {
  seed = seed * 214013u + 2531011u;
  return static_cast<int>((seed >> 16) & 0x7FFF);
}

int RandomInt(int a, int b) {
  // Reversed ends mean the same range.
  if (a > b) std::swap(a, b);
  // Scaling by b + 1 only spreads over a .. b when a >= 0; below that, scale by the width of the range,
  // which keeps the draw uniform and the retries rare.
  long long factor = a >= 0 ? static_cast<long long>(b) + 1 : static_cast<long long>(b) - a + 1;
  long long r = -1;
  do {
    r = Scaled(a, factor);
  } while (r < a || r > b);
  return static_cast<int>(r);
}

}  // namespace trevox
