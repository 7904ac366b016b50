/*
 * Checks where the sprite renderer places an image and which pixels it leaves in a view, for plain
 * and run-length data. Most tests paint an entry into one TestView, build the expected view by
 * simpler means, and compare the two pixel by pixel. The expected view comes from hand-set pixels,
 * from DrawExpected, which works on the unencoded picture, or from the step-by-step painter, which
 * reads the same bytes. Other tests cover entries that draw nothing, data that ends early, and how
 * much is read from hostile sizes and offsets.
 */
#include "RenderTestSupport.h"

#include <GraphicsSource.h>
#include <SpriteRenderer.h>
#include <SpriteWriter.h>
#include <StepByStepPainter.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace render;
using gamedata::GraphicsSource;
using gamedata::MemoryGraphics;
using gamedata::TIndexEntry;
using rendertest::SamePixels;
using rendertest::TestView;
using spritewriter::Picture;

namespace {

const TGamePalette kPalette = CreateGamePalette();

// Remaps first and looks up the palette second, the order the painted pixels are expected to
// follow. A default selection stands for the start-up schemes, so index 249 gives the colour of
// entry 64.
Color ColorOf(uint8_t index, const RemapSelection& remap = {})
{
    return PaletteColor(kPalette, RemapColor(index, remap));
}

// The casts let tests write plain ints; values must fit the record's 16-bit fields, unsigned for
// the sizes and signed for the offsets. The start address comes last here, though first in the
// record, so that it can default to 0.
TIndexEntry Entry(
    uint16_t flags, int width, int height, int xoff = 0, int yoff = 0, uint32_t start = 0)
{
    return { start, static_cast<uint16_t>(width), static_cast<uint16_t>(height),
        static_cast<int16_t>(xoff), static_cast<int16_t>(yoff), flags };
}

// Hands back the renderer's optional log line. An empty result therefore means that there was
// nothing to log, not that nothing was painted.
std::optional<std::string> Paint(TestView& view, const TIndexEntry& entry,
    const GraphicsSource& data, const RemapSelection& remap = {})
{
    return PaintSprite(entry, &data, kPalette, remap, view.Surface());
}

// The view a picture should leave with its top-left pixel at (left, top). Index 0 keeps the
// background in a plain image and is black in a run-length one, but the run-length encoder
// leaves transparent pixels out, so both forms give this same view.
void DrawExpected(TestView& view, const Picture& picture, int64_t left, int64_t top,
    const RemapSelection& remap = {})
{
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            // Kept in 64 bits and tested against the view before the casts to int below, because
            // an image's corner can lie far outside the view.
            const int64_t vx = left + x;
            const int64_t vy = top + y;
            if (picture.At(x, y) != 0 && vx >= 0 && vy >= 0 && vx < view.Surface().Width()
                && vy < view.Surface().Height())
                view.Set(
                    static_cast<int>(vx), static_cast<int>(vy), ColorOf(picture.At(x, y), remap));
        }
    }
}

// A picture with transparent holes, both remap ranges, black indices and runs longer than
// 127 pixels, still storable as runs: in every row the last opaque stretch starts at column
// 71 (or 200), so all runs start at column 255 or less. A `framed` picture keeps only a frame
// of 20 rows and 30 and 100 columns, so that large ones fit the run-length format's 64 KiB
// of row offsets.
Picture TestPicture(int width, int height, bool framed = false)
{
    static const uint8_t kIndices[] = { 1, 9, 10, 64, 120, 202, 208, 213, 226, 243, 249, 254, 255 };
    Picture p(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Column 70 is a hole in every row wide enough to have it, which ends the stretch
            // before it. An opaque stretch from 71 that is split after 127 pixels goes on at 198,
            // still within a one-byte column. The scattered holes further left make short runs and
            // varied gaps.
            const bool hole = x == 70 || (x >= 20 && x < 36 && (x + y) % 3 == 0)
                || (x < 60 && (x * 7 + y * 13) % 11 == 0)
                || (framed && x >= 30 && x < 200 && y >= 20 && y < height - 20);
            // Steps of 5 and 3 through 13 indices share no factor with 13, so 13 neighbouring
            // columns, or rows, without holes show each index once.
            p.At(x, y) = hole ? 0 : kIndices[(x * 5 + y * 3) % std::size(kIndices)];
        }
    }
    return p;
}

// Records how the renderer reads, to show that its reads stay bounded.
class CountingGraphics final : public GraphicsSource {
public:
    explicit CountingGraphics(std::vector<uint8_t> bytes)
        : m_inner(std::move(bytes))
    {
    }
    size_t ReadAt(uint64_t offset, std::span<uint8_t> out) const override
    {
        // The counters are mutable because ReadAt is const. The size recorded is the size asked
        // for, not the size delivered, so an oversized request past the end of the data is noticed
        // too.
        ++Calls;
        Largest = std::max(Largest, out.size());
        return m_inner.ReadAt(offset, out);
    }
    mutable int Calls = 0;
    mutable size_t Largest = 0;

private:
    MemoryGraphics m_inner;
};

TEST(PlaceEntry, Cases)
{
    // The results follow from three steps on each axis. The hot spot starts at half the view, 261
    // / 2 = 130; it moves right if the image's left edge would be negative, then left if the right
    // edge would pass the view. With offset -150 and width 300, 130 becomes 150, then 261 - 300 +
    // 150 = 111. The last step wins, so an image too wide for the view loses its left part. Rows
    // work the same way.
    const struct {
        const char* name;
        int xoff, yoff, width, height, viewWidth, viewHeight;
        int64_t x, y;
    } cases[] = {
        { "centred", -20, 0, 40, 10, 261, 261, 130, 130 },
        { "left and top edges pulled in", -200, -140, 10, 5, 261, 261, 200, 140 },
        { "right and bottom edges pulled in", 100, 120, 50, 20, 261, 261, 111, 121 },
        { "wider than the view: left, then right", -150, -150, 300, 300, 261, 261, 111, 111 },
        { "larger than the view, no offsets", 0, 0, 300, 400, 261, 261, -39, -139 },
        { "odd view sizes truncate", 0, 0, 1, 1, 11, 7, 5, 3 },
        { "extreme offsets and sizes", -32768, 32767, 65535, 65535, 261, 261, -32506, -98041 },
        { "empty image at the corner", 0, 0, 0, 0, 0, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        const ViewOrigin o
            = PlaceEntry(Entry(1, c.width, c.height, c.xoff, c.yoff), c.viewWidth, c.viewHeight);
        EXPECT_EQ(o.X, c.x) << c.name;
        EXPECT_EQ(o.Y, c.y) << c.name;
    }
}

TEST(PaintSprite, PlainThreeByTwo)
{
    // Rows follow each other without padding: 5 0 7, then 0 0 9. The offsets of -1 put the first
    // byte one pixel left of and above the hot spot at 130, 130, and the zeros leave the
    // background alone.
    const MemoryGraphics data({ 5, 0, 7, 0, 0, 9 });
    TestView view;
    EXPECT_FALSE(Paint(view, Entry(1, 3, 2, -1, -1), data));

    TestView expected;
    expected.Set(129, 129, ColorOf(5));
    expected.Set(131, 129, ColorOf(7));
    expected.Set(131, 130, ColorOf(9));
    EXPECT_TRUE(SamePixels(view, expected));
}

TEST(PaintSprite, ImagesLandWherePlaced)
{
    // The corner is the hot spot's place plus the offset. For width 300 and offset -150 the hot
    // spot ends at 111, so the left edge is 111 - 150 = -39 and the last column falls on 260, the
    // view's right edge.
    const struct {
        const char* name;
        int width, height, xoff, yoff;
        int64_t left, top; // the view position of the image's top-left pixel
    } cases[] = {
        { "inside the view", 40, 10, -20, 0, 110, 130 },
        { "wider than the view meets its right edge", 300, 3, -150, 0, -39, 130 },
        { "larger than the view meets right and bottom", 300, 280, 0, 0, -39, -19 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture picture = TestPicture(c.width, c.height, true);
        TestView expected;
        DrawExpected(expected, picture, c.left, c.top);

        TestView plain;
        Paint(plain, Entry(1, c.width, c.height, c.xoff, c.yoff), MemoryGraphics(picture.Pixels));
        EXPECT_TRUE(SamePixels(plain, expected));

        const auto runs = spritewriter::EncodeRunLength(picture);
        // The encoder returns nothing for a picture it cannot store as runs, and the test must
        // stop here before the result is dereferenced.
        ASSERT_TRUE(runs);
        TestView runLength;
        Paint(runLength, Entry(5, c.width, c.height, c.xoff, c.yoff), MemoryGraphics(*runs));
        EXPECT_TRUE(SamePixels(runLength, expected));
    }
}

TEST(PaintSprite, OnePictureStoredBothWaysGivesTheSamePixels)
{
    const struct {
        const char* name;
        int width, height, xoff, yoff;
        RemapSelection remap;
        bool framed = false;
    } cases[] = {
        { "small, start-up schemes", 48, 30, -24, -15, {} },
        { "pulled in from far left and top", 90, 40, -32768, -32768, { 2, 26 } },
        { "larger than the view, schemes into Color 2", 320, 300, 10, -5, { 25, 27 }, true },
        { "no scheme chosen", 80, 20, 0, 0, { kNoSchemeChosen, kNoSchemeChosen } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture picture = TestPicture(c.width, c.height, c.framed);
        const auto runs = spritewriter::EncodeRunLength(picture);
        ASSERT_TRUE(runs);

        // Both forms in one file, the run-length one after the plain one.
        std::vector<uint8_t> file = picture.Pixels;
        // The encoded bytes are appended unchanged, so the run-length form is drawn correctly only
        // if its row offsets count from the entry's start and not from the start of the file.
        const uint32_t runsAt = static_cast<uint32_t>(file.size());
        file.insert(file.end(), runs->begin(), runs->end());
        const MemoryGraphics data(file);

        TestView plain;
        TestView runLength;
        Paint(plain, Entry(17, c.width, c.height, c.xoff, c.yoff), data, c.remap);
        Paint(runLength, Entry(21, c.width, c.height, c.xoff, c.yoff, runsAt), data, c.remap);
        EXPECT_TRUE(SamePixels(runLength, plain));

        // Equal views would not show a mistake that both decoders share, so the plain one is also
        // held against the picture itself. PlaceEntry gives the hot spot; adding the offsets gives
        // the image's top-left corner.
        const ViewOrigin o = PlaceEntry(Entry(1, c.width, c.height, c.xoff, c.yoff), 261, 261);
        TestView expected;
        DrawExpected(expected, picture, o.X + c.xoff, o.Y + c.yoff, c.remap);
        EXPECT_TRUE(SamePixels(plain, expected));
    }
}

// A place in the view, not in the image, with the index before remapping.
struct Pixel {
    int x, y;
    uint8_t index;
};

TEST(PaintSprite, RunLengthRows)
{
    // The data opens with a table of 16-bit offsets, low byte first, and half the first offset is
    // the number of rows. A run is a count byte, whose top bit marks the row's last run, then a
    // column and the pixels. In the first case 4 / 2 gives two rows. The one at 4 is 0x80 5, an
    // empty last run; the one at 6 is 0x82 1, two pixels from column 1, which land at 131 and 132
    // in view row 131.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int height;
        std::vector<Pixel> painted; // in the order painted; the last one at a place wins
    } cases[] = {
        { "an empty row consumes its column byte; index 0 is black",
            { 4, 0, 6, 0, 0x80, 5, 0x82, 1, 7, 0 }, 2, { { 131, 131, 7 }, { 132, 131, 0 } } },
        { "a first row-table value of 0 draws nothing", { 0, 0, 0x81, 0, 7 }, 5, {} },
        { "the row table decides the rows, not Height",
            { 6, 0, 9, 0, 12, 0, 0x81, 0, 1, 0x81, 0, 2, 0x81, 3, 3 }, 1,
            { { 130, 130, 1 }, { 130, 131, 2 }, { 133, 132, 3 } } },
        { "a later run overwrites an earlier one", { 2, 0, 3, 0, 1, 2, 3, 0x82, 1, 4, 5 }, 1,
            { { 130, 130, 1 }, { 131, 130, 2 }, { 132, 130, 3 }, { 131, 130, 4 },
                { 132, 130, 5 } } },
        { "rows may share data", { 6, 0, 10, 0, 6, 0, 0x81, 2, 8, 0, 0x81, 0, 9 }, 3,
            { { 132, 130, 8 }, { 130, 131, 9 }, { 132, 132, 8 } } },
        { "an odd first value is halved", { 5, 0, 5, 0, 0, 0x81, 0, 4 }, 1,
            { { 130, 130, 4 }, { 130, 131, 4 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestView view;
        Paint(view, Entry(5, 4, c.height), MemoryGraphics(c.bytes));
        TestView expected;
        for (const Pixel& p : c.painted)
            expected.Set(p.x, p.y, ColorOf(p.index));
        EXPECT_TRUE(SamePixels(view, expected));
    }
}

TEST(PaintSprite, OnlyTheExactFlagsValuesAct)
{
    // Data that draws something whether it is read as plain or as runs.
    const Picture picture = TestPicture(6, 4);
    const MemoryGraphics data(*spritewriter::EncodeRunLength(picture));
    // Flags are compared as whole values, not bit by bit: 9 contains both 1 and 8, and 0x0105
    // contains 5, yet neither draws or logs. Only the palette value 8 gives a log line, and it
    // paints nothing.
    const struct {
        uint16_t flags;
        bool draws;
        bool logs;
    } cases[] = {
        { 1, true, false },
        { 17, true, false },
        { 5, true, false },
        { 21, true, false },
        { 8, false, true },
        { 0, false, false },
        { 2, false, false },
        { 4, false, false },
        { 9, false, false },
        { 16, false, false },
        { 24, false, false },
        { 0x0101, false, false },
        { 0x0105, false, false },
        { 0x0108, false, false },
        { 0xFFFF, false, false },
    };
    const TestView background;
    for (const auto& c : cases) {
        TestView view;
        const auto line = Paint(view, Entry(c.flags, 6, 4), data);
        EXPECT_EQ(!SamePixels(view, background), c.draws) << "Flags " << c.flags;
        EXPECT_EQ(line.has_value(), c.logs) << "Flags " << c.flags;
    }
}

TEST(PaintSprite, PaletteEntryGivesItsLogLine)
{
    // The line shows the start address as eight hex digits, Width as an unsigned count and Xoff as
    // a signed first index. The extreme values would come out differently if either were read with
    // the wrong sign.
    const struct {
        TIndexEntry entry;
        const char* line;
    } cases[] = {
        { Entry(8, 236, 1, 10, 0, 0x1A2B0), "0001A2B0: 236 entries start at: 10" },
        { Entry(8, 0, 0, -1), "00000000: 0 entries start at: -1" },
        { Entry(8, 65535, 65535, -32768, 5, 0xFFFFFFFF),
            "FFFFFFFF: 65535 entries start at: -32768" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PaletteLogLine(c.entry), c.line);
        TestView view;
        // A palette entry needs no graphics data, so the null source must not keep its line from
        // being made.
        const auto line = PaintSprite(c.entry, nullptr, kPalette, {}, view.Surface());
        EXPECT_EQ(line, c.line);
        EXPECT_TRUE(SamePixels(view, TestView()));
    }
}

TEST(PaintSprite, NothingIsReadWithoutGraphics)
{
    // One view serves both calls, so the single comparison below covers the plain and the
    // run-length format together.
    TestView view;
    EXPECT_FALSE(PaintSprite(Entry(1, 3, 3), nullptr, kPalette, {}, view.Surface()));
    EXPECT_FALSE(PaintSprite(Entry(5, 3, 3), nullptr, kPalette, {}, view.Surface()));
    EXPECT_TRUE(SamePixels(view, TestView()));
}

TEST(PaintSprite, RemapAppliesInBothFormats)
{
    // The run-length bytes hold one row at offset 2 with a single last pixel at column 0. In the
    // scheme 25 case 243 becomes 202, which is itself a Color 2 index. A second remapping under
    // scheme 11 would turn it into 94, so the case shows that each pixel is remapped once.
    const struct {
        const char* name;
        uint16_t flags;
        std::vector<uint8_t> bytes;
        RemapSelection remap;
        uint8_t paletteIndex;
    } cases[] = {
        { "plain, start-up Color 1", 1, { 249 }, {}, 64 },
        { "runs, start-up Color 1", 5, { 2, 0, 0x81, 0, 249 }, {}, 64 },
        { "plain, Color 1 scheme 2", 1, { 254 }, { 2, 11 }, 21 },
        { "runs, Color 2 scheme 26", 5, { 2, 0, 0x81, 0, 210 }, { 22, 26 }, 69 },
        { "runs, Color 1 scheme 25 lands in Color 2 untranslated", 5, { 2, 0, 0x81, 0, 243 },
            { 25, 11 }, 202 },
    };
    for (const auto& c : cases) {
        TestView view;
        Paint(view, Entry(c.flags, 1, 1), MemoryGraphics(c.bytes), c.remap);
        EXPECT_EQ(rendertest::Rgb(view.Surface().PixelAt(130, 130)),
            rendertest::Rgb(PaletteColor(kPalette, c.paletteIndex)))
            << c.name;
    }
    // The loop takes its expected colours from the same palette as the renderer; this fixed value
    // ties one of them to a known colour.
    EXPECT_EQ(rendertest::Rgb(PaletteColor(kPalette, 64)), "A33B3B");
}

TEST(PaintSprite, PlainDataEndingEarlyDrawsWhatThereIs)
{
    // Width 5000 puts the left edge at 261 - 5000 = -4739, so the view shows columns 4739 to 4999.
    // With 4800 bytes of the second row present, 61 of its pixels are in view; with 4000, none
    // are. The first row is complete in both cases.
    const struct {
        const char* name;
        int width, height;
        size_t length; // bytes of the picture present in the file
    } cases[] = {
        { "no data", 20, 10, 0 },
        { "one byte", 20, 10, 1 },
        { "one row less a byte", 20, 10, 19 },
        { "one row", 20, 10, 20 },
        { "mid picture", 20, 10, 151 },
        { "a view-sized picture cut after many rows", 261, 261, 261 * 255 + 100 },
        { "row too wide to read whole, cut in view", 5000, 3, 5000 + 4800 },
        { "row too wide to read whole, cut before the view", 5000, 3, 5000 + 4000 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture(c.width, c.height);
        // Values run from 1 to 250 and are never 0, so the only transparent pixels in the expected
        // picture are those cleared below for the missing bytes.
        for (size_t i = 0; i < picture.Pixels.size(); ++i)
            picture.Pixels[i] = static_cast<uint8_t>(1 + i % 250);
        Picture present = picture;
        std::fill(present.Pixels.begin() + static_cast<std::ptrdiff_t>(c.length),
            present.Pixels.end(), 0);

        const TIndexEntry entry = Entry(1, c.width, c.height);
        const std::vector<uint8_t> bytes(
            picture.Pixels.begin(), picture.Pixels.begin() + static_cast<std::ptrdiff_t>(c.length));
        TestView view;
        Paint(view, entry, MemoryGraphics(bytes));

        const ViewOrigin o = PlaceEntry(entry, 261, 261);
        TestView expected;
        DrawExpected(expected, present, o.X, o.Y);
        EXPECT_TRUE(SamePixels(view, expected));
    }
}

TEST(PaintSprite, RunLengthDataEndingEarly)
{
    const Picture picture = TestPicture(30, 12);
    const std::vector<uint8_t> runs = *spritewriter::EncodeRunLength(picture);
    const TIndexEntry entry = Entry(5, 30, 12);
    const ViewOrigin o = PlaceEntry(entry, 261, 261);

    // Goes through each possible length, from no data to the whole encoding, so that a cut falls
    // once at each byte of the row table, the run headers and the pixels.
    for (size_t cut = 0; cut <= runs.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const MemoryGraphics data(
            std::vector<uint8_t>(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(cut)));
        TestView view;
        Paint(view, entry, data);

        TestView stepwise;
        PaintSpriteStepByStep(entry, &data, kPalette, {}, stepwise.Surface());
        EXPECT_TRUE(SamePixels(view, stepwise));

        // Rows whose data lies wholly inside what is left are drawn in full; rows whose data
        // starts past the cut, or whose row-table entry is cut, stay background. A row cut
        // inside its runs is left to the comparison with the step-by-step painter above.
        TestView whole;
        DrawExpected(whole, picture, o.X, o.Y);
        TestView expected;
        for (int r = 0; r < picture.Height; ++r) {
            const size_t at = 2 * static_cast<size_t>(r);
            // The offsets come from the uncut encoding, low byte first. A row's end is taken as
            // the next row's start, or the end of the data for the last row, which relies on the
            // encoder storing the rows in order.
            const size_t rowStart = runs[at] | (runs[at + 1] << 8);
            const size_t rowEnd
                = r + 1 < picture.Height ? (runs[at + 2] | (runs[at + 3] << 8)) : runs.size();
            // Both bytes of the row's table entry must be present. With a cut at 5, row 2 has its
            // entry at bytes 4 and 5, and 4 + 2 is more than 5, so the row counts as missing.
            const bool tableCut = at + 2 > cut;
            // Stays null for a row that must not be drawn, which leaves the background in place.
            // Copying from the painted view itself makes a partly cut row match here.
            const TestView* source = nullptr;
            if (!tableCut && rowEnd <= cut)
                source = &whole;
            else if (!tableCut && rowStart < cut)
                source = &view;
            const int y = static_cast<int>(o.Y) + r;
            for (int x = 0; x < 261 && source != nullptr; ++x)
                expected.Set(x, y, source->Surface().PixelAt(x, y));
        }
        EXPECT_TRUE(SamePixels(view, expected));
    }
}

TEST(PaintSprite, RowWithoutALastRunEndsAfterTheRunCap)
{
    // One row of 400 one-pixel runs, none marked last; run i paints column i mod 256, so any
    // run past the cap would repaint a column already drawn.
    std::vector<uint8_t> bytes = { 2, 0 };
    // The cast wraps the column at 256. Following run 259 would repaint column 3 with index 10,
    // where run 3 had put the black index 4.
    for (int i = 0; i < 400; ++i) {
        bytes.push_back(0x01);
        bytes.push_back(static_cast<uint8_t>(i));
        bytes.push_back(static_cast<uint8_t>(1 + i % 250));
    }
    TestView view;
    // Offset -130 moves column 0 to the view's left edge, so all 256 columns a byte can name are
    // in view. Width 0 also shows that the runs, not the record, decide how far a row reaches.
    Paint(view, Entry(5, 0, 1, -130, 0), MemoryGraphics(bytes));

    TestView expected;
    for (int column = 0; column < 256; ++column)
        expected.Set(column, 130, ColorOf(static_cast<uint8_t>(1 + column % 250)));
    EXPECT_TRUE(SamePixels(view, expected));
}

TEST(PaintSprite, EveryRowOnOneEndlessChainInA64MiBFile)
{
    // 32767 rows all pointing at one chain of 127-pixel runs at column 0 that is never
    // marked last and fills the file; run k's pixels are index 1 + k mod 200.
    constexpr size_t kFileSize = 64u << 20;
    std::vector<uint8_t> file(kFileSize);
    for (int r = 0; r < 32767; ++r) {
        // Each table entry is 0xFFFE, or 65534. That is both the table's length, giving 65534 / 2
        // = 32767 rows, and the place right after it where the chain begins.
        file[2 * r] = 0xFE;
        file[2 * r + 1] = 0xFF;
    }
    size_t at = 65534;
    // A run takes 129 bytes, two for count and column and 127 for pixels. The condition keeps the
    // last one whole within the file.
    for (int run = 0; at + 129 <= kFileSize; ++run, at += 129) {
        file[at] = 127;
        file[at + 1] = 0;
        std::fill_n(file.begin() + static_cast<std::ptrdiff_t>(at + 2), 127,
            static_cast<uint8_t>(1 + run % 200));
    }
    const CountingGraphics data(std::move(file));
    TestView view;
    Paint(view, Entry(5, 127, 32767), data);

    // Every row of the view shows the last run followed, run 255.
    TestView expected;
    // Runs 0 to 255 make 256 in all, and each covers the one before, so the last leaves index 1 +
    // 55 = 56. Stopping one run earlier or later would leave 55 or 57.
    const Color last = ColorOf(static_cast<uint8_t>(1 + 255 % 200));
    // The image is far taller than the view and is pulled up until its last row meets the bottom
    // edge, so all 261 view rows are covered. Across, it fits from column 130 to 256.
    for (int y = 0; y < 261; ++y)
        for (int x = 130; x < 257; ++x)
            expected.Set(x, y, last);
    EXPECT_TRUE(SamePixels(view, expected));
    EXPECT_LE(data.Largest, 64u * 1024);
}

TEST(PaintSprite, HugeOrMisplacedEntriesReadLittle)
{
    const std::vector<uint8_t> small(1000, 7);
    // The plain entries near the end do have ten bytes, but those belong to pixels above and left
    // of the view. In the last case the two bytes left read as offset 0x0707, or 1799, which
    // claims 899 rows and puts the first at 998 + 1799, past the 1000 bytes.
    const struct {
        const char* name;
        TIndexEntry entry;
    } cases[] = {
        { "plain 65535 x 65535 near the end", Entry(1, 65535, 65535, 0, 0, 990) },
        { "plain 4096 x 65535 near the end", Entry(1, 4096, 65535, 0, 0, 990) },
        { "plain past the end", Entry(1, 200, 200, 0, 0, 0xFFFFFFFF) },
        { "runs past the end", Entry(5, 200, 200, 0, 0, 0xFFFFFFFF) },
        { "runs with rows past the end", Entry(5, 10, 10, 0, 0, 998) },
    };
    for (const auto& c : cases) {
        const CountingGraphics data(small);
        TestView view;
        Paint(view, c.entry, data);
        EXPECT_TRUE(SamePixels(view, TestView())) << c.name;
        EXPECT_LE(data.Largest, 64u * 1024) << c.name;
        // The limit holds for entries claiming up to 65535 rows, so a failed read must not be
        // tried again for each row.
        EXPECT_LE(data.Calls, 4) << c.name;
    }
}

// Random entries over random and well-formed data, in views of several sizes: the fast
// decoders must leave exactly the pixels of the one-step-at-a-time painter.
TEST(PaintSprite, MatchesTheStepByStepPainter)
{
    // The fixed seed makes a failing trial come back when the test is run again with the same
    // library. All choices draw from this one engine, so adding or moving a pick changes the
    // trials that follow.
    std::mt19937 random(20240611);
    auto pick
        = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const int viewSizes[][2] = { { 261, 261 }, { 1, 1 }, { 17, 300 }, { 300, 5 } };

    for (int trial = 0; trial < 400; ++trial) {
        // Half the trials stay small, so that images fit a view whole and sizes of 0 come up; the
        // other half can exceed the views and be clipped.
        const int width = pick(0, 1) ? pick(0, 40) : pick(0, 700);
        const int height = pick(0, 1) ? pick(0, 40) : pick(0, 400);
        std::vector<uint8_t> file(static_cast<size_t>(pick(0, 6000)));
        for (uint8_t& b : file)
            b = static_cast<uint8_t>(pick(0, 3) == 0 ? 0 : pick(0, 255));
        uint16_t flags = pick(0, 1) ? 1 : 5;
        // About half the run-length trials get a well-formed encoding in front of the random
        // bytes, and the rest decode noise. The picture is capped at 300 x 200, and one that
        // cannot be stored as runs leaves the noise alone. The entry keeps the uncapped size.
        if (flags == 5 && pick(0, 1)) {
            Picture p(std::min(width, 300), std::min(height, 200));
            for (uint8_t& b : p.Pixels)
                b = static_cast<uint8_t>(pick(0, 2) == 0 ? 0 : pick(1, 255));
            if (auto runs = spritewriter::EncodeRunLength(p))
                file.insert(file.begin(), runs->begin(), runs->end());
        }
        // One trial in five starts at a random place, up to 10 bytes past the end, so decoding can
        // begin in the middle of an encoding or find no data.
        const uint32_t start = pick(0, 4) == 0
            ? static_cast<uint32_t>(pick(0, static_cast<int>(file.size()) + 10))
            : 0;
        const TIndexEntry entry
            = Entry(flags, width, height, pick(-400, 400), pick(-400, 400), start);
        const RemapSelection remap { pick(-1, 31), pick(-1, 31) };
        const auto& size = viewSizes[trial % std::size(viewSizes)];
        // Takes over the bytes, so the start address, which depends on the file's size, has to be
        // chosen before this.
        const MemoryGraphics data(std::move(file));

        TestView fast(size[0], size[1]);
        TestView stepwise(size[0], size[1]);
        PaintSprite(entry, &data, kPalette, remap, fast.Surface());
        PaintSpriteStepByStep(entry, &data, kPalette, remap, stepwise.Surface());
        // An assertion, so the test ends at the first trial that differs and prints what is needed
        // to recognise the entry.
        ASSERT_TRUE(SamePixels(fast, stepwise))
            << "trial " << trial << ", Flags " << flags << ", " << width << " x " << height
            << ", Xoff " << entry.Xoff << ", Yoff " << entry.Yoff;
    }
}

} // namespace
