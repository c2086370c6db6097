// The linear congruential generator every random choice of the game draws from.
#include "core/random.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace trevox {
namespace {

uint32_t seed = 0;

constexpr float k = 1.0f / 32767.0f;
// k is exactly kMantissa / 2^38 (it lies between 2^-15 and 2^-14, and a float has 24 significant bits).
constexpr uint64_t kMantissa = static_cast<uint64_t>(static_cast<double>(k) * 274877906944.0);
static_assert(kMantissa < (uint64_t{1} << 24) && static_cast<float>(kMantissa / 274877906944.0) == k);

// a + floor(draw x factor x k), k being 1/32767 rounded to single precision; the product in long double.
// While draw x factor x kMantissa fits in 64 bits, that long double product is exact, and so is the integer
// one, whose floor is a shift: the game's ranges all take this way, without long double arithmetic and floorl.
long long Scaled(long long a, long long factor) {
  const int draw = NextRandom();
  if (factor > 0 && factor < (1LL << 25))
    return a + static_cast<long long>(static_cast<uint64_t>(draw) * kMantissa * static_cast<uint64_t>(factor) >> 38);
  long double product = static_cast<long double>(draw) * static_cast<long double>(factor) *
                        static_cast<long double>(k);
  return a + static_cast<long long>(std::floor(product));
}

}  // namespace

void SeedRandom(uint32_t value) { seed = value; }
uint32_t RandomState() { return seed; }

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
