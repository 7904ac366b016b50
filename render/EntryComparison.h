#pragma once

#include "EntryMarks.h"
#include "EntryPass.h"
#include "WholeImage.h"

#include <GraphicsSource.h>
#include <IndexEntry.h>
#include <SpriteIndex.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace render {

// Comparing an entry of one installation with the entry of the same number in another, by
// what the viewer shows of each rather than by its bytes: two graphics files laid out
// differently (other start addresses, plain rows in one and runs in the other) compare
// equal when they draw the same pictures.
//
// Pixels are compared in image coordinates (pixel (0, 0) is the image's top-left), each one
// either painted with a byte or left alone (a plain image's transparent 0 paints nothing,
// as on screen; a run-length image's 0 paints black). With the same pixels, the entries
// still differ in their offsets when Xoff, Yoff or the kind their Flags make of them
// differs. A palette draws nothing: what it shows is its log line, so two palettes differ in
// their pixels when they hold another number of colours, and in their offsets when they
// start at another index (their start addresses are layout, not content).
using EntryMark::Comparison;

// Compares two decodes of the same entry number. Undecodable when either was not decoded
// whole (cut by the decode's bounds, or its data runs past the end of its graphics file).
Comparison CompareDecodes(const WholeImage& here, const WholeImage& there);

// The pixels where two decodes differ, in the rectangle around both images' pixels: what
// an outline of the difference is drawn from.
struct PixelDifference {
    ImageRect Area; // empty when nothing differs
    std::vector<uint8_t> Differs; // Area.Width x Area.Height, row by row; 1 where they differ
    int64_t Count = 0;

    bool At(int64_t x, int64_t y) const
    {
        if (!Area.Contains(x, y))
            return false;
        return Differs[static_cast<size_t>((y - Area.Top) * Area.Width + (x - Area.Left))] != 0;
    }
};
PixelDifference DifferingPixels(const WholeImage& here, const WholeImage& there);

// Both bytes of a pixel the two show differently, "here 226, there nothing" (nothing where
// one paints nothing); empty where they show the same.
std::string DifferingBytesText(
    const WholeImage& here, const WholeImage& there, int64_t x, int64_t y);

// One installation's side of a comparison: its own copy of the index, so that it may be read
// from another thread while the windows' files change, and its graphics file, which must
// outlive the comparison and allow reads from any thread.
struct ComparedFiles {
    std::shared_ptr<const gamedata::SpriteIndex> Index;
    const gamedata::GraphicsSource* Graphics = nullptr;

    // The whole records of the index.
    int64_t EntryCount() const;
    gamedata::TIndexEntry Record(int64_t entry) const;
};

// The comparison of entry `entry`: OnlyHere or OnlyThere when only one index holds it
// (NotCompared when neither does), otherwise both decoded whole, each from its own files,
// and compared. Bounded for any record: each decode is.
Comparison CompareEntry(const ComparedFiles& here, const ComparedFiles& there, int64_t entry);

// The comparison as a pass over every entry of either index (the longer one's count), for a
// background pass to run: each entry's mark is its comparison (EntryMark::kCompareMask). The
// pass holds its own copies of both indices; both graphics files must outlive it and allow
// reads from another thread.
EntryPass ComparisonPass(const gamedata::SpriteIndex& hereIndex,
    const gamedata::GraphicsSource* hereGraphics, const gamedata::SpriteIndex& thereIndex,
    const gamedata::GraphicsSource* thereGraphics);

// The counts the summary line gives, from the marks of a comparison.
struct ComparisonCounts {
    int64_t Here = 0; // entries of each installation
    int64_t There = 0;
    int64_t Same = 0;
    int64_t PixelsDiffer = 0;
    int64_t OffsetsDiffer = 0;
    int64_t OnlyHere = 0;
    int64_t OnlyThere = 0;
    int64_t Undecodable = 0;
    int64_t NotCompared = 0; // entries the comparison has not reached (yet)

    int64_t Differ() const { return PixelsDiffer + OffsetsDiffer; }
};
ComparisonCounts CountComparison(const EntryMarks& marks, int64_t here, int64_t there);

// One line, in UTF-8: "69,917 entries here, 55,264 there: 54,980 the same, 284 differ,
// 14,653 only here". How many differ in their offsets alone, the entries only there, those
// that could not be decoded and those not compared yet are added when there are any.
std::string ComparisonSummaryText(const ComparisonCounts& counts);

} // namespace render
