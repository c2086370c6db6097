// How much memory the process holds, for soak runs that watch it level by level.
#pragma once

#include <cstdint>

namespace trevox {

// Resident memory in kilobytes; 0 where the system does not say.
uint64_t ResidentMemoryKb();

// Hands the heap's free pages back to the system (after a theme's textures, models and sounds went, a heap
// keeps what they held unless told otherwise). Does nothing where the heap cannot be told.
void ReturnFreedMemory();

}  // namespace trevox
