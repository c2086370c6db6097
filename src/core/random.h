// The game's one pseudo-random generator: with a fixed seed every run replays exactly.
#pragma once

#include <cstdint>

namespace trevox {

void SeedRandom(uint32_t seed);
int NextRandom();             // 0 .. 32767
int RandomInt(int a, int b);  // a .. b inclusive; never hangs, whatever a and b are

}  // namespace trevox
