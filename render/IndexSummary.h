#pragma once

#include <NumberText.h>
#include <SpriteIndex.h>
#include <cstdint>
#include <optional>
#include <string>

namespace render {

// What an index holds, counted from its records alone, without reading the graphics file:
// its whole records by the kind their Flags make of them, and how many of its images start
// at or past the end of the graphics file.
struct IndexSummary {
    int64_t Entries = 0; // whole records (a trailing partial record is never an entry)
    int64_t Plain = 0;
    int64_t RunLength = 0;
    int64_t Palettes = 0;
    int64_t Nothing = 0; // entries that draw nothing
    std::optional<uint64_t> GraphicsBytes; // the graphics file's size, when known
    int64_t ImagesPastEnd = 0; // images whose StartAddress is at or past GraphicsBytes

    int64_t Images() const { return Plain + RunLength; }
};

// `graphicsBytes` is the graphics file's size (nothing when it could not be read: no image
// is then counted as past the end).
IndexSummary SummariseIndex(
    const gamedata::SpriteIndex& index, std::optional<uint64_t> graphicsBytes);

// One line for the bottom of the contact sheet, in UTF-8, for example "69,917 entries:
// 61,910 images (4,000 plain, 57,910 run-length), 7 palettes, 8,000 draw nothing." When
// images start past the end of the graphics file, it says how many, and that the two
// files may not belong together.
std::string IndexSummaryText(const IndexSummary& summary);

// 69917 as "69,917".
using gamedata::GroupDigits;

// The complete release's index, for the line above: how many entries it has, and about how
// large its graphics file is.
inline constexpr int64_t kCompleteReleaseEntries = 69917;
inline constexpr int kCompleteReleaseGraphicsMegabytes = 39;

} // namespace render
