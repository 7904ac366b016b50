/*
 * Finds record positions in the index bytes and hands decoding to ReadIndexRecord.
 */
#include "SpriteIndex.h"

namespace gamedata {

int64_t SpriteIndex::Limit() const
{
    const int64_t wholeRecords = static_cast<int64_t>(m_bytes.size() / kIndexRecordSize);
    // Signed arithmetic lets an empty index give -16; 40 bytes hold two whole records and give 16.
    return (wholeRecords - 1) * kIndexRecordSize;
}

void SpriteIndex::ReadRecord(int64_t offset, TIndexEntry& entry) const
{
    if (offset < 0 || static_cast<uint64_t>(offset) >= m_bytes.size())
        return;
    ReadIndexRecord(Bytes().subspan(static_cast<size_t>(offset)), entry);
}

} // namespace gamedata
