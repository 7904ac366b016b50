/*
 * Decides how an entry of one installation stands against the entry of the same number in another,
 * working from decoded pixels. CompareEntry settles which index holds the entry, decodes both
 * sides and hands them to CompareDecodes; ComparisonPass packs that verdict into a mark for a
 * background run. CountComparison later tallies the marks and ComparisonSummaryText words the
 * tally. DifferingPixels and DifferingBytesText tell where and how two decodes differ, reading
 * pixels through the same ShownCode as the verdict.
 */
#include "EntryComparison.h"

#include <NumberText.h>
#include <algorithm>

namespace render {

using gamedata::TIndexEntry;

namespace {

// What a pixel shows: its byte, or kNothing where nothing is painted (the background, or a
// plain image's transparent 0).
constexpr uint16_t kNothing = WholeImage::kTransparentCode;

// Folds every code of 256 or more into kNothing, so two images that leave a pixel unpainted for
// different reasons count as equal there.
uint16_t ShownCode(const WholeImage& image, int64_t x, int64_t y)
{
    const uint16_t code = image.CodeAt(x, y);
    return code < 256 ? code : kNothing;
}

// The rectangle outside which neither image paints anything.
ImageRect PixelArea(const WholeImage& here, const WholeImage& there)
{
    return UniteRects(here.Painted(), there.Painted());
}

// An entry that draws nothing is never incomplete, so it still reaches the later checks of
// CompareDecodes.
bool Incomplete(const WholeImage& image)
{
    return image.Draws() && (image.DecodeCut() || image.DataPastEnd());
}

// Walks the union of both painted areas, so a pixel painted in just one image is met too, as a
// byte against kNothing. When neither paints anything the loops do not run and the answer is true.
bool SamePixels(const WholeImage& here, const WholeImage& there)
{
    const ImageRect area = PixelArea(here, there);
    for (int64_t y = area.Top; y < area.Bottom(); ++y) {
        for (int64_t x = area.Left; x < area.Right(); ++x) {
            if (ShownCode(here, x, y) != ShownCode(there, x, y))
                return false;
        }
    }
    return true;
}

} // namespace

// The first check that applies decides, so their order matters: an entry with other pixels and
// other offsets is PixelsDiffer, not OffsetsDiffer.
Comparison CompareDecodes(const WholeImage& here, const WholeImage& there)
{
    if (Incomplete(here) || Incomplete(there))
        return Comparison::Undecodable;
    const TIndexEntry& a = here.Entry();
    const TIndexEntry& b = there.Entry();
    // Palettes paint nothing, so SamePixels would find any two of them equal; they are told apart
    // by their records instead. 16 colours at index 32 against 16 at index 48 gives OffsetsDiffer.
    // Yoff plays no part.
    const bool bothPalettes
        = here.Kind() == EntryKind::Palette && there.Kind() == EntryKind::Palette;
    if (bothPalettes)
        return a.Width != b.Width ? Comparison::PixelsDiffer
            : a.Xoff != b.Xoff    ? Comparison::OffsetsDiffer
                                  : Comparison::Same;
    if (!SamePixels(here, there))
        return Comparison::PixelsDiffer;
    // A palette against an entry that draws nothing also gets here with equal pixels, and is told
    // apart by its kind alone.
    if (here.Kind() != there.Kind())
        return Comparison::OffsetsDiffer;
    // Neither draws anything nor logs a line: their offsets show nowhere.
    if (!here.Draws())
        return Comparison::Same;
    return a.Xoff != b.Xoff || a.Yoff != b.Yoff ? Comparison::OffsetsDiffer : Comparison::Same;
}

PixelDifference DifferingPixels(const WholeImage& here, const WholeImage& there)
{
    PixelDifference difference;
    const ImageRect area = PixelArea(here, there);
    if (area.IsEmpty())
        return difference;
    difference.Area = area;
    difference.Differs.assign(static_cast<size_t>(area.Width * area.Height), 0);
    for (int64_t y = area.Top; y < area.Bottom(); ++y) {
        for (int64_t x = area.Left; x < area.Right(); ++x) {
            if (ShownCode(here, x, y) == ShownCode(there, x, y))
                continue;
            // Image coordinates are shifted by the area's corner, which need not be (0, 0). With
            // Left -2, Top 1 and Width 5, pixel (0, 2) lands at (2 - 1) * 5 + 0 + 2 = 7.
            // PixelDifference::At must use the same formula.
            difference.Differs[static_cast<size_t>((y - area.Top) * area.Width + x - area.Left)]
                = 1;
            ++difference.Count;
        }
    }
    // Returning a fresh value clears the area too, which keeps the rule that Area is empty when
    // nothing differs.
    if (difference.Count == 0)
        return {};
    return difference;
}

std::string DifferingBytesText(
    const WholeImage& here, const WholeImage& there, int64_t x, int64_t y)
{
    const uint16_t a = ShownCode(here, x, y);
    const uint16_t b = ShownCode(there, x, y);
    if (a == b)
        return {};
    auto text = [](uint16_t code) {
        return code == kNothing ? std::string("nothing") : std::to_string(code);
    };
    return "here " + text(a) + ", there " + text(b);
}

// A negative limit is answered before the division, which truncates toward zero and would turn -1
// into a count of 1. A limit of 0 gives one entry, a limit of exactly one record size gives two.
int64_t ComparedFiles::EntryCount() const
{
    if (!Index)
        return 0;
    const int64_t limit = Index->Limit();
    return limit < 0 ? 0 : limit / gamedata::kIndexRecordSize + 1;
}

// Reads only with an index present and the number inside it; otherwise the record comes back as it
// was constructed.
TIndexEntry ComparedFiles::Record(int64_t entry) const
{
    TIndexEntry record;
    if (Index && entry >= 0 && entry < EntryCount())
        Index->ReadRecord(entry * gamedata::kIndexRecordSize, record);
    return record;
}

// Membership is settled before any decoding, so an entry that one side lacks costs no decode and
// is never compared with a made-up record.
Comparison CompareEntry(const ComparedFiles& here, const ComparedFiles& there, int64_t entry)
{
    const bool inHere = entry >= 0 && entry < here.EntryCount();
    const bool inThere = entry >= 0 && entry < there.EntryCount();
    if (!inHere || !inThere)
        return inHere ? Comparison::OnlyHere
            : inThere ? Comparison::OnlyThere
                      : Comparison::NotCompared;
    const WholeImage a = DecodeWholeImage(here.Record(entry), here.Graphics);
    const WholeImage b = DecodeWholeImage(there.Record(entry), there.Graphics);
    return CompareDecodes(a, b);
}

EntryPass ComparisonPass(const gamedata::SpriteIndex& hereIndex,
    const gamedata::GraphicsSource* hereGraphics, const gamedata::SpriteIndex& thereIndex,
    const gamedata::GraphicsSource* thereGraphics)
{
    auto copy = [](const gamedata::SpriteIndex& index) {
        return std::make_shared<const gamedata::SpriteIndex>(
            std::vector<uint8_t>(index.Bytes().begin(), index.Bytes().end()));
    };
    const ComparedFiles here { copy(hereIndex), hereGraphics };
    const ComparedFiles there { copy(thereIndex), thereGraphics };
    EntryPass pass;
    pass.Name = "Comparing with the other installation";
    pass.Count = std::max(here.EntryCount(), there.EntryCount());
    pass.Bits = EntryMark::kCompareMask;
    // The lambda captures both sides by value, so the shared index copies live as long as Mark
    // does. The graphics pointers are copied as bare pointers and keep nothing alive.
    pass.Mark = [here, there](int64_t entry) {
        return EntryMark::WithComparison(0, CompareEntry(here, there, entry));
    };
    return pass;
}

// Runs to the larger of the two counts, not to the size of the marks: with 5 entries here, 3 there
// and 4 marks, entry 4 counts as NotCompared. Marks beyond both counts are ignored.
ComparisonCounts CountComparison(const EntryMarks& marks, int64_t here, int64_t there)
{
    ComparisonCounts counts;
    counts.Here = here;
    counts.There = there;
    const int64_t entries = std::max(here, there);
    for (int64_t i = 0; i < entries; ++i) {
        const Comparison c = i < static_cast<int64_t>(marks.size())
            ? EntryMark::ComparisonOf(marks[static_cast<size_t>(i)])
            : Comparison::NotCompared;
        switch (c) {
        case Comparison::Same:
            ++counts.Same;
            break;
        case Comparison::PixelsDiffer:
            ++counts.PixelsDiffer;
            break;
        case Comparison::OffsetsDiffer:
            ++counts.OffsetsDiffer;
            break;
        case Comparison::OnlyHere:
            ++counts.OnlyHere;
            break;
        case Comparison::OnlyThere:
            ++counts.OnlyThere;
            break;
        case Comparison::Undecodable:
            ++counts.Undecodable;
            break;
        case Comparison::NotCompared:
            ++counts.NotCompared;
            break;
        }
    }
    return counts;
}

std::string ComparisonSummaryText(const ComparisonCounts& counts)
{
    using gamedata::GroupDigits;
    std::string text = GroupDigits(counts.Here) + (counts.Here == 1 ? " entry" : " entries")
        + " here, " + GroupDigits(counts.There) + " there: " + GroupDigits(counts.Same)
        + " the same, " + GroupDigits(counts.Differ())
        + (counts.Differ() == 1 ? " differs" : " differ");
    // These are already part of Differ(), hence the brackets: 200 in pixels and 84 in offsets read
    // "284 differ (84 in offsets only)".
    if (counts.OffsetsDiffer > 0)
        text += " (" + GroupDigits(counts.OffsetsDiffer) + " in offsets only)";
    if (counts.OnlyHere > 0)
        text += ", " + GroupDigits(counts.OnlyHere) + " only here";
    if (counts.OnlyThere > 0)
        text += ", " + GroupDigits(counts.OnlyThere) + " only there";
    if (counts.Undecodable > 0)
        text += ", " + GroupDigits(counts.Undecodable) + " could not be decoded";
    if (counts.NotCompared > 0)
        text += ", " + GroupDigits(counts.NotCompared) + " not compared yet";
    return text;
}

} // namespace render
