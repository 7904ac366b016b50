#pragma once

#include "IndexEntry.h"
#include "SpriteIndex.h"

#include <cstdint>

namespace gamedata {

// The rules that keep the cursor (the byte offset of the current entry, a multiple of 16
// between 0 and the index limit) inside the index. The window holds the offset itself;
// these functions are the only way it moves, and each leaves it on a record boundary: it
// starts at 0, a step moves it by one record, and an entry number sets it to a record's
// offset (the limit is one too) or to 0.

inline int64_t EntryNumber(int32_t indexOffset)
{
    return indexOffset / kIndexRecordSize;
}

inline bool StepUpAllowed(int32_t indexOffset, const SpriteIndex& index)
{
    return indexOffset < index.Limit();
}

inline bool StepDownAllowed(int32_t indexOffset)
{
    return indexOffset >= kIndexRecordSize;
}

enum class StepDirection { Down, Up };

// Moves the cursor one record up or down when that step is allowed (see above) and says
// whether it moved. The step buttons and both scans move the cursor only through this.
inline bool StepEntry(StepDirection direction, const SpriteIndex& index, int32_t& indexOffset)
{
    if (direction == StepDirection::Up) {
        if (!StepUpAllowed(indexOffset, index))
            return false;
        indexOffset += kIndexRecordSize;
    } else {
        if (!StepDownAllowed(indexOffset))
            return false;
        indexOffset -= kIndexRecordSize;
    }
    return true;
}

// Moves the cursor to entry `entryNumber`, clamped to the last record and then to 0.
// Returns true when it had to clamp: the entry number shown must then be recomputed
// from the new offset.
bool SetFromEntryNumber(int64_t entryNumber, const SpriteIndex& index, int32_t& indexOffset);

// When the game's files are loaded, reads the record at the cursor into `current`. The
// caller shows the fields afterwards.
void ShowIndexEntry(
    int32_t indexOffset, bool filesLoaded, const SpriteIndex& index, TIndexEntry& current);

} // namespace gamedata
