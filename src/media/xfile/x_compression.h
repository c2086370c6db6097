// The MSZIP block layer of compressed .X files ("tzip", "bzip").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace trevox {

// `data` is what follows the 16-byte header: the 32-bit size of the whole uncompressed file (header
// included; only used as an upper bound, so writers that leave the header out are read too), then blocks of { 16-bit uncompressed size, 16-bit compressed size, "CK", deflate data }, each
// block inflated with the previous block's output as its dictionary. Fails on any inconsistency.
bool InflateXBlocks(const uint8_t* data, size_t size, std::vector<uint8_t>* out, std::string* error);

}  // namespace trevox
