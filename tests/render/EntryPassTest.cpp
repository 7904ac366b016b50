/*
 * Runs the colour pass over small images and checks the mark byte of each entry, then drives
 * WalkEntries with a hand-made pass to pin down where a walk starts and stops. The first test
 * stores each picture in both codings and lets ColorPass and WalkEntries fill the marks; the
 * second supplies its own Mark function, which records the entries asked for and can set the stop
 * flag.
 */
#include <EntryMarks.h>
#include <EntryPass.h>
#include <GraphicsSource.h>
#include <SpriteWriter.h>
#include <gtest/gtest.h>
#include <vector>

using namespace render;
using gamedata::TIndexEntry;
using spritewriter::Picture;

namespace {

constexpr uint8_t kReached = EntryMark::kColorsReached;
constexpr uint8_t kColor1 = EntryMark::kUsesColor1;
constexpr uint8_t kColor2 = EntryMark::kUsesColor2;

Picture Dots(std::vector<uint8_t> bytes)
{
    // The bytes go on the second row, with one spare column at the right, so each picture has a
    // transparent first row and a transparent edge. The single byte 243 gives a 2 x 2 picture.
    Picture picture(static_cast<int>(bytes.size()) + 1, 2);
    for (size_t x = 0; x < bytes.size(); ++x)
        picture.At(static_cast<int>(x), 1) = bytes[x];
    return picture;
}

TIndexEntry Record(uint16_t flags, const Picture& picture)
{
    return { 0, static_cast<uint16_t>(picture.Width), static_cast<uint16_t>(picture.Height), -1, -1,
        flags };
}

struct ColorCase {
    const char* name;
    uint16_t flags;
    std::vector<uint8_t> bytes;
    uint8_t marks;
};

// Each entry is drawn once plain and once as runs, which must be marked alike, then a
// palette, an entry that draws nothing and an image whose data lies past the end (not
// decoded whole: neither colour is known of it).
TEST(ColorPass, MarksTheRemapRangesAnEntryPaints)
{
    // The cases stand on the edges of the two ranges, 243 to 254 for Color 1 and 202 to 213 for
    // Color 2. The neighbours 201, 214, 242 and 255 must set no colour bit.
    const std::vector<ColorCase> cases {
        { "no remap byte", 0, { 1, 10, 200, 201, 214, 242, 255 }, kReached },
        { "Color 1's first and last", 0, { 243 }, kReached | kColor1 },
        { "Color 1's last", 0, { 254, 255 }, kReached | kColor1 },
        { "Color 2's first", 0, { 202 }, kReached | kColor2 },
        { "Color 2's last", 0, { 9, 213 }, kReached | kColor2 },
        { "both", 0, { 250, 205 }, kReached | kColor1 | kColor2 },
    };
    spritewriter::SpriteFileWriter files;
    std::vector<uint8_t> expected;
    for (const ColorCase& c : cases) {
        const Picture picture = Dots(c.bytes);
        files.Add(Record(gamedata::kFlagsPlain, picture), spritewriter::EncodePlain(picture));
        files.Add(
            Record(gamedata::kFlagsRunLengthAlt, picture), *spritewriter::EncodeRunLength(picture));
        // Pushed twice, for the plain and the run-length entry, so entry / 2 gives the case when a
        // failure is reported.
        expected.push_back(c.marks);
        expected.push_back(c.marks);
    }
    // A palette of four colours from index 243 covers part of Color 1's range but paints no pixel,
    // so it is marked as reached and no more.
    files.Add(
        { 0, 4, 0, 243, 0, gamedata::kFlagsPalette }, spritewriter::EncodePaletteData(4, 243));
    expected.push_back(kReached);
    files.Add({ 0, 2, 1, 0, 0, 3 }, { 243, 243 });
    expected.push_back(kReached);
    files.AddRecord({ 1U << 30, 2, 1, 0, 0, gamedata::kFlagsPlain });
    expected.push_back(kReached | EntryMark::kColorsUndecodable);

    const gamedata::SpriteIndex index(files.Index());
    const gamedata::MemoryGraphics graphics(files.Graphics());
    const EntryPass pass = ColorPass(index, &graphics);
    ASSERT_EQ(pass.Count, static_cast<int64_t>(expected.size()));
    // Three bytes more than there are entries: the walk must end at the pass's count, not at the
    // room it is given.
    std::vector<uint8_t> marks(expected.size() + 3, 0xEE);
    const std::atomic<bool> stop { false };
    EXPECT_EQ(WalkEntries(pass, 0, marks, stop), pass.Count);
    for (size_t entry = 0; entry < expected.size(); ++entry) {
        const char* name = entry < cases.size() * 2 ? cases[entry / 2].name : "not an image";
        EXPECT_EQ(marks[entry], expected[entry]) << "entry " << entry << ": " << name;
    }
    EXPECT_EQ(marks[expected.size()], 0xEE) << "written beyond the pass's entries";
}

TEST(WalkEntries, WalksFromItsFirstEntryWithinItsRoomAndStopsWhenTold)
{
    std::vector<int64_t> asked;
    std::atomic<bool> stop { false };
    EntryPass pass;
    pass.Count = 10;
    pass.Bits = 0x0F;
    pass.Mark = [&](int64_t entry) {
        asked.push_back(entry);
        if (entry == 6)
            stop = true;
        // The high four bits lie outside Bits and must not reach the output.
        return static_cast<uint8_t>(0xF0 | entry);
    };
    std::vector<uint8_t> out(3);
    // Three bytes of room end the walk after entries 2, 3 and 4, and the first of them goes to
    // out[0], not out[2].
    EXPECT_EQ(WalkEntries(pass, 2, out, stop), 3);
    EXPECT_EQ(asked, (std::vector<int64_t> { 2, 3, 4 }));
    EXPECT_EQ(out, (std::vector<uint8_t> { 2, 3, 4 })) << "bits outside the pass's own kept";

    asked.clear();
    out.assign(8, 0);
    EXPECT_EQ(WalkEntries(pass, 5, out, stop), 2) << "entry 6 sets stop: no entry after it";
    EXPECT_EQ(asked, (std::vector<int64_t> { 5, 6 }));
    // The flag is still set from entry 6, so the walk does not begin.
    EXPECT_EQ(WalkEntries(pass, 8, out, stop), 0);

    stop = false;
    // Entries 8 and 9 are left, although there is room for eight.
    EXPECT_EQ(WalkEntries(pass, 8, out, stop), 2) << "the pass ends at its count";
    EXPECT_EQ(WalkEntries(pass, 10, out, stop), 0);
}

} // namespace
