/*
 * Sorts entry numbers, drops duplicates, then writes each run of consecutive ones as a single
 * number or a range.
 */
#include "EntryRanges.h"

#include <algorithm>

namespace render {

std::string EntryRangesText(std::vector<int64_t> entries)
{
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    std::string text;
    for (size_t i = 0; i < entries.size();) {
        size_t last = i;
        // For 5, 6, 7, 9 this stops at 7, giving "5-7"; the next round starts at 9.
        while (last + 1 < entries.size() && entries[last + 1] == entries[last] + 1)
            ++last;
        if (!text.empty())
            text += ", ";
        text += std::to_string(entries[i]);
        if (last > i)
            text += "-" + std::to_string(entries[last]);
        i = last + 1;
    }
    return text;
}

} // namespace render
