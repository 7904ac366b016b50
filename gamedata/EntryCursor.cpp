#include "EntryCursor.h"

#include <algorithm>

namespace gamedata {

bool SetFromEntryNumber(int64_t entryNumber, const SpriteIndex& index, int32_t& indexOffset)
{
    const int64_t limit = index.Limit();
    // Entry numbers come from a text field; keep the shift below from overflowing on a
    // number far beyond any index (the limit itself fits in 32 bits, see GameFiles).
    const int64_t maxEntry = std::max<int64_t>(limit, 0) / kIndexRecordSize + 1;
    const int64_t offset = std::clamp<int64_t>(entryNumber, 0, maxEntry) * kIndexRecordSize;

    bool clamped = false;
    int64_t result = offset;
    if (result > limit) {
        result = limit;
        clamped = true;
    }
    if (result < 0) {
        result = 0;
        clamped = true;
    }
    indexOffset = static_cast<int32_t>(result);
    return clamped || entryNumber < 0;
}

void ShowIndexEntry(
    int32_t indexOffset, bool filesLoaded, const SpriteIndex& index, TIndexEntry& current)
{
    if (filesLoaded)
        index.ReadRecord(indexOffset, current);
}

} // namespace gamedata
