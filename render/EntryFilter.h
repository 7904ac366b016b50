#pragma once

#include "EntryMarks.h"

#include <IndexEntry.h>
#include <SpriteIndex.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace render {

// The contact sheet's filter: words separated by spaces, every one of which an entry must
// satisfy to be shown. What it understands (case does not matter):
//
//   plain, rle, palette, none     the entry's kind (none: draws nothing)
//   64x32                         an image of exactly that Width and Height
//   w>100, h<=8, w=32             bounds on an image's Width or Height (<, <=, =, >=, >)
//   xoff<0, yoff>=-10             bounds on an image's Xoff or Yoff
//   1000-2000, 1234               entry numbers, the bounds included
//   past-end                      an image that starts at or past the graphics file's end
//   color1, color2                the entry paints a byte of that remap range (known only
//                                 once a pass over the pixels reached it, and never of an
//                                 image it could not decode whole, which neither the word
//                                 nor its negation shows)
//   same, differs                 while comparing with a second installation: the entry
//                                 shows the same there, or differs (in its pixels, or only
//                                 in its offsets or kind); known once the comparison
//                                 reached it
//   only here, only there         the entry is only in this installation's index, or only
//                                 in the other's (also written only-here, only-there)
//   !word                         any of the above, negated
//
// Size and offset bounds hold only for images (plain or run-length), whose records' fields
// mean a size and a place. Numbers too large for the fields are fine; they are held at the
// largest 64-bit number. A word it does not understand is kept, as typed, in Unknown.
struct FilterTerm {
    enum class Test : uint8_t {
        Kind, // Kind below
        Size, // Low: Width, High: Height
        Width, // Low to High, included
        Height,
        Xoff,
        Yoff,
        Entries,
        PastEnd,
        Color1,
        Color2,
        Same,
        Differs,
        OnlyHere,
        OnlyThere,
    };
    Test What = Test::Kind;
    bool Negated = false;
    gamedata::EntryKind Kind = gamedata::EntryKind::Nothing;
    int64_t Low = 0;
    int64_t High = 0;
    std::string Text; // the word as typed
};

struct EntryFilter {
    std::vector<FilterTerm> Terms;
    std::vector<std::string> Unknown;

    // No word at all: every entry is shown.
    bool Empty() const { return Terms.empty() && Unknown.empty(); }
    // Some term asks what only a pass over the pixels can tell.
    bool NeedsColors() const;
    // Some term asks what only the comparison with a second installation can tell.
    bool NeedsComparison() const;
};

EntryFilter ParseEntryFilter(std::string_view text);

// Whether entry `entryNumber`, of record `record` and marks `marks` (0 when unknown), passes
// every term. `graphicsBytes` is the graphics file's size (nothing when it is not known: no
// image is then past its end).
bool FilterMatches(const EntryFilter& filter, int64_t entryNumber,
    const gamedata::TIndexEntry& record, uint8_t marks, std::optional<uint64_t> graphicsBytes);

// The entries from `first` to `last` (excluded) of `index` that pass, in order; marks
// beyond `marks`' end count as 0.
std::vector<int32_t> MatchingEntries(const EntryFilter& filter, const gamedata::SpriteIndex& index,
    const EntryMarks& marks, std::optional<uint64_t> graphicsBytes, int64_t first = 0,
    int64_t last = INT64_MAX);

// The filter's text with the exact-size term `width`x`height` in place of any exact size it
// held, the other words kept as typed: "the same size as this one".
std::string WithExactSize(std::string_view text, int width, int height);

// "Not understood: \"foo\", \"w>>3\"", or empty when every word was understood.
std::string UnknownTermsText(const EntryFilter& filter);

} // namespace render
