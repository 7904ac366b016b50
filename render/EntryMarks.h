#pragma once

#include <cstdint>
#include <vector>

namespace render {

// What a pass over every entry's decoded pixels learned of each entry, one byte an entry, so
// that 69,917 entries cost 68 KiB whatever their pictures. An entry not yet reached by the
// pass has no bit of kReached set; the filter's pixel terms are asked only of entries that
// have it.
namespace EntryMark {
// The colour pass: the entry paints at least one byte of the Color 1 / Color 2 range.
inline constexpr uint8_t kUsesColor1 = 1U << 0;
inline constexpr uint8_t kUsesColor2 = 1U << 1;
// The colour pass reached the entry (decoded it, or found it draws nothing).
inline constexpr uint8_t kColorsReached = 1U << 2;
// The colour pass reached an image it could not decode whole (cut by the decode's bounds,
// or its data runs past the end of the graphics file): what it uses is not known, so it has
// neither colour bit, and neither a colour word nor its negation shows it.
inline constexpr uint8_t kColorsUndecodable = 1U << 6;

// The comparison with a second installation: exactly one of these once the entry was
// compared.
inline constexpr uint8_t kCompareShift = 3;
inline constexpr uint8_t kCompareMask = 7U << kCompareShift;
enum class Comparison : uint8_t {
    NotCompared = 0,
    Same = 1,
    PixelsDiffer = 2,
    OffsetsDiffer = 3, // the same pixels, placed elsewhere (Xoff, Yoff) or of another kind
    OnlyHere = 4,
    OnlyThere = 5,
    Undecodable = 6, // one side could not be decoded whole (cut by the bounds, data past
                     // the end of its graphics file)
};
inline Comparison ComparisonOf(uint8_t marks)
{
    return static_cast<Comparison>((marks & kCompareMask) >> kCompareShift);
}
inline uint8_t WithComparison(uint8_t marks, Comparison c)
{
    return static_cast<uint8_t>(
        (marks & ~kCompareMask) | (static_cast<uint8_t>(c) << kCompareShift));
}
} // namespace EntryMark

// One byte of marks an entry, indexed by entry number. A comparison with a longer second
// installation adds entries beyond the current one's count, marked OnlyThere.
using EntryMarks = std::vector<uint8_t>;

} // namespace render
