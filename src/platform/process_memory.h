// How much memory the process holds, for soak runs that watch it level by level.
#pragma once

#include <cstdint>

namespace trevox {

// Resident memory in kilobytes; 0 where the system does not say.
uint64_t ResidentMemoryKb();

}  // namespace trevox
