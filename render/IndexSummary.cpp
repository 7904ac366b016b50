/*
 * Tallies an index's records by kind and words the tally as one line for the user. SummariseIndex
 * walks the raw bytes record by record and fills an IndexSummary; IndexSummaryText reads only that
 * struct, so it needs neither the index nor the graphics file. The graphics file's size travels
 * along in the summary because the warning quotes it.
 */
#include "IndexSummary.h"

#include "SpriteRenderer.h"

#include <cstdio>

namespace render {

namespace {

// Only exactly 1 takes the singular, so none reads "0 images".
std::string Count(int64_t n, const char* one, const char* many)
{
    return GroupDigits(n) + " " + (n == 1 ? one : many);
}

// 12345678 bytes as "12.3 MB".
std::string Megabytes(uint64_t bytes)
{
    char text[32];
    // A megabyte here is 1,000,000 bytes. Even the largest 64-bit size, "18446744073709.6 MB",
    // fits the buffer.
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

} // namespace

IndexSummary SummariseIndex(
    const gamedata::SpriteIndex& index, std::optional<uint64_t> graphicsBytes)
{
    IndexSummary summary;
    summary.GraphicsBytes = graphicsBytes;
    const auto bytes = index.Bytes();
    // The condition tests where the record ends, so trailing bytes too few for a whole record are
    // neither read nor counted.
    for (size_t at = 0; at + gamedata::kIndexRecordSize <= bytes.size();
         at += gamedata::kIndexRecordSize) {
        gamedata::TIndexEntry entry;
        gamedata::ReadIndexRecord(bytes.subspan(at, gamedata::kIndexRecordSize), entry);
        ++summary.Entries;
        switch (KindOfEntry(entry.Flags)) {
        case EntryKind::Plain:
            ++summary.Plain;
            break;
        case EntryKind::RunLength:
            ++summary.RunLength;
            break;
        case EntryKind::Palette:
            ++summary.Palettes;
            // Goes on to the next record, not just out of the switch: palettes, like entries that
            // draw nothing, must not reach the past-end test below, which counts images only.
            continue;
        case EntryKind::Nothing:
            ++summary.Nothing;
            continue;
        }
        if (graphicsBytes && gamedata::StartsPastEnd(entry, *graphicsBytes))
            ++summary.ImagesPastEnd;
    }
    return summary;
}

std::string IndexSummaryText(const IndexSummary& s)
{
    std::string text = Count(s.Entries, "entry", "entries") + ": "
        + Count(s.Images(), "image", "images") + " (" + GroupDigits(s.Plain) + " plain, "
        + GroupDigits(s.RunLength) + " run-length), " + Count(s.Palettes, "palette", "palettes")
        + ", " + GroupDigits(s.Nothing) + (s.Nothing == 1 ? " draws" : " draw") + " nothing.";
    // The size is tested too because it is dereferenced below; a summary from SummariseIndex has
    // one whenever this count is above 0.
    if (s.ImagesPastEnd > 0 && s.GraphicsBytes) {
        text += " " + Count(s.ImagesPastEnd, "image starts", "images start")
            + " past the end of the graphics file (" + Megabytes(*s.GraphicsBytes)
            + "): the index and the graphics file may not belong together, as when the index "
              "of one release of the game sits beside the graphics file of another (the "
              "complete release's index has "
            + GroupDigits(kCompleteReleaseEntries) + " entries and its graphics file is about "
            + std::to_string(kCompleteReleaseGraphicsMegabytes) + " MB).";
    }
    return text;
}

} // namespace render
