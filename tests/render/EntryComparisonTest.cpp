/*
 * Builds two small installations whose index entries pair up by number, compares them entry by
 * entry and checks the marks, counts, summary text and filter words that follow. FixtureRows lists
 * what both sides hold and the expected mark; FixturePair lays the rows out as two Installation
 * objects with the data at different addresses, and CompareEntry reads those through
 * ComparedFiles. The marks go on into CountComparison and ComparisonSummaryText, so a new row
 * changes the totals written out in the summary test. The last test makes the same comparison on a
 * generated demo set and its altered copy.
 */
#include <DemoSet.h>
#include <EntryComparison.h>
#include <EntryFilter.h>
#include <GraphicsSource.h>
#include <IndexEntry.h>
#include <SpriteIndex.h>
#include <SpriteWriter.h>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace render;
using gamedata::MemoryGraphics;
using gamedata::TIndexEntry;
using spritewriter::Picture;

namespace render::EntryMark {
// Marks by name in a failure's message.
void PrintTo(Comparison c, std::ostream* out)
{
    // GoogleTest finds PrintTo through the namespace of the value's type, so the overload has to
    // stand in this one. A name's position is its enumerator's value: the order must follow the
    // enum, as must the array of counters in SummaryCountsEveryMark.
    static const char* const kNames[] = { "NotCompared", "Same", "PixelsDiffer", "OffsetsDiffer",
        "OnlyHere", "OnlyThere", "Undecodable" };
    // A value outside the enum, even a negative one, becomes an index past the array and prints as
    // "?" instead of reading beyond it.
    const auto i = static_cast<size_t>(c);
    *out << (i < std::size(kNames) ? kNames[i] : "?");
}
} // namespace render::EntryMark

namespace {

// One entry of a fixture installation: its record (StartAddress is set where its data
// lands) and its data.
struct Item {
    TIndexEntry Record;
    // Empty for a record with nothing to lay out. Its start address then stays as given, which is
    // how an entry past the end of the file is made.
    std::vector<uint8_t> Data;
};

// An installation made of `items`, whose data is laid into the graphics file after
// `padding` bytes of filler and, when `reversed`, from the last entry to the first: the same
// entries at other start addresses.
class Installation {
public:
    // The data may be laid down in either order, but the records keep the order of the items, so
    // an entry number means the same item in both layouts.
    Installation(const std::vector<Item>& items, size_t padding, bool reversed)
    {
        std::vector<uint8_t> graphics(padding, 0xEE);
        std::vector<TIndexEntry> records(items.size());
        for (size_t n = 0; n < items.size(); ++n) {
            // Of three items, a reversed layout places the data of 2, then 1, then 0, while each
            // record still goes to its own slot i.
            const size_t i = reversed ? items.size() - 1 - n : n;
            records[i] = items[i].Record;
            if (items[i].Data.empty())
                continue; // a record whose start is given as it stands
            // Read before the insert: the size so far is the offset at which this item's first
            // byte lands. With 1000 bytes of filler the first item laid down starts at 1000.
            records[i].StartAddress = static_cast<uint32_t>(graphics.size());
            graphics.insert(graphics.end(), items[i].Data.begin(), items[i].Data.end());
        }
        std::vector<uint8_t> index;
        for (const TIndexEntry& record : records) {
            const gamedata::IndexRecordBytes bytes = gamedata::EncodeIndexRecord(record);
            index.insert(index.end(), bytes.begin(), bytes.end());
        }
        // The graphics live on the heap and belong to this object, while m_files holds a plain
        // pointer to them. The vector is moved from here, so all data has to be appended before
        // this point.
        m_graphics = std::make_unique<MemoryGraphics>(std::move(graphics));
        m_files.Index = std::make_shared<gamedata::SpriteIndex>(std::move(index));
        m_files.Graphics = m_graphics.get();
    }
    // The result borrows the graphics, so it must not be used, nor a copy of it, once the
    // Installation is gone.
    const ComparedFiles& Files() const { return m_files; }

private:
    std::unique_ptr<MemoryGraphics> m_graphics;
    ComparedFiles m_files;
};

// The start address is left at 0 for Installation to fill in. For a palette the same fields are
// read differently: Record(8, 236, 0, 10) is 236 colours from index 10.
TIndexEntry Record(uint16_t flags, int width, int height, int xoff = 0, int yoff = 0)
{
    // Braces refuse an implicit narrowing from int, hence the casts. 65535 still fits the unsigned
    // sizes; the offsets are signed 16-bit values.
    return { 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height),
        static_cast<int16_t>(xoff), static_cast<int16_t>(yoff), flags };
}

// A picture with transparent holes, black (0 is not transparent in runs) and both remap
// ranges.
Picture TestPicture(int width, int height, int seed)
{
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixels left out here stay at 0, the transparent holes; the painted ones get 1 to
            // 254. With seed 4, (0, 1) gives 5 % 5 = 0 and is a hole, while (2, 3) gives 9 % 5 = 4
            // and is painted with 1 + 57 = 58.
            if ((x + y + seed) % 5 != 0)
                picture.At(x, y) = static_cast<uint8_t>(1 + (x * 7 + y * 13 + seed) % 254);
        }
    }
    return picture;
}

Item PlainItem(const Picture& picture, int xoff, int yoff)
{
    return { Record(gamedata::kFlagsPlain, picture.Width, picture.Height, xoff, yoff),
        spritewriter::EncodePlain(picture) };
}

Item RunLengthItem(const Picture& picture, int xoff, int yoff, uint16_t flags = 5)
{
    // The encoder's result is dereferenced at once, so the picture must be one it can encode.
    // Flags 5 and 21 both stand for run-length data, and a row below uses that to show that the
    // choice between them is no difference.
    return { Record(flags, picture.Width, picture.Height, xoff, yoff),
        *spritewriter::EncodeRunLength(picture) };
}

TIndexEntry PastTheEnd(TIndexEntry record)
{
    // This is 16,777,215, far beyond the fixture's graphics data in either layout. It holds only
    // for an item without data, since Installation overwrites the start of the others.
    record.StartAddress = 0x00FFFFFF;
    return record;
}

// A run-length row whose last run never comes: runs of one pixel, all without bit 7, to
// the end of the data.
std::vector<uint8_t> EndlessRuns()
{
    // Two bytes and 4,000 runs of three bytes make 12,002 bytes, so a decoder has to stop at the
    // end of the data by itself. The middle byte stays below 200, the width of the entry that uses
    // this.
    std::vector<uint8_t> data { 2, 0 };
    for (int i = 0; i < 4000; ++i)
        data.insert(data.end(), { 1, static_cast<uint8_t>(i % 200), 9 });
    return data;
}

// The entries of the fixture pair and the mark each must get, in entry order.
struct Row {
    const char* Name;
    Item Here;
    Item There;
    // Checked in both directions, here against there and there against here, so a mark that
    // depends on the side, such as OnlyHere, cannot stand in a row.
    Comparison Expected;
};

std::vector<Row> FixtureRows()
{
    const Picture a = TestPicture(23, 17, 1);
    const Picture b = TestPicture(40, 9, 2);
    Picture changed = b;
    // The pixel must change whatever TestPicture puts there. Here it was 1 + (21 + 52 + 2) % 254 =
    // 76 and becomes 77; had it been 77 already, it would become 78.
    changed.At(3, 4) = changed.At(3, 4) == 77 ? 78 : 77;
    // Columns 23 and 24 are never written and stay transparent. The two pictures differ in Width
    // but paint the same pixels, so the expected mark is Same.
    Picture transparentMoreWide = Picture(25, 17);
    for (int y = 0; y < a.Height; ++y)
        for (int x = 0; x < a.Width; ++x)
            transparentMoreWide.At(x, y) = a.At(x, y);
    const std::vector<uint8_t> palette = spritewriter::EncodePaletteData(236, 3);
    const std::vector<uint8_t> otherPalette = spritewriter::EncodePaletteData(236, 9);
    // The claimed size is 65535 x 65535 = 4,294,836,225 pixels, more than a signed 32-bit int
    // holds, with three bytes of data behind it. The entry has to be given up as Undecodable even
    // though the other side decodes.
    const Item hostilePlain { Record(gamedata::kFlagsPlain, 65535, 65535), { 1, 2, 3 } };
    // Used on both sides of its row: two entries that are alike byte for byte still get
    // Undecodable, not Same, when neither can be decoded.
    const Item hostileRows { Record(gamedata::kFlagsRunLength, 65535, 65535), { 0xFF, 0xFF } };
    const Item endless { Record(gamedata::kFlagsRunLength, 200, 1), EndlessRuns() };
    // A row's position is its entry number. The expected marks show several rules: a change
    // between plain and runs counts as OffsetsDiffer even when pixels and offsets agree; palettes
    // are told apart by count and first index, so two encoded with different arguments are the
    // Same; entries that draw nothing are the Same whatever their Flags, size and offsets. There
    // are 7 Same, 4 PixelsDiffer, 5 OffsetsDiffer and 3 Undecodable rows.
    return {
        { "run-length, elsewhere in the file", RunLengthItem(a, -11, -8), RunLengthItem(a, -11, -8),
            Comparison::Same },
        { "plain, elsewhere in the file", PlainItem(b, 3, 4), PlainItem(b, 3, 4),
            Comparison::Same },
        { "the other flags of the same kind", RunLengthItem(a, 0, 0, 5), RunLengthItem(a, 0, 0, 21),
            Comparison::Same },
        { "one pixel changed", RunLengthItem(b, 0, 0), RunLengthItem(changed, 0, 0),
            Comparison::PixelsDiffer },
        { "a transparent column more is no pixel more", PlainItem(a, 0, 0),
            PlainItem(transparentMoreWide, 0, 0), Comparison::Same },
        { "a plain 0 paints nothing", { Record(gamedata::kFlagsPlain, 2, 1), { 0, 5 } },
            { Record(gamedata::kFlagsRunLength, 2, 1), { 2, 0, 0x81, 1, 5 } },
            Comparison::OffsetsDiffer },
        { "a run's 0 paints black", { Record(gamedata::kFlagsPlain, 2, 1), { 0, 5 } },
            { Record(gamedata::kFlagsRunLength, 2, 1), { 2, 0, 0x82, 0, 0, 5 } },
            Comparison::PixelsDiffer },
        { "Xoff moved", PlainItem(a, -5, -5), PlainItem(a, -6, -5), Comparison::OffsetsDiffer },
        { "Yoff moved", RunLengthItem(b, 0, 2), RunLengthItem(b, 0, -2),
            Comparison::OffsetsDiffer },
        { "plain here, runs there", PlainItem(a, 1, 1), RunLengthItem(a, 1, 1),
            Comparison::OffsetsDiffer },
        { "palettes of the same colours' count", { Record(8, 236, 0, 10), palette },
            { Record(8, 236, 0, 10), otherPalette }, Comparison::Same },
        { "a palette of another count", { Record(8, 236, 0, 10), palette },
            { Record(8, 200, 0, 10), palette }, Comparison::PixelsDiffer },
        { "a palette starting elsewhere", { Record(8, 236, 0, 10), palette },
            { Record(8, 236, 0, 20), palette }, Comparison::OffsetsDiffer },
        { "entries that draw nothing", { Record(0, 5, 5, 1, 1), {} }, { Record(2, 9, 9), {} },
            Comparison::Same },
        { "an image here, nothing there", PlainItem(a, 0, 0), { Record(0, a.Width, a.Height), {} },
            Comparison::PixelsDiffer },
        { "65535 x 65535", hostilePlain, PlainItem(a, 0, 0), Comparison::Undecodable },
        { "a row table naming 32,767 rows of nothing", hostileRows, hostileRows,
            Comparison::Undecodable },
        { "a row whose last run never comes", endless, endless, Comparison::Same },
        { "data past the end there", RunLengthItem(a, 0, 0),
            { PastTheEnd(Record(gamedata::kFlagsRunLength, a.Width, a.Height)), {} },
            Comparison::Undecodable },
    };
}

std::vector<Item> Side(const std::vector<Row>& rows, bool here)
{
    // Row i becomes item i on either side, which lets one entry number address both halves of a
    // row.
    std::vector<Item> items;
    for (const Row& row : rows)
        items.push_back(here ? row.Here : row.There);
    return items;
}

// The pair: "there" laid out in reverse after some filler, so every start address differs.
struct FixturePair {
    // The extra items follow the rows, so they take the entry numbers from rows.size() on and have
    // no partner in There.
    explicit FixturePair(const std::vector<Row>& rows, std::vector<Item> hereExtra = {})
        : Here(
            [&] {
                // Run on the spot, because Here is built in the initializer list and needs the
                // joined list of items as its argument.
                std::vector<Item> items = Side(rows, true);
                items.insert(items.end(), hereExtra.begin(), hereExtra.end());
                return items;
            }(),
            0, false)
        , There(Side(rows, false), 1000, true)
    {
    }
    Installation Here;
    Installation There;
};

TEST(EntryComparison, MarksEachEntryOfThePairByWhatItShows)
{
    const std::vector<Row> rows = FixtureRows();
    const FixturePair pair(rows);
    const ComparedFiles& here = pair.Here.Files();
    const ComparedFiles& there = pair.There.Files();
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].Name);
        const int64_t entry = static_cast<int64_t>(i);
        // Entries without data are passed over because their start was not set by the layout: the
        // two that draw nothing have 0 on both sides. For the rest this proves that the data
        // really moved, so that Same cannot come from equal addresses.
        if (!rows[i].Here.Data.empty() && !rows[i].There.Data.empty()) {
            EXPECT_NE(here.Record(entry).StartAddress, there.Record(entry).StartAddress);
        }
        EXPECT_EQ(CompareEntry(here, there, entry), rows[i].Expected);
        // The same, whichever side is which.
        EXPECT_EQ(CompareEntry(there, here, entry), rows[i].Expected);
    }
}

TEST(EntryComparison, EntriesOfOneIndexOnlyAreOnlyHereOrOnlyThere)
{
    const std::vector<Row> rows = FixtureRows();
    const Picture extra = TestPicture(8, 8, 5);
    const FixturePair pair(rows, { PlainItem(extra, 0, 0), RunLengthItem(extra, 0, 0) });
    const ComparedFiles& here = pair.Here.Files();
    const ComparedFiles& there = pair.There.Files();
    const auto n = static_cast<int64_t>(rows.size());
    // With 19 rows, entries 19 and 20 exist here alone. The assertion stops the test before the
    // loop asks for entries that were not laid out.
    ASSERT_EQ(here.EntryCount(), n + 2);
    for (const int64_t entry : { n, n + 1 }) {
        EXPECT_EQ(CompareEntry(here, there, entry), Comparison::OnlyHere) << entry;
        EXPECT_EQ(CompareEntry(there, here, entry), Comparison::OnlyThere) << entry;
    }
    // Entry 21 is past the end of both indexes and -1 is before their start. Neither exists on any
    // side, so the answer is NotCompared, not OnlyHere or OnlyThere.
    EXPECT_EQ(CompareEntry(here, there, n + 2), Comparison::NotCompared);
    EXPECT_EQ(CompareEntry(here, there, -1), Comparison::NotCompared);
}

TEST(EntryComparison, SummaryCountsEveryMark)
{
    const std::vector<Row> rows = FixtureRows();
    const Picture extra = TestPicture(8, 8, 5);
    const FixturePair pair(rows, { PlainItem(extra, 0, 0), RunLengthItem(extra, 0, 0) });
    const int64_t hereCount = pair.Here.Files().EntryCount();
    const int64_t thereCount = pair.There.Files().EntryCount();

    EntryMarks marks(static_cast<size_t>(hereCount));
    ComparisonCounts expected;
    for (int64_t i = 0; i < hereCount; ++i) {
        // The expected counts are gathered from the marks themselves, while the colour bits set
        // beside each mark check that CountComparison looks at the comparison bits alone.
        const Comparison c = CompareEntry(pair.Here.Files(), pair.There.Files(), i);
        // The marks keep the bits of other passes.
        marks[static_cast<size_t>(i)]
            = EntryMark::WithComparison(EntryMark::kColorsReached | EntryMark::kUsesColor1, c);
        // Indexed by the mark's value, so the counters must stand in the enum's order.
        int64_t* count[] = { &expected.NotCompared, &expected.Same, &expected.PixelsDiffer,
            &expected.OffsetsDiffer, &expected.OnlyHere, &expected.OnlyThere,
            &expected.Undecodable };
        ++*count[static_cast<int>(c)];
    }
    const ComparisonCounts counts = CountComparison(marks, hereCount, thereCount);
    EXPECT_EQ(counts.Same, expected.Same);
    EXPECT_EQ(counts.PixelsDiffer, expected.PixelsDiffer);
    EXPECT_EQ(counts.OffsetsDiffer, expected.OffsetsDiffer);
    EXPECT_EQ(counts.OnlyHere, 2);
    EXPECT_EQ(counts.Undecodable, 3);
    EXPECT_EQ(counts.NotCompared, 0);
    // The 9 that differ are 4 in pixels and 5 in offsets only. Together 7 + 9 + 2 + 3 gives the 21
    // entries here.
    EXPECT_EQ(ComparisonSummaryText(counts),
        "21 entries here, 19 there: 7 the same, 9 differ (5 in offsets only), 2 only here, 3 "
        "could not be decoded");

    // Entries the marks do not reach yet are not compared yet.
    marks.resize(10);
    // The marks now cover entries 0 to 9 of 21, so 11 count as not compared.
    EXPECT_EQ(CountComparison(marks, hereCount, thereCount).NotCompared, hereCount - 10);
}

TEST(EntryComparison, SummaryLineSaysEachCountOnce)
{
    struct Case {
        const char* Name;
        ComparisonCounts Counts;
        const char* Text;
    };
    // Designated initializers have to follow the order in which ComparisonCounts declares its
    // fields. In the first case 54,980 + 284 is the 55,264 there, and 14,653 more gives the 69,917
    // here. The texts also fix the wording: counts of 1 take "entry" and "differs", "the same"
    // appears even at 0, and the offsets part is left out when it is 0.
    const Case cases[] = {
        { "the release against an earlier one",
            { .Here = 69917,
                .There = 55264,
                .Same = 54980,
                .PixelsDiffer = 284,
                .OnlyHere = 14653 },
            "69,917 entries here, 55,264 there: 54,980 the same, 284 differ, 14,653 only here" },
        { "a longer one there, half compared",
            { .Here = 1, .There = 3, .PixelsDiffer = 1, .OnlyThere = 1, .NotCompared = 1 },
            "1 entry here, 3 there: 0 the same, 1 differs, 1 only there, 1 not compared yet" },
        { "offsets only",
            { .Here = 4, .There = 4, .Same = 2, .OffsetsDiffer = 1, .Undecodable = 1 },
            "4 entries here, 4 there: 2 the same, 1 differs (1 in offsets only), 1 could not be "
            "decoded" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComparisonSummaryText(c.Counts), c.Text) << c.Name;
}

TEST(EntryComparison, DifferingPixelsAreExactlyTheChangedOnes)
{
    const Picture before = TestPicture(30, 12, 4);
    Picture after = before;
    // The old value is 1 + (14 + 39 + 4) % 254 = 58, so it becomes 40; the other branch keeps this
    // a change if TestPicture is altered.
    after.At(2, 3) = after.At(2, 3) == 40 ? 41 : 40;
    after.At(29, 11) = 0; // painted before, transparent now
    after.At(0, 4) = 0;
    after.At(0, 1) = 0;
    ASSERT_EQ(before.At(0, 1), 0); // already transparent: no difference there
    // The two pictures are coded differently on purpose: the comparison has to work on decoded
    // pixels, not on bytes.
    const std::vector<uint8_t> a = spritewriter::EncodePlain(before);
    const std::vector<uint8_t> b = *spritewriter::EncodeRunLength(after);
    const MemoryGraphics graphicsA(a);
    const MemoryGraphics graphicsB(b);
    // Each graphics object holds one image from its first byte, so the start address 0 left by
    // Record is the right one.
    const WholeImage here = DecodeWholeImage(Record(1, 30, 12), &graphicsA);
    const WholeImage there = DecodeWholeImage(Record(5, 30, 12), &graphicsB);

    const PixelDifference difference = DifferingPixels(here, there);
    EXPECT_EQ(difference.Count, 3);
    // The loops go one pixel beyond each edge, where At must answer false as well.
    for (int y = -1; y <= 12; ++y) {
        for (int x = -1; x <= 30; ++x) {
            const bool changed = (x == 2 && y == 3) || (x == 29 && y == 11) || (x == 0 && y == 4);
            EXPECT_EQ(difference.At(x, y), changed) << x << ", " << y;
        }
    }
    // An image against itself gives no pixels and an empty area.
    EXPECT_EQ(DifferingPixels(here, here).Count, 0);
    EXPECT_TRUE(DifferingPixels(here, here).Area.IsEmpty());
}

// The filter's words for a comparison: two-word terms read as one, an entry not compared yet
// passing neither a word nor its negation.
TEST(EntryComparison, FilterWordsAskTheComparisonsMark)
{
    // The two words must become one term. Read apart, "only" would be unknown, as the next filter
    // shows, where "only" stands before a number.
    const EntryFilter filter = ParseEntryFilter("only here");
    ASSERT_EQ(filter.Terms.size(), 1u);
    EXPECT_TRUE(filter.Unknown.empty());
    EXPECT_TRUE(filter.NeedsComparison());
    EXPECT_FALSE(filter.NeedsColors());
    const EntryFilter lone = ParseEntryFilter("only 5");
    EXPECT_EQ(lone.Unknown, std::vector<std::string> { "only" });

    // "differs" takes in both pixels and offsets but not Undecodable. The "!" applies to a whole
    // two-word term, letter case is ignored, and a hyphen may join the words.
    const struct {
        const char* Text;
        Comparison Mark;
        bool Passes;
    } rows[] = {
        { "same", Comparison::Same, true },
        { "same", Comparison::OffsetsDiffer, false },
        { "differs", Comparison::PixelsDiffer, true },
        { "differs", Comparison::OffsetsDiffer, true },
        { "differs", Comparison::Undecodable, false },
        { "!differs", Comparison::Same, true },
        { "!differs", Comparison::NotCompared, false },
        { "differs", Comparison::NotCompared, false },
        { "only here", Comparison::OnlyHere, true },
        { "ONLY THERE", Comparison::OnlyThere, true },
        { "only-there", Comparison::OnlyHere, false },
        { "!only here", Comparison::OnlyHere, false },
        { "!only here", Comparison::Same, true },
    };
    const TIndexEntry record = Record(gamedata::kFlagsPlain, 4, 4);
    for (const auto& row : rows) {
        // The colour bit is set beside each mark so that a filter word has to pick out the
        // comparison bits.
        const uint8_t marks = EntryMark::WithComparison(EntryMark::kColorsReached, row.Mark);
        EXPECT_EQ(
            FilterMatches(ParseEntryFilter(row.Text), 0, record, marks, std::nullopt), row.Passes)
            << row.Text << " on mark " << static_cast<int>(row.Mark);
    }
}

// The demo set against its other release, read as the viewer reads them: every entry the
// copy did not change compares the same although its data moved, and each change gets its
// mark.
TEST(EntryComparison, DemoSetAgainstItsAlteredCopy)
{
    const spritewriter::SpriteFileWriter set = demoset::BuildDemoSet();
    const spritewriter::SpriteFileWriter copy = demoset::AlteredCopy(set);
    const MemoryGraphics hereGraphics(set.Graphics());
    const MemoryGraphics thereGraphics(copy.Graphics());
    // Both ComparedFiles point at the graphics objects above, which must outlive them.
    const ComparedFiles here { std::make_shared<gamedata::SpriteIndex>(set.Index()),
        &hereGraphics };
    const ComparedFiles there { std::make_shared<gamedata::SpriteIndex>(copy.Index()),
        &thereGraphics };
    ASSERT_EQ(there.EntryCount(), here.EntryCount() - demoset::kAlteredShorterBy);

    int64_t images = 0;
    int64_t changed = 0;
    EntryMarks marks;
    for (int64_t i = 0; i < here.EntryCount(); ++i) {
        const TIndexEntry record = here.Record(i);
        const EntryKind kind = KindOfEntry(record.Flags);
        const bool image = kind == EntryKind::Plain || kind == EntryKind::RunLength;
        // Counted before the checks below, so the first image is number 1. The altered images are
        // found by this running number, which therefore has to advance for each image, whatever
        // its mark.
        images += image ? 1 : 0;
        const Comparison got = CompareEntry(here, there, i);
        marks.push_back(EntryMark::WithComparison(0, got));
        SCOPED_TRACE(i);
        if (i >= there.EntryCount()) {
            EXPECT_EQ(got, Comparison::OnlyHere);
        } else if (image && images % demoset::kAlteredPixelsEvery == 0) {
            // Changed unless its first row begins with an empty run (nothing to change).
            EXPECT_TRUE(got == Comparison::PixelsDiffer || got == Comparison::Same);
            changed += got == Comparison::PixelsDiffer ? 1 : 0;
        } else if (image && images % demoset::kAlteredOffsetsEvery == 0) {
            EXPECT_EQ(got, Comparison::OffsetsDiffer);
        } else {
            EXPECT_EQ(got, Comparison::Same);
        }
    }
    // The check in the loop also accepts Same for an image due to change, so more than half of
    // them must really have changed. With 100 images and every 10th due, that would be at least 6.
    EXPECT_GT(changed, images / demoset::kAlteredPixelsEvery / 2);
    const ComparisonCounts counts = CountComparison(marks, here.EntryCount(), there.EntryCount());
    // No entry outside the images due to change may have been marked PixelsDiffer.
    EXPECT_EQ(counts.PixelsDiffer, changed);
    EXPECT_EQ(counts.OnlyHere, demoset::kAlteredShorterBy);
}

} // namespace
