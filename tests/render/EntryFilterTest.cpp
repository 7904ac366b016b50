/*
 * Parses filter texts and checks which entries they let through, first on ten hand-made entries
 * and then on the full demo set. Fixture writes the entries, reads them back as an index and
 * graphics, and runs the colour pass over them; Match then hands the parsed text, the index, the
 * marks and the size of the graphics to MatchingEntries. The tests share the entry numbers of that
 * fixture, so inserting an entry shifts the expected lists. Two short tests cover the text helpers
 * WithExactSize and EntryRangesText.
 */
#include <DemoSet.h>
#include <EntryFilter.h>
#include <EntryPass.h>
#include <EntryRanges.h>
#include <GraphicsSource.h>
#include <SpriteWriter.h>
#include <functional>
#include <gtest/gtest.h>

using namespace render;
using gamedata::TIndexEntry;
using spritewriter::Picture;

namespace {

// The fixture's entries:
//   0: plain 3 x 2, Xoff -1, Yoff -1
//   1: plain 2 x 1 of 249 (Color 1) and 208 (Color 2)
//   2: palette, 236 colours from index 10
//   3: run-length 3 x 2 of 249, 208 and 202
//   4: run-length 64 x 32, Xoff -32, Yoff -16
//   5: plain 64 x 32 of index 5
//   6: Flags 2: draws nothing
//   7: run-length 20 x 20 starting past the end of the graphics file
//   8: plain 100 x 40 of 243 (Color 1), Xoff 12, Yoff -40
//   9: Flags 0: draws nothing
struct Fixture {
    spritewriter::SpriteFileWriter Files;
    gamedata::SpriteIndex Index;
    // Starts out empty and is replaced in the constructor, once all the data has been written.
    gamedata::MemoryGraphics Graphics { {} };
    EntryMarks Marks;

    Fixture()
    {
        // The order of these calls gives the entry numbers listed above. The start address is
        // passed as 0 here, whereas AddRecord below stores a record with the start it is given.
        Files.Add({ 0, 3, 2, -1, -1, gamedata::kFlagsPlain },
            spritewriter::EncodePlain(Picture(3, 2, 9)));
        Picture remap(2, 1);
        remap.At(0, 0) = 249;
        remap.At(1, 0) = 208;
        Files.Add({ 0, 2, 1, 0, 0, gamedata::kFlagsPlainAlt }, spritewriter::EncodePlain(remap));
        Files.Add(
            { 0, 236, 0, 10, 0, gamedata::kFlagsPalette }, spritewriter::EncodePaletteData(236, 1));
        Files.Add({ 0, 3, 2, 0, 0, gamedata::kFlagsRunLength },
            { 4, 0, 9, 0, 0x83, 0, 249, 0, 208, 0x81, 1, 202 });
        Files.Add({ 0, 64, 32, -32, -16, gamedata::kFlagsRunLengthAlt },
            *spritewriter::EncodeRunLength(Picture(64, 32, 7)));
        Files.Add({ 0, 64, 32, 0, 0, gamedata::kFlagsPlain },
            spritewriter::EncodePlain(Picture(64, 32, 5)));
        // Has image data full of a Color 1 byte although its Flags draw nothing. The filter
        // "color1" must still leave entry 6 out.
        Files.Add({ 0, 2, 2, 0, 0, 2 }, spritewriter::EncodePlain(Picture(2, 2, 243)));
        Files.AddRecord({ 0x7FFFFF00, 20, 20, 0, 0, gamedata::kFlagsRunLength });
        Files.Add({ 0, 100, 40, 12, -40, gamedata::kFlagsPlain },
            spritewriter::EncodePlain(Picture(100, 40, 243)));
        Files.AddRecord({ 0, 0, 0, 0, 0, 0 });
        // Index and graphics are taken from the finished files, so each entry has to be added
        // before this line.
        Index = gamedata::SpriteIndex(Files.Index());
        Graphics = gamedata::MemoryGraphics(Files.Graphics());
        // The pass reads Index and Graphics, so it comes after both are filled. The marks get one
        // byte per entry, and as stop stays false the walk reaches the last one.
        const EntryPass pass = ColorPass(Index, &Graphics);
        Marks.resize(static_cast<size_t>(pass.Count));
        const std::atomic<bool> stop { false };
        WalkEntries(pass, 0, Marks, stop);
    }

    std::vector<int32_t> Match(const std::string& text) const
    {
        // The size of the graphics is passed along because "past-end" is decided by comparing an
        // image's start address with it.
        return MatchingEntries(ParseEntryFilter(text), Index, Marks, Files.Graphics().size());
    }
};

struct FilterRow {
    const char* text;
    std::vector<int32_t> entries;
};

TEST(EntryFilter, ShowsTheEntriesEveryTermHolds)
{
    const Fixture f;
    const std::vector<int32_t> all { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    // Terms are joined by "and". Ranges include both ends and may be written backwards, so "5-3"
    // is entries 3 to 5, and they may run past the last entry. Size and offset terms hold for
    // images alone: even a bound that any number meets, such as "w>-9223372036854775808", leaves
    // out the palette 2 and the entries 6 and 9, which draw nothing.
    const std::vector<FilterRow> rows {
        { "", all },
        { "   ", all },
        { "plain", { 0, 1, 5, 8 } },
        { "RLE", { 3, 4, 7 } },
        { "run-length", { 3, 4, 7 } },
        { "palette", { 2 } },
        { "none", { 6, 9 } },
        { "!none", { 0, 1, 2, 3, 4, 5, 7, 8 } },
        { "64x32", { 4, 5 } },
        { "64x32 plain", { 5 } },
        { "236x0", {} }, // a palette's Width counts colours: not a size
        { "w>63", { 4, 5, 8 } }, // and never 236 of the palette
        { "w>=64 h<32", {} },
        { "w=3 h=2", { 0, 3 } },
        { "width<3", { 1 } },
        { "height<=1", { 1 } },
        { "xoff<0", { 0, 4 } },
        { "yoff>=-16 yoff<=-1", { 0, 4 } },
        { "xoff=12", { 8 } },
        { "3-5", { 3, 4, 5 } },
        { "5-3", { 3, 4, 5 } },
        { "8", { 8 } },
        { "0007", { 7 } },
        { "4-4000000 !rle", { 5, 6, 8, 9 } },
        { "past-end", { 7 } },
        { "!past-end rle", { 3, 4 } },
        { "color1", { 1, 3, 8 } },
        { "color2", { 1, 3 } },
        { "color1 !color2", { 8 } },
        { "!color1 plain", { 0, 5 } },
        { "color1 color2 rle", { 3 } },
        // Absurd bounds are bounds like any other.
        { "w<99999999999999999999999", { 0, 1, 3, 4, 5, 7, 8 } },
        { "w>99999999999999999999999", {} },
        { "xoff>-99999999999999999999", { 0, 1, 3, 4, 5, 7, 8 } },
        { "99999999999999999999", {} },
        { "w>-9223372036854775808", { 0, 1, 3, 4, 5, 7, 8 } },
        { "w<-9223372036854775808", {} },
    };
    for (const FilterRow& row : rows) {
        const EntryFilter filter = ParseEntryFilter(row.text);
        // A misread term would land in Unknown and no longer restrict the result, so this is
        // checked apart from the entries.
        EXPECT_TRUE(filter.Unknown.empty())
            << "\"" << row.text << "\": " << UnknownTermsText(filter);
        EXPECT_EQ(f.Match(row.text), row.entries) << "\"" << row.text << "\"";
    }
}

TEST(EntryFilter, SaysWhatItDoesNotUnderstand)
{
    const Fixture f;
    // Unknown terms come back as typed, in their order and letter case: "W=1O", with the letter O,
    // keeps its capital W. In "rle w>>3 64x" the first word is understood and is not listed.
    const std::vector<std::pair<const char*, std::vector<std::string>>> rows {
        { "plane", { "plane" } },
        { "rle w>>3 64x", { "w>>3", "64x" } },
        { "w>", { "w>" } },
        { "x>3", { "x>3" } },
        { "-5", { "-5" } },
        { "1000-", { "1000-" } },
        { "!", { "!" } },
        { "colour1", { "colour1" } },
        { "64x32x2 W=1O", { "64x32x2", "W=1O" } },
    };
    for (const auto& [text, unknown] : rows) {
        const EntryFilter filter = ParseEntryFilter(text);
        EXPECT_EQ(filter.Unknown, unknown) << "\"" << text << "\"";
        // A filter made of unknown terms alone does not count as empty.
        EXPECT_FALSE(filter.Empty());
    }
    EXPECT_EQ(
        UnknownTermsText(ParseEntryFilter("rle w>>3 64x")), "Not understood: \"w>>3\", \"64x\"");
    EXPECT_EQ(UnknownTermsText(ParseEntryFilter("rle")), "");
    // The words it understands still hold.
    EXPECT_EQ(f.Match("rle plane"), (std::vector<int32_t> { 3, 4, 7 }));
}

TEST(EntryFilter, ColourTermsWaitForThePass)
{
    Fixture f;
    // A negated colour term needs the pass as much as a plain one.
    EXPECT_TRUE(ParseEntryFilter("plain !color2").NeedsColors());
    EXPECT_FALSE(ParseEntryFilter("plain 64x32 past-end").NeedsColors());
    // The pass reached entries 0 to 3 only.
    for (size_t entry = 4; entry < f.Marks.size(); ++entry)
        f.Marks[entry] = 0;
    // Entry 8 uses Color 1 too, but its cleared mark says that the pass has not been there yet.
    EXPECT_EQ(f.Match("color1"), (std::vector<int32_t> { 1, 3 }));
    // Entries not reached fail the negation as well: 5 does not use Color 1, yet it is missing
    // until the pass has marked it. Of the four that were reached, 0 and 2 remain.
    EXPECT_EQ(f.Match("!color1"), (std::vector<int32_t> { 0, 2 }));
    EXPECT_EQ(f.Match("plain"), (std::vector<int32_t> { 0, 1, 5, 8 }));
    // Asked of a part of the index.
    EXPECT_EQ(MatchingEntries(ParseEntryFilter("plain"), f.Index, f.Marks, std::nullopt, 1, 6),
        (std::vector<int32_t> { 1, 5 }));
    // With the graphics file's size unknown no image is past its end.
    EXPECT_EQ(MatchingEntries(ParseEntryFilter("past-end"), f.Index, f.Marks, std::nullopt),
        std::vector<int32_t> {});
}

// On the demo installation's full set, each text against a test of the records written here
// on their own.
TEST(EntryFilter, MatchesTheFullDemoSet)
{
    const spritewriter::SpriteFileWriter files = demoset::BuildFullSet();
    const gamedata::SpriteIndex index(files.Index());
    const uint64_t graphicsBytes = files.Graphics().size();
    const auto kind = [](const TIndexEntry& r) { return gamedata::KindOfEntry(r.Flags); };
    const auto isImage = [&](const TIndexEntry& r) {
        return kind(r) == gamedata::EntryKind::Plain || kind(r) == gamedata::EntryKind::RunLength;
    };
    using Want = std::function<bool(int64_t, const TIndexEntry&)>;
    // The expected results test Flags as bare numbers where they can, so a wrong kind in the
    // filter does not go wrong here in the same way.
    const std::vector<std::pair<const char*, Want>> rows {
        { "plain", [&](int64_t, const TIndexEntry& r) { return r.Flags == 1 || r.Flags == 17; } },
        { "rle", [&](int64_t, const TIndexEntry& r) { return r.Flags == 5 || r.Flags == 21; } },
        { "palette", [&](int64_t, const TIndexEntry& r) { return r.Flags == 8; } },
        { "none", [&](int64_t, const TIndexEntry& r) { return !isImage(r) && r.Flags != 8; } },
        { "rle w>100",
            [&](int64_t, const TIndexEntry& r) {
                return (r.Flags == 5 || r.Flags == 21) && r.Width > 100;
            } },
        { "32x32",
            [&](int64_t, const TIndexEntry& r) {
                return isImage(r) && r.Width == 32 && r.Height == 32;
            } },
        { "1000-2000 plain",
            [&](int64_t n, const TIndexEntry& r) {
                return n >= 1000 && n <= 2000 && (r.Flags == 1 || r.Flags == 17);
            } },
        { "xoff<-20 yoff>=-10",
            [&](int64_t, const TIndexEntry& r) {
                return isImage(r) && r.Xoff < -20 && r.Yoff >= -10;
            } },
        { "past-end",
            [&](int64_t, const TIndexEntry& r) {
                return isImage(r) && r.StartAddress >= graphicsBytes;
            } },
    };
    const int64_t count = static_cast<int64_t>(files.EntryCount());
    ASSERT_EQ(count, static_cast<int64_t>(demoset::kFullSetEntryCount));
    for (const auto& [text, want] : rows) {
        std::vector<int32_t> expected;
        TIndexEntry record;
        for (int64_t n = 0; n < count; ++n) {
            // ReadRecord takes a byte offset, hence the entry number times the record size. The
            // one record is filled anew for each entry.
            index.ReadRecord(n * gamedata::kIndexRecordSize, record);
            if (want(n, record))
                expected.push_back(static_cast<int32_t>(n));
        }
        // No text in this table has a colour term, so empty marks are enough.
        const std::vector<int32_t> got
            = MatchingEntries(ParseEntryFilter(text), index, {}, graphicsBytes);
        EXPECT_EQ(got, expected) << "\"" << text << "\": " << got.size() << " shown, "
                                 << expected.size() << " expected";
    }
}

TEST(EntryFilter, TheSameSizeReplacesAnExactSizeAndKeepsTheRest)
{
    EXPECT_EQ(WithExactSize("", 64, 32), "64x32");
    // The old size goes, the new one is added at the end and the double space shrinks to one. A
    // negated size, as in the next line, is not an exact size and stays, as does a word the filter
    // does not know.
    EXPECT_EQ(WithExactSize("rle  12x3 w>5", 64, 32), "rle w>5 64x32");
    EXPECT_EQ(WithExactSize("!12x3 junk", 1, 2), "!12x3 junk 1x2");
}

TEST(EntryRanges, RunsOfNumbersAsRanges)
{
    // The numbers may come unsorted and more than once: 5, 5, 6, 6, 8 gives "5-6, 8". Two
    // neighbours already make a range, and no entries give an empty text.
    const std::vector<std::pair<std::vector<int64_t>, const char*>> rows {
        { {}, "" },
        { { 123 }, "123" },
        { { 1200, 1201 }, "1200-1201" },
        { { 1240, 1200, 1231, 1201, 1202 }, "1200-1202, 1231, 1240" },
        { { 5, 5, 6, 6, 8 }, "5-6, 8" },
        { { 0, 2, 4 }, "0, 2, 4" },
        { { 69914, 69915, 69916 }, "69914-69916" },
    };
    for (const auto& [entries, text] : rows)
        EXPECT_EQ(EntryRangesText(entries), text);
}

} // namespace
