// The game's one pseudo-random generator: with a fixed seed every run replays exactly.
#pragma once

#include <cstdint>

namespace trevox {

void SeedRandom(uint32_t seed);
int NextRandom();
// Where the generator stands: SeedRandom(RandomState()) continues the same sequence.
uint32_t RandomState();
             // 0 .. 32767
// a .. b inclusive; never hangs, whatever a and b are. a > b means the range b .. a; a negative a scales the
// draw by the width of the range instead of b + 1, so the result still spreads over all of a .. b.
int RandomInt(int a, int b);

}  // namespace trevox
