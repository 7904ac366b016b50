#pragma once

#include "IndexEntry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace gamedata {

// The whole sprite index file, held in memory for the run. Entry n starts at byte 16 * n;
// there is no header.
class SpriteIndex {
public:
    SpriteIndex() = default;
    explicit SpriteIndex(std::vector<uint8_t> bytes)
        : m_bytes(std::move(bytes))
    {
    }

    uint64_t Size() const { return m_bytes.size(); }
    std::span<const uint8_t> Bytes() const { return m_bytes; }

    // Byte offset of the last whole record, the highest offset the cursor can reach.
    // Negative when the index holds no whole record (-16 for an empty one). A trailing
    // partial record is never reachable, so stepping, typing and scanning all agree on
    // which entry is the last.
    int64_t Limit() const;

    // Reads the record at `offset` into `entry`. Near the end of the index only the bytes
    // that remain replace the leading part of `entry`; outside the index nothing changes.
    void ReadRecord(int64_t offset, TIndexEntry& entry) const;

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace gamedata
