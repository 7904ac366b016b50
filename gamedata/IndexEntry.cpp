/*
 * Converts sprite index records between their little-endian bytes and TIndexEntry, and formats the
 * fields as text. Reading a record starts by encoding the entry it is about to overwrite, so the
 * encoder and the reader must keep the same byte offsets.
 */
#include "IndexEntry.h"

#include <algorithm>
#include <cstdio>

namespace gamedata {

namespace {

uint16_t ReadU16(const IndexRecordBytes& b, int at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t ReadU32(const IndexRecordBytes& b, int at)
{
    // Each byte is widened to unsigned before its shift, as a top byte of 0x80 or more would reach
    // the sign bit of an int.
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8)
        | (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

void WriteU16(IndexRecordBytes& b, int at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void WriteU32(IndexRecordBytes& b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

IndexRecordBytes EncodeIndexRecord(const TIndexEntry& entry)
{
    IndexRecordBytes b {};
    WriteU32(b, 0, entry.StartAddress);
    WriteU16(b, 4, entry.Width);
    WriteU16(b, 6, entry.Height);
    WriteU16(b, 8, static_cast<uint16_t>(entry.Xoff));
    WriteU16(b, 10, static_cast<uint16_t>(entry.Yoff));
    WriteU16(b, 12, entry.Flags);
    return b;
}

void ReadIndexRecord(std::span<const uint8_t> bytes, TIndexEntry& entry)
{
    // Start from the previous record's bytes so that a short read only replaces a prefix.
    IndexRecordBytes b = EncodeIndexRecord(entry);
    // Bytes past the sixteenth are ignored. With 5 bytes, StartAddress and the low byte of Width
    // are replaced, while the high byte of Width stays.
    const size_t n = std::min<size_t>(bytes.size(), b.size());
    std::copy_n(bytes.begin(), n, b.begin());

    entry.StartAddress = ReadU32(b, 0);
    entry.Width = ReadU16(b, 4);
    entry.Height = ReadU16(b, 6);
    // The cast brings the sign back: stored 0xFFFE becomes -2.
    entry.Xoff = static_cast<int16_t>(ReadU16(b, 8));
    entry.Yoff = static_cast<int16_t>(ReadU16(b, 10));
    entry.Flags = ReadU16(b, 12);
}

std::string Hex8(uint32_t value)
{
    // Eight digits and the terminating NUL.
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

IndexEntryTexts FormatIndexEntry(const TIndexEntry& entry)
{
    char flags[5];
    std::snprintf(flags, sizeof flags, "%04X", static_cast<unsigned>(entry.Flags));
    return {
        Hex8(entry.StartAddress),
        std::to_string(entry.Width),
        std::to_string(entry.Height),
        std::to_string(entry.Xoff),
        std::to_string(entry.Yoff),
        flags,
    };
}

} // namespace gamedata
