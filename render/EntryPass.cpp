/*
 * Runs a per-entry function over a stretch of entries, writing into bytes the caller supplies, and
 * builds the pass that looks for the two remap ranges in decoded pixels. ColorPass packs the entry
 * count, the owned bits and a closure; WalkEntries calls that closure entry by entry; the closure
 * reads a record, decodes it and hands the image to ColorMarksOf.
 */
#include "EntryPass.h"

#include <algorithm>
#include <vector>

namespace render {

int64_t WalkEntries(
    const EntryPass& pass, int64_t first, std::span<uint8_t> out, const std::atomic<bool>& stop)
{
    const int64_t room = static_cast<int64_t>(out.size());
    // With a Count of 10, first 8 and room for 4, last is 10 and two entries are walked; a first
    // at or past Count walks none and returns 0.
    const int64_t last = std::min(pass.Count, first + room);
    int64_t walked = 0;
    for (int64_t entry = first; entry < last; ++entry) {
        if (stop.load(std::memory_order_relaxed))
            break;
        out[static_cast<size_t>(walked)] = static_cast<uint8_t>(pass.Mark(entry) & pass.Bits);
        ++walked;
    }
    return walked;
}

uint8_t ColorMarksOf(const WholeImage& image)
{
    uint8_t marks = EntryMark::kColorsReached;
    if (!image.Draws())
        return marks;
    if (image.DecodeCut() || image.DataPastEnd())
        return marks | EntryMark::kColorsUndecodable;
    const ImageRect canvas = image.Canvas();
    for (int64_t y = 0; y < canvas.Height; ++y) {
        const uint16_t* row = image.CodeRow(y);
        for (int64_t x = 0; x < canvas.Width; ++x) {
            const uint16_t code = row[x];
            // Codes above 255 are no byte of the file, and the cast below would fold them onto
            // one: 256 would become 0.
            if (code > 255)
                continue;
            switch (RangeOf(static_cast<uint8_t>(code))) {
            case RemapRange::Color1:
                marks |= EntryMark::kUsesColor1;
                break;
            case RemapRange::Color2:
                marks |= EntryMark::kUsesColor2;
                break;
            case RemapRange::None:
                break;
            }
        }
    }
    return marks;
}

EntryPass ColorPass(const gamedata::SpriteIndex& index, const gamedata::GraphicsSource* graphics)
{
    // Held through a shared pointer, so copies of the pass share one set of records, which lives
    // as long as any of them.
    auto records = std::make_shared<const gamedata::SpriteIndex>(
        std::vector<uint8_t>(index.Bytes().begin(), index.Bytes().end()));
    EntryPass pass;
    pass.Name = "Looking for Color 1 and Color 2";
    pass.Count = records->Limit() / gamedata::kIndexRecordSize + 1;
    pass.Bits = EntryMark::kUsesColor1 | EntryMark::kUsesColor2 | EntryMark::kColorsReached
        | EntryMark::kColorsUndecodable;
    pass.Mark = [records, graphics](int64_t entry) {
        gamedata::TIndexEntry record;
        records->ReadRecord(entry * gamedata::kIndexRecordSize, record);
        return ColorMarksOf(DecodeWholeImage(record, graphics));
    };
    return pass;
}

} // namespace render
