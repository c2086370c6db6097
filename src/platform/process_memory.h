// How much memory the process holds, for soak runs that watch it level by level.
#pragma once

#include <cstdint>

namespace trevox {

// Resident memory in kilobytes; 0 where the system does not say.
uint64_t ResidentMemoryKb();

// Hands the heap's free pages back to the system (after a theme's textures, models and sounds went, a heap
// keeps what they held unless told otherwise). Does nothing where the heap cannot be told.
void ReturnFreedMemory();

// From now on blocks of 128 KB and more are mapped each on its own and go back to the system when freed. The
// heap otherwise raises that bound to the largest block freed so far (a theme's textures of some megabytes): the
// driver's blocks below it then come from the heap, whose free pages stay resident until the next trim, so a long
// game peaked some 10-20 MB above a fresh start on the same level. Call once at start-up.
void ReturnLargeBlocksWhenFreed();

}  // namespace trevox
