// Large blocks go back to the system when freed, even after a still larger block was freed before them.
#include "platform/process_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace trevox {
namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// Blocks mapped apart, as the heap counts them.
size_t MappedBlocks() { return mallinfo2().hblks; }

TEST(ProcessMemory, ABlockOfAMegabyteIsMappedApartAfterABiggerOneWasFreed) {
  ReturnLargeBlocksWhenFreed();
  // Freeing a mapped 8 MB block is what would raise the heap's bound for mapping blocks apart to 8 MB.
  void* big = std::malloc(8u << 20);
  ASSERT_NE(big, nullptr);
  std::memset(big, 1, 8u << 20);
  std::free(big);
  size_t before = MappedBlocks();
  void* block = std::malloc(1u << 20);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(MappedBlocks(), before + 1);
  std::free(block);
  EXPECT_EQ(MappedBlocks(), before);
}
#endif

TEST(ProcessMemory, ResidentMemoryIsReported) { EXPECT_GT(ResidentMemoryKb(), 0u); }

}  // namespace
}  // namespace trevox
