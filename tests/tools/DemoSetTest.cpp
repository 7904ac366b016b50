/*
 * Builds the demo sets in memory and decodes them with a small reader of its own, so that a
 * mistake in the encoder is not hidden by a matching one in the viewer. Index records are first
 * turned into entries, each entry is then checked against the graphics bytes by its kind, and the
 * decoded pixels serve to show that the set covers the cases the viewer must handle. The last test
 * sends single pictures through the encoder and the same reader.
 */
#include <DemoSet.h>
#include <IndexEntry.h>
#include <ViewSurface.h>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <span>

using gamedata::TIndexEntry;
using spritewriter::Picture;
using spritewriter::SpriteFileWriter;

namespace {

std::vector<TIndexEntry> Entries(const SpriteFileWriter& set)
{
    std::vector<TIndexEntry> entries(set.EntryCount());
    // Records have a fixed size and no separators, so entry i starts at i times that size.
    for (size_t i = 0; i < entries.size(); ++i)
        gamedata::ReadIndexRecord(
            std::span(set.Index())
                .subspan(gamedata::kIndexRecordSize * i, gamedata::kIndexRecordSize),
            entries[i]);
    return entries;
}

// Low byte first: 0x2C followed by 0x01 gives 0x012C, which is 300. The caller makes sure that
// both bytes exist.
uint16_t U16(std::span<const uint8_t> bytes, uint64_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Walks a run-length entry as the viewer reads it and says what is wrong with it, or
// nothing: the row table, every run header and every pixel must lie inside the graphics
// bytes, and every run inside the entry's width. The decoded pixels go to `pixels` (Width
// by Height, 0 where no run paints) when it is given.
std::string CheckRunLength(std::span<const uint8_t> graphics, const TIndexEntry& entry,
    std::vector<uint8_t>* pixels = nullptr)
{
    // Widened to 64 bits so that the sums below cannot wrap round and pass a bounds check by
    // accident.
    const uint64_t start = entry.StartAddress;
    if (start + 2 > graphics.size())
        return "the row table starts past the end";
    // The table has one two-byte offset per row, counted from the entry's start, and the first
    // row's data follows it directly. The first offset is therefore also the table's size: an
    // offset of 4 means two rows.
    const int rows = U16(graphics, start) / 2;
    if (rows != entry.Height)
        return "the row table holds " + std::to_string(rows) + " rows, not Height";
    if (pixels)
        pixels->assign(static_cast<size_t>(entry.Width) * entry.Height, 0);
    for (int r = 0; r < rows; ++r) {
        uint64_t at = start + U16(graphics, start + 2 * r);
        // A row ends only at a header with the top bit set, so even a row that paints nothing
        // needs one header.
        for (bool last = false; !last;) {
            if (at + 2 > graphics.size())
                return "row " + std::to_string(r) + " runs past the end";
            // The bytes 0x81, 0, 202 are one run: one pixel, the last of its row, at column 0,
            // with color 202.
            const int count = graphics[at] & 0x7F, column = graphics[at + 1];
            last = (graphics[at] & 0x80) != 0;
            at += 2;
            // Checked before the copy, which would otherwise write into the next row or past the
            // end of the buffer.
            if (column + count > entry.Width || at + count > graphics.size())
                return "row " + std::to_string(r) + " has a run outside the picture";
            for (int i = 0; i < count && pixels; ++i)
                (*pixels)[static_cast<size_t>(r) * entry.Width + column + i] = graphics[at + i];
            at += count;
        }
    }
    return {};
}

std::string CheckEntry(std::span<const uint8_t> graphics, const TIndexEntry& entry)
{
    const uint64_t start = entry.StartAddress;
    switch (entry.Flags) {
    case 1:
    case 17:
        // The width is widened before multiplying: 65535 x 65535 is 4,294,836,225, more than an
        // int can hold.
        return start + uint64_t { entry.Width } * entry.Height <= graphics.size()
            ? std::string()
            : "the plain image runs past the end";
    case 5:
    case 21:
        return CheckRunLength(graphics, entry);
    case 8:
        // A palette's Width counts colors of three bytes each, so 10 colors take 30 bytes.
        return start + 3ull * entry.Width <= graphics.size() ? std::string()
                                                             : "the palette runs past the end";
    // Entries of other kinds pass without a look at their data.
    default:
        return {};
    }
}

void ExpectEveryEntryInBounds(const SpriteFileWriter& set)
{
    const std::vector<TIndexEntry> entries = Entries(set);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string fault = CheckEntry(set.Graphics(), entries[i]);
        // Stops at the first bad entry, as one misplaced entry tends to shift those after it. The
        // assertion leaves only this function: the calling test goes on, already marked as failed.
        ASSERT_EQ(fault, "") << "entry " << i;
    }
}

TEST(DemoSet, EveryEntryLiesInsideTheGraphicsAndTheTourShowsEveryKind)
{
    const SpriteFileWriter set = demoset::BuildDemoSet();
    ExpectEveryEntryInBounds(set);

    const std::vector<TIndexEntry> entries = Entries(set);
    ASSERT_GE(entries.size(), 200u);
    EXPECT_EQ(entries[0].Flags, gamedata::kFlagsRunLength) << "the window opens on entry 0";

    bool wide = false, tall = false, negative = false, positive = false, color1 = false,
         color2 = false;
    std::set<uint16_t> flags;
    for (const TIndexEntry& e : entries) {
        flags.insert(e.Flags);
        // Made anew for each entry, so that no pixels of the one before are counted again.
        std::vector<uint8_t> pixels;
        if (e.Flags == gamedata::kFlagsPlain || e.Flags == gamedata::kFlagsPlainAlt) {
            const auto begin = set.Graphics().begin() + e.StartAddress;
            pixels.assign(begin, begin + e.Width * e.Height);
        } else if (e.Flags == gamedata::kFlagsRunLength
            || e.Flags == gamedata::kFlagsRunLengthAlt) {
            // The entry was checked above, so only the pixels are wanted here and the answer is
            // dropped.
            CheckRunLength(set.Graphics(), e, &pixels);
        } else {
            // Entries that are not pictures count for the list of flags only; their size and
            // offsets say nothing about the view.
            continue;
        }
        wide |= e.Width > render::kViewSize;
        tall |= e.Height > render::kViewSize;
        // Both offsets must have the same sign in one entry, while the negative and the positive
        // case may come from different entries.
        negative |= e.Xoff < 0 && e.Yoff < 0;
        positive |= e.Xoff > 0 && e.Yoff > 0;
        for (uint8_t p : pixels) {
            color1 |= p >= 243 && p <= 254;
            color2 |= p >= 202 && p <= 213;
        }
    }
    EXPECT_TRUE(wide && tall) << "pictures wider and taller than the view";
    EXPECT_TRUE(negative && positive) << "offsets on both sides of the hot spot";
    EXPECT_TRUE(color1 && color2) << "pixels in both remap ranges";
    for (uint16_t f : { 0, 1, 2, 5, 8, 16, 17, 21 })
        EXPECT_TRUE(flags.count(f)) << "no entry with Flags " << f;
}

TEST(DemoSet, IsTheSameOnEveryRun)
{
    const SpriteFileWriter first = demoset::BuildDemoSet();
    const SpriteFileWriter second = demoset::BuildDemoSet();
    // The two builds are compared byte for byte, so random or uninitialized data in either would
    // show.
    EXPECT_TRUE(first.Index() == second.Index());
    EXPECT_TRUE(first.Graphics() == second.Graphics());
}

TEST(DemoSet, FullSetHasTheGamesSizeAndEveryEntryDecodesInBounds)
{
    const SpriteFileWriter set = demoset::BuildFullSet();
    EXPECT_EQ(set.EntryCount(), 69917u);
    EXPECT_EQ(set.Index().size(), 69917u * gamedata::kIndexRecordSize);
    EXPECT_GT(set.Graphics().size(), 38'000'000u);
    EXPECT_LT(set.Graphics().size(), 42'000'000u);
    ExpectEveryEntryInBounds(set);

    size_t runLength = 0, plain = 0, large = 0, palettes = 0;
    for (const TIndexEntry& e : Entries(set)) {
        runLength
            += e.Flags == gamedata::kFlagsRunLength || e.Flags == gamedata::kFlagsRunLengthAlt;
        plain += e.Flags == gamedata::kFlagsPlain || e.Flags == gamedata::kFlagsPlainAlt;
        // Palettes are left out because their Width is a number of colors, not of pixels.
        large += e.Width > 200 && e.Flags != gamedata::kFlagsPalette;
        palettes += e.Flags == gamedata::kFlagsPalette;
    }
    EXPECT_GT(runLength, set.EntryCount() / 2) << "mostly run-length sprites";
    EXPECT_GT(plain, 0u);
    EXPECT_GT(large, 0u);
    EXPECT_GT(palettes, 0u);
}

// A stretch of opaque pixels longer than one run is cut so that no run starts past column
// 255, which one byte cannot name; a stretch that cannot be cut so is refused.
TEST(DemoSet, LongStretchesAreCutIntoRunsThatStartWithinAByte)
{
    // A run holds at most 127 pixels and starts at column 255 at the latest, so opaque pixels can
    // reach up to 255 + 127 = 382, not included. From column 10 to 380, full runs would start at
    // 10, 137 and 264, which is too far: an earlier run has to be shorter so that the last one
    // starts between 253 and 255.
    const struct {
        const char* name;
        int width, from, to; // opaque columns [from, to)
        bool storable;
    } cases[] = {
        { "one short run", 40, 3, 30, true },
        { "full 380-wide row", 380, 0, 380, true },
        { "stretch from column 10 to the edge", 380, 10, 380, true },
        { "stretch ending at column 381", 400, 255, 382, true },
        { "stretch past column 381", 400, 200, 383, false },
        { "stretch starting at column 256", 300, 256, 260, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only row 1 is painted, so row 0 also tests how a row without opaque pixels is stored.
        Picture picture(c.width, 2);
        // The values go from 1 to 250 and are never 0, which would read back as a gap in the
        // stretch.
        for (int x = c.from; x < c.to; ++x)
            picture.At(x, 1) = static_cast<uint8_t>(1 + x % 250);
        const std::optional<std::vector<uint8_t>> data = spritewriter::EncodeRunLength(picture);
        ASSERT_EQ(data.has_value(), c.storable);
        if (!data)
            continue;
        TIndexEntry entry;
        entry.Width = static_cast<uint16_t>(c.width);
        entry.Height = 2;
        entry.Flags = gamedata::kFlagsRunLength;
        std::vector<uint8_t> pixels;
        ASSERT_EQ(CheckRunLength(*data, entry, &pixels), "");
        // Comparing whole pictures also catches runs that are in bounds but overlap, leave a gap
        // or land in the wrong column.
        EXPECT_TRUE(pixels == picture.Pixels);
    }
}

} // namespace
