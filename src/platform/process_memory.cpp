// Resident memory read from /proc/self/statm; free heap pages given back with malloc_trim; large blocks mapped apart.
#include "platform/process_memory.h"

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>

namespace trevox {

// Multiplies the second field of statm, the count of resident pages, by the page size: 2560 pages
// of 4096 bytes give 10240.
uint64_t ResidentMemoryKb() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long long size = 0, resident = 0;
  int n = std::fscanf(f, "%llu %llu", &size, &resident);
  std::fclose(f);
  if (n != 2) return 0;
  long page = sysconf(_SC_PAGESIZE);
  return page > 0 ? resident * static_cast<uint64_t>(page) / 1024 : 0;
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void ReturnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
  // Setting the bound, even to its default, also turns its growth off.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace trevox
