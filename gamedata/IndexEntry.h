#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace gamedata {

// One record of the sprite index file (csg1i.dat). On disk a record is 16 little-endian
// bytes: StartAddress (u32), Width (u16), Height (u16), Xoff (s16), Yoff (s16), Flags (u16)
// and two bytes the viewer does not read.
struct TIndexEntry {
    uint32_t StartAddress = 0;
    uint16_t Width = 0; // for a palette entry: how many colours it holds
    uint16_t Height = 0;
    int16_t Xoff = 0; // for a palette entry: the first palette index it sets
    int16_t Yoff = 0;
    uint16_t Flags = 0;

    friend bool operator==(const TIndexEntry&, const TIndexEntry&) = default;
};

inline constexpr int kIndexRecordSize = 16;

// Flags values a record may hold that the viewer acts on: a plain image, a run-length image
// (17 and 21 are drawn as 1 and 5) and a palette entry. Every other value draws nothing.
inline constexpr uint16_t kFlagsPlain = 1;
inline constexpr uint16_t kFlagsPlainAlt = 17;
inline constexpr uint16_t kFlagsRunLength = 5;
inline constexpr uint16_t kFlagsRunLengthAlt = 21;
inline constexpr uint16_t kFlagsPalette = 8;
// What an entry's Flags make of it (exact values; nothing else is acted on).
enum class EntryKind {
    Nothing, // any other Flags value: nothing is drawn or logged
    Plain, // Flags 1, 17
    RunLength, // Flags 5, 21
    Palette, // Flags 8: a palette log line, nothing drawn
};

constexpr EntryKind KindOfEntry(uint16_t flags)
{
    switch (flags) {
    case kFlagsPlain:
    case kFlagsPlainAlt:
        return EntryKind::Plain;
    case kFlagsRunLength:
    case kFlagsRunLengthAlt:
        return EntryKind::RunLength;
    case kFlagsPalette:
        return EntryKind::Palette;
    default:
        return EntryKind::Nothing;
    }
}

// Whether the entry's image starts at or past the end of a graphics file of
// `graphicsBytes` bytes: it cannot belong to that file. Palettes and entries that draw
// nothing are never past the end.
constexpr bool StartsPastEnd(const TIndexEntry& entry, uint64_t graphicsBytes)
{
    const EntryKind kind = KindOfEntry(entry.Flags);
    return (kind == EntryKind::Plain || kind == EntryKind::RunLength)
        && entry.StartAddress >= graphicsBytes;
}

using IndexRecordBytes = std::array<uint8_t, kIndexRecordSize>;

// The record's bytes as the index file stores them (the two unused bytes are zero).
IndexRecordBytes EncodeIndexRecord(const TIndexEntry& entry);

// Reads a record field by field. When `bytes` holds fewer than 16 bytes (the tail of a
// truncated index), only that many leading bytes of `entry` are replaced and the rest of
// it keeps the values of the record read before.
void ReadIndexRecord(std::span<const uint8_t> bytes, TIndexEntry& entry);

// The six texts the information panel shows for an entry.
struct IndexEntryTexts {
    std::string StartAddress; // 8 upper-case hex digits
    std::string Width;
    std::string Height;
    std::string Xoff;
    std::string Yoff;
    std::string Flags; // 4 upper-case hex digits
};

IndexEntryTexts FormatIndexEntry(const TIndexEntry& entry);

// "0001A2B0" for 0x1A2B0: eight upper-case hex digits, zero-filled.
std::string Hex8(uint32_t value);

} // namespace gamedata
