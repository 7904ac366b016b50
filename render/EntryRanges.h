#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace render {

// Entry numbers as the people who map these files write them down: plain numbers, runs of
// consecutive ones as ranges, in order, each once: "1200-1231, 1240". Empty for none.
std::string EntryRangesText(std::vector<int64_t> entries);

} // namespace render
