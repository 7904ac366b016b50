/*
 * These tests pin down how a 16-byte sprite index record is decoded, encoded and turned into text,
 * and how a byte offset moves over an index of such records. The record tests work on hand-written
 * bytes, the cursor tests on synthetic indexes whose bytes follow from their positions. The cursor
 * is a plain int32_t offset that the caller owns: SetFromEntryNumber and StepEntry change it, and
 * ShowIndexEntry reads the record it points at. Both movers are held to the limit given by
 * SpriteIndex::Limit, so a trailing partial record is not reached in an index that has a whole
 * one.
 */
#include <EntryCursor.h>
#include <IndexEntry.h>
#include <SpriteIndex.h>
#include <gtest/gtest.h>

using namespace gamedata;

namespace {

// Byte i holds i modulo 256, so a test can work out the expected field values from the offset
// alone. The pattern repeats after 256 bytes, which is 16 records.
SpriteIndex IndexOfSize(size_t bytes)
{
    std::vector<uint8_t> content(bytes);
    for (size_t i = 0; i < bytes; ++i)
        content[i] = static_cast<uint8_t>(i); // every record differs from its neighbours
    return SpriteIndex(std::move(content));
}

TEST(IndexEntry, ReadsEveryFieldLittleEndianWithSignedOffsets)
{
    // The low byte comes first: 2C 01 is 0x012C, or 300, and 80 FF is 0xFF80, which is -128 as a
    // signed 16-bit value. The last two bytes are non-zero on purpose, to show that they reach no
    // field.
    const std::vector<uint8_t> record = { 0xB0, 0xA2, 0x01, 0x00, 0x2C, 0x01, 0x05, 0x00, 0xFF,
        0xFF, 0x80, 0xFF, 0x15, 0x00, 0xEE, 0xEE };
    TIndexEntry entry;
    ReadIndexRecord(record, entry);
    EXPECT_EQ(entry.StartAddress, 0x1A2B0u);
    EXPECT_EQ(entry.Width, 300);
    EXPECT_EQ(entry.Height, 5);
    EXPECT_EQ(entry.Xoff, -1);
    EXPECT_EQ(entry.Yoff, -128);
    EXPECT_EQ(entry.Flags, 0x15);
    // The two bytes after Flags are written as zero, so the EE EE that was read does not survive a
    // round trip.
    EXPECT_EQ(EncodeIndexRecord(entry),
        (IndexRecordBytes { 0xB0, 0xA2, 0x01, 0x00, 0x2C, 0x01, 0x05, 0x00, 0xFF, 0xFF, 0x80, 0xFF,
            0x15, 0x00, 0x00, 0x00 }));
}

TEST(IndexEntry, ShortReadReplacesOnlyTheLeadingBytes)
{
    TIndexEntry entry { 0x11111111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666 };
    // Four bytes fill StartAddress and the fifth lands in the low half of Width; the preset values
    // show which bytes stayed as they were.
    const std::vector<uint8_t> tail = { 0xAA, 0xBB, 0xCC, 0xDD, 0xEE };
    ReadIndexRecord(tail, entry);
    EXPECT_EQ(entry.StartAddress, 0xDDCCBBAAu);
    EXPECT_EQ(entry.Width, 0x22EE); // low byte from the file, high byte kept
    EXPECT_EQ(entry.Height, 0x3333);
    EXPECT_EQ(entry.Flags, 0x6666);
}

TEST(IndexEntry, FieldTexts)
{
    // Addresses are padded to eight upper-case hex digits and flags to four. 65535 and -32768
    // prove that sizes print as unsigned and offsets as signed.
    const struct {
        TIndexEntry entry;
        IndexEntryTexts texts;
    } cases[] = {
        { {}, { "00000000", "0", "0", "0", "0", "0000" } },
        { { 0x1A2B0, 236, 65535, -32768, 32767, 0x15 },
            { "0001A2B0", "236", "65535", "-32768", "32767", "0015" } },
        { { 0xFFFFFFFF, 1, 2, -1, 0, 0xABCD }, { "FFFFFFFF", "1", "2", "-1", "0", "ABCD" } },
    };
    for (const auto& c : cases) {
        const IndexEntryTexts t = FormatIndexEntry(c.entry);
        EXPECT_EQ(t.StartAddress, c.texts.StartAddress);
        EXPECT_EQ(t.Width, c.texts.Width);
        EXPECT_EQ(t.Height, c.texts.Height);
        EXPECT_EQ(t.Xoff, c.texts.Xoff);
        EXPECT_EQ(t.Yoff, c.texts.Yoff);
        EXPECT_EQ(t.Flags, c.texts.Flags);
    }
}

TEST(EntryCursor, LimitIsTheLastWholeRecord)
{
    // The limit is the size rounded down to whole records, less one record: 100 gives 96 - 16 =
    // 80. Below 16 bytes it is -16, meaning there is no whole record.
    const struct {
        size_t size;
        int64_t limit;
    } cases[] = { { 0, -16 }, { 15, -16 }, { 16, 0 }, { 100, 80 }, { 1118672, 1118656 } };
    for (const auto& c : cases)
        EXPECT_EQ(IndexOfSize(c.size).Limit(), c.limit) << c.size << "-byte index";
}

TEST(EntryCursor, SetFromEntryNumberClampsToTheIndex)
{
    // The offset is the entry number times 16, held between 0 and the limit. An empty index
    // reports clamping even for entry 0, because its limit lies below 0. INT64_MAX times 16 would
    // overflow, so the range has to be checked before multiplying.
    const struct {
        const char* name;
        size_t indexSize;
        int64_t entryNumber;
        int32_t offset;
        bool clamped;
    } cases[] = {
        { "inside", 1600, 42, 672, false },
        { "last record", 1600, 99, 1584, false },
        { "one past the end", 1600, 100, 1584, true },
        { "16-byte index, entry 7", 16, 7, 0, true },
        { "16-byte index, entry 0", 16, 0, 0, false },
        { "empty index", 0, 0, 0, true },
        { "empty index, entry 5", 0, 5, 0, true },
        { "100-byte index, entry 9", 100, 9, 80, true },
        { "99999 on a short index", 320, 99999, 304, true },
        { "huge number from program text", 320, INT64_MAX, 304, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No valid result is -1, so a call that failed to write the offset would show up even
        // where 0 is expected.
        int32_t offset = -1;
        EXPECT_EQ(SetFromEntryNumber(c.entryNumber, IndexOfSize(c.indexSize), offset), c.clamped);
        EXPECT_EQ(offset, c.offset);
    }
}

TEST(EntryCursor, StepsStayInsideTheIndex)
{
    const SpriteIndex sixteen = IndexOfSize(16);
    EXPECT_FALSE(StepUpAllowed(0, sixteen));

    const SpriteIndex ten = IndexOfSize(160);
    EXPECT_TRUE(StepUpAllowed(160 - 32, ten)); // onto the last record
    EXPECT_FALSE(StepUpAllowed(160 - 16, ten));

    // A trailing partial record is never stepped onto: 100 bytes hold 6 whole records.
    const SpriteIndex partial = IndexOfSize(100);
    EXPECT_TRUE(StepUpAllowed(64, partial));
    EXPECT_FALSE(StepUpAllowed(80, partial));

    // The lower bound is 0 for an index of any size, so this check needs no index.
    EXPECT_FALSE(StepDownAllowed(0));
    EXPECT_TRUE(StepDownAllowed(16));
}

TEST(EntryCursor, StepMovesOneRecordWhenAllowed)
{
    const struct {
        const char* name;
        size_t indexSize;
        StepDirection direction;
        int32_t from;
        int32_t to;
        bool moved;
    } cases[] = {
        { "up inside", 160, StepDirection::Up, 32, 48, true },
        { "up onto the last record", 160, StepDirection::Up, 128, 144, true },
        { "up on the last record", 160, StepDirection::Up, 144, 144, false },
        { "up on a 16-byte index", 16, StepDirection::Up, 0, 0, false },
        { "up on an empty index", 0, StepDirection::Up, 0, 0, false },
        { "up onto the last whole record", 100, StepDirection::Up, 64, 80, true },
        { "up past the last whole record", 100, StepDirection::Up, 80, 80, false },
        { "down inside", 160, StepDirection::Down, 48, 32, true },
        { "down onto entry 0", 160, StepDirection::Down, 16, 0, true },
        { "down on entry 0", 160, StepDirection::Down, 0, 0, false },
        { "down on an empty index", 0, StepDirection::Down, 0, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // StepEntry changes its argument in place, and a refused step must leave it as it was.
        int32_t offset = c.from;
        EXPECT_EQ(StepEntry(c.direction, IndexOfSize(c.indexSize), offset), c.moved);
        EXPECT_EQ(offset, c.to);
    }
}

TEST(EntryCursor, ShowIndexEntryReadsOnlyWhenLoaded)
{
    const SpriteIndex index = IndexOfSize(100);
    TIndexEntry entry;
    ShowIndexEntry(80, true, index, entry);
    EXPECT_EQ(entry.StartAddress, 0x53525150u); // bytes 80..83

    // Offset 16 lies inside the index and its bytes are not zero, so only the false flag can keep
    // the entry at its defaults.
    TIndexEntry untouched;
    ShowIndexEntry(16, false, index, untouched);
    EXPECT_EQ(untouched, TIndexEntry {});
}

// The one place the cursor meets a partial record: an index shorter than one record, where
// every way of moving leaves the cursor on entry 0 and the entry is read as far as it goes.
TEST(EntryCursor, AnIndexShorterThanOneRecordShowsWhatItHolds)
{
    const SpriteIndex index = IndexOfSize(5);
    int32_t offset = -1;
    SetFromEntryNumber(3, index, offset);
    EXPECT_EQ(offset, 0);
    // The limit here is -16, so offset 0 is already past it and no step up is possible.
    EXPECT_FALSE(StepEntry(StepDirection::Up, index, offset));
    EXPECT_EQ(offset, 0);

    TIndexEntry entry { 0x11111111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666 };
    ShowIndexEntry(offset, true, index, entry);
    EXPECT_EQ(entry.StartAddress, 0x03020100u);
    EXPECT_EQ(entry.Width, 0x2204); // low byte from the index, high byte kept
    EXPECT_EQ(entry.Height, 0x3333);
    EXPECT_EQ(entry.Flags, 0x6666);
}

} // namespace
