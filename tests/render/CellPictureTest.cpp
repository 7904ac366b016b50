/*
 * Checks cell pictures, whole-image decodes, index summaries and the wording shown for cells, all
 * on small data built in memory. The drawing tests share one path: an entry and its bytes are
 * decoded to a whole image, the image and a colour table make a cell picture, and each cell pixel
 * is compared with one worked out here from the same image. That comparison takes the decode as
 * given, so separate tests check its flags for missing data and for images that were cut. The
 * summary tests need only the index and the size of the graphics file.
 */
#include <CellPicture.h>
#include <CellWording.h>
#include <GraphicsSource.h>
#include <IndexSummary.h>
#include <SpriteWriter.h>
#include <ViewSurface.h>
#include <WholeImage.h>
#include <gtest/gtest.h>
#include <random>

using namespace render;
using gamedata::MemoryGraphics;
using gamedata::TIndexEntry;
using spritewriter::Picture;

namespace {

const TGamePalette kPalette = CreateGamePalette();
// Opaque, to agree with the averaged pixels, whose top byte is set to FF and not averaged.
constexpr uint32_t kBackground = 0xFF123456;

// The arguments are in another order than the record, which has the start first. The casts narrow
// silently, so sizes must stay within 0 to 65535 and offsets within 16 signed bits.
TIndexEntry Entry(
    uint16_t flags, int width, int height, int xoff = 0, int yoff = 0, uint32_t start = 0)
{
    return { start, static_cast<uint16_t>(width), static_cast<uint16_t>(height),
        static_cast<int16_t>(xoff), static_cast<int16_t>(yoff), flags };
}

// Holes (left of column 200, so it stays storable as runs), both remap ranges, black; a
// triangle keeps a large run-length picture's rows within reach of its row table.
Picture TestPicture(int width, int height, unsigned seed, bool triangle = false)
{
    // Thirteen indices, matching the % 13 below. Zero is not among them, so a zero in the picture
    // is always a hole.
    static const uint8_t kIndices[] = { 1, 9, 10, 64, 120, 202, 208, 213, 226, 243, 249, 254, 255 };
    // The standard fixes this generator's output, and plain remainders are used instead of a
    // distribution, so a seed gives the same picture with every library.
    std::mt19937 random(seed);
    Picture p(width, height);
    // With the triangle, row y keeps only columns up to width - y: in a picture 300 wide, row 100
    // ends at column 200 and row 279 at column 21.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.At(x, y) = (x < 200 && random() % 5 == 0) || (triangle && x + y > width)
                ? 0
                : kIndices[random() % 13];
    return p;
}

std::string Hex(uint32_t pixel)
{
    char text[9];
    // The top byte is masked off, so at most six digits and the end mark are written and nine
    // bytes are enough.
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(pixel & 0xFFFFFFu));
    return text;
}

// The colour of image pixel (x, y) of the picture area, straight from the whole image.
uint32_t ImageColour(const WholeImage& image, const CodeColours& colours, int64_t x, int64_t y)
{
    // The picture area need not begin at the image's own origin, so x and y count from its corner.
    const ImageRect area = image.Picture();
    return colours[image.CodeAt(area.Left + x, area.Top + y)];
}

// Cell pixel (i, j) of a picture area of W x H scaled down to w x h, computed on its own:
// every image pixel the cell pixel's rectangle touches, weighted by the overlap (in units of
// 1/w by 1/h of an image pixel), the sums divided by W x H and rounded half up.
uint32_t IndependentAverage(
    const WholeImage& image, const CodeColours& colours, int w, int h, int i, int j)
{
    const int64_t W = image.Picture().Width;
    const int64_t H = image.Picture().Height;
    uint64_t sum[3] = {};
    // j * H / h rounds down to the first row touched, and the loop ends once a row's top, y * h,
    // reaches the rectangle's bottom, (j + 1) * H. Whole numbers throughout keep the result exact.
    for (int64_t y = j * H / h; y < H && y * h < (j + 1) * H; ++y) {
        const int64_t oy = std::min((y + 1) * h, (j + 1) * H) - std::max(y * h, j * H);
        for (int64_t x = i * W / w; x < W && x * w < (i + 1) * W; ++x) {
            // For W = 65 and w = 64, cell pixel 0 spans 0 to 65: image pixel 0 gives 64 and pixel
            // 1 gives 1. Cell pixel 1 spans 65 to 130 and takes 63 from pixel 1 and 2 from pixel
            // 2. Each adds up to W.
            const int64_t ox = std::min((x + 1) * w, (i + 1) * W) - std::max(x * w, i * W);
            const uint32_t c = ImageColour(image, colours, x, y);
            for (int k = 0; k < 3; ++k)
                sum[k] += ((c >> (16 - 8 * k)) & 0xFF) * static_cast<uint64_t>(ox * oy);
        }
    }
    // The overlaps of one cell pixel add up to exactly W x H, so that is the divisor, and adding
    // half of it first rounds to nearest.
    const auto total = static_cast<uint64_t>(W * H);
    uint32_t pixel = 0xFF000000u;
    for (int k = 0; k < 3; ++k)
        pixel |= static_cast<uint32_t>((sum[k] + total / 2) / total) << (16 - 8 * k);
    return pixel;
}

// Checks a cell picture against the whole image: at a whole factor every image pixel a
// k x k square of its colour; scaled down, every pixel the independent area average.
::testing::AssertionResult MatchesWholeImage(
    const CellPicture& picture, const WholeImage& image, const CodeColours& colours)
{
    const CellFit fit = picture.Fit;
    // A fit of 0 x 0 compares nothing and succeeds, so emptiness has to be tested separately.
    for (int j = 0; j < fit.Height; ++j) {
        for (int i = 0; i < fit.Width; ++i) {
            // Factor 0 marks a picture that was scaled down. At factor 21, cell pixels 0 to 20
            // show image pixel 0 and 21 to 41 show pixel 1.
            const uint32_t want = fit.Factor > 0
                ? ImageColour(image, colours, i / fit.Factor, j / fit.Factor)
                : IndependentAverage(image, colours, fit.Width, fit.Height, i, j);
            if (picture.At(i, j) != want)
                return ::testing::AssertionFailure()
                    << "cell pixel (" << i << ", " << j << ") is " << Hex(picture.At(i, j))
                    << ", not " << Hex(want) << " (factor " << fit.Factor << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(CellPicture, FitIntoCell)
{
    // An image that fits is enlarged by the largest whole factor: 64 / 3 gives 21, so 3 x 2
    // becomes 63 x 42. A larger one has its longer side set to the cell's and the other rounded:
    // 280 * 128 / 300 = 119.47 gives 119. If the image or the cell has no size, the fit is empty.
    const struct {
        int64_t width, height;
        int side;
        CellFit fit;
    } cases[] = {
        { 3, 2, 64, { 63, 42, 21 } },
        { 64, 64, 64, { 64, 64, 1 } },
        { 33, 20, 64, { 33, 20, 1 } },
        { 32, 32, 96, { 96, 96, 3 } }, // 64 pixels at a scale of 1.5
        { 65, 10, 64, { 64, 10, 0 } }, // 9.85 rounds up
        { 10, 300, 64, { 2, 64, 0 } },
        { 300, 280, 128, { 128, 119, 0 } }, // 119.47
        { 1000, 1, 64, { 64, 1, 0 } }, // never thinner than one pixel
        { 65535, 65535, 48, { 48, 48, 0 } },
        { 0, 5, 64, {} },
        { 5, 5, 0, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitIntoCell(c.width, c.height, c.side), c.fit)
            << c.width << " x " << c.height << " into " << c.side;
}

// Entries of both kinds, smaller and larger than cells of the sizes the sheet offers at the
// screen scales it meets, against the whole-image decode.
TEST(CellPicture, MatchesTheWholeImage)
{
    const struct {
        const char* name;
        // Chooses the stored form and also the triangle in TestPicture, which the 300 x 280
        // picture needs.
        bool runs;
        int width, height, xoff, yoff;
        RemapSelection remap;
    } cases[] = {
        { "plain, both remap ranges", false, 24, 12, 0, 0, { 2, 26 } },
        { "runs, both remap ranges", true, 40, 30, -20, -29, { 5, 11 } },
        { "runs larger than the main view", true, 300, 280, -150, -140, {} },
        { "plain larger than a cell one way", false, 130, 20, 0, 0, {} },
        { "plain taller than wide", false, 7, 200, 0, 0, {} },
        { "offsets far from the image", false, 10, 6, -400, -300, {} },
    };
    for (const auto& c : cases) {
        const Picture source
            = TestPicture(c.width, c.height, static_cast<unsigned>(c.width), c.runs);
        // The result can be empty if the picture cannot be stored as runs. That matters only for
        // the rows that use it, hence the condition in the assertion.
        const auto runs = spritewriter::EncodeRunLength(source);
        ASSERT_TRUE(!c.runs || runs) << c.name;
        const std::vector<uint8_t> data = c.runs ? *runs : source.Pixels;
        const MemoryGraphics graphics(data);
        const WholeImage image
            = DecodeWholeImage(Entry(c.runs ? 5 : 1, c.width, c.height, c.xoff, c.yoff), &graphics);
        // The data must be complete, or missing pixels would look the same on both sides of the
        // comparison and prove nothing.
        ASSERT_FALSE(image.DataPastEnd()) << c.name;
        const CodeColours colours = ColoursOfCodes(kPalette, c.remap, kBackground);
        // The range reaches both ways of drawing: 24 x 12 is enlarged tenfold at 256, while 300 x
        // 280 is scaled down at every side.
        for (int side : { 32, 48, 64, 72, 96, 128, 160, 192, 256 }) {
            const CellPicture picture = MakeCellPicture(image, side, colours);
            // The picture area only: the reach to a far hot spot is left out.
            EXPECT_EQ(picture.Fit, FitIntoCell(c.width, c.height, side)) << c.name;
            EXPECT_TRUE(MatchesWholeImage(picture, image, colours)) << c.name << ", side " << side;
        }
    }
}

TEST(CellPicture, RunsPastWidthAreInThePicture)
{
    // Width 4, but the row's run paints 3 pixels from column 250.
    const MemoryGraphics data({ 2, 0, 0x83, 250, 7, 8, 9 });
    const WholeImage image = DecodeWholeImage(Entry(5, 4, 1), &data);
    const CodeColours colours = ColoursOfCodes(kPalette, {}, kBackground);
    const CellPicture picture = MakeCellPicture(image, 64, colours);
    // The area runs to column 252, so it is 253 x 1 and must shrink. Fitted by the entry's width
    // of 4, it would have been enlarged 16 times instead.
    EXPECT_EQ(picture.Fit, (CellFit { 64, 1, 0 }));
    EXPECT_TRUE(MatchesWholeImage(picture, image, colours));
    // The last cell pixel covers columns from 63 * 253 / 64 = 249.05 up to 253, which takes in all
    // three painted ones.
    EXPECT_NE(picture.At(63, 0), kBackground); // the run's pixels, at the right end
}

TEST(CellPicture, AnEntryThatDrawsNothingIsEmpty)
{
    // There are bytes to read at the start, so the emptiness comes from the flags or the zero
    // width and not from missing data.
    const MemoryGraphics data(std::vector<uint8_t>(64, 7));
    const CodeColours colours = ColoursOfCodes(kPalette, {}, kBackground);
    for (const TIndexEntry& entry : { Entry(8, 236, 0, 10), Entry(2, 4, 4), Entry(1, 0, 5) })
        EXPECT_TRUE(MakeCellPicture(DecodeWholeImage(entry, &data), 64, colours).IsEmpty())
            << entry.Flags;
}

TEST(CellPicture, HostileEntriesAreBoundedAndMarked)
{
    const CodeColours colours = ColoursOfCodes(kPalette, {}, kBackground);
    // A chain of runs that never ends: the row's runs go on to the end of the data.
    std::vector<uint8_t> neverEnds { 2, 0 };
    // Each run paints two pixels from column 5. None has the 0x80 bit that marks a row's last run,
    // so the decoder goes on until the data stops.
    for (int i = 0; i < 100; ++i)
        neverEnds.insert(neverEnds.end(), { 0x02, 5, 9, 9 });
    // 32767 rows, all pointing at one empty run.
    std::vector<uint8_t> manyRows(2 * 32767 + 2);
    // The row table's first offset also tells how many rows there are, at two bytes each. 2 *
    // 32767 = 65534 is the largest even offset 16 bits can hold, and it points just behind the
    // table.
    for (int r = 0; r < 32767; ++r) {
        manyRows[2 * r] = static_cast<uint8_t>((2 * 32767) & 0xFF);
        manyRows[2 * r + 1] = static_cast<uint8_t>((2 * 32767) >> 8);
    }
    // A last run of length zero; the zero byte left after it is its column, so nothing is read
    // past the end.
    manyRows[2 * 32767] = 0x80;
    const struct {
        const char* name;
        TIndexEntry entry;
        std::vector<uint8_t> data;
        bool pastEnd;
        // Cut means the decode stopped at its own bounds, which is separate from running out of
        // data: the first row has both, the 32767 rows only the cut.
        bool cut;
    } cases[] = {
        { "65535 x 65535", Entry(1, 65535, 65535), std::vector<uint8_t>(5000, 9), true, true },
        { "a chain of runs that never ends", Entry(5, 8, 1), neverEnds, true, false },
        { "32767 rows", Entry(5, 8, 8), manyRows, false, true },
        { "plain data past the end", Entry(1, 20, 20), std::vector<uint8_t>(390, 9), true, false },
        { "starts past the end", Entry(5, 20, 20, 0, 0, 1000), std::vector<uint8_t>(10, 9), true,
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MemoryGraphics graphics(c.data);
        const WholeImage image = DecodeWholeImage(c.entry, &graphics);
        EXPECT_EQ(image.DataPastEnd(), c.pastEnd);
        EXPECT_EQ(image.DecodeCut(), c.cut);
        // Either condition alone is enough to mark the cell.
        EXPECT_TRUE(CellMarked(image));
        const CellPicture picture = MakeCellPicture(image, 64, colours);
        // Whatever size the entry claims, the picture made for it may not outgrow the cell.
        EXPECT_LE(picture.Fit.Width, 64);
        EXPECT_LE(picture.Fit.Height, 64);
        EXPECT_TRUE(MatchesWholeImage(picture, image, colours));
        // The row with both conditions is checked for the past-the-end wording only.
        const std::string tip = CellToolTip(7, image, c.data.size());
        EXPECT_NE(tip.find(c.pastEnd ? "past the end of the graphics file" : "The image is cut"),
            std::string::npos)
            << tip;
    }
}

TEST(WholeImage, DataPastEnd)
{
    const struct {
        const char* name;
        TIndexEntry entry;
        std::vector<uint8_t> data;
        // A plain image needs width x height bytes, and a start equal to the file's size is
        // already past the end. For runs, each part counts: a first offset of 4 promises two rows,
        // so a table of three bytes is short, and 0x01 lacks the last-run bit, so another run is
        // looked for after its pixel.
        bool pastEnd;
    } cases[] = {
        { "plain, every byte there", Entry(1, 3, 2), { 1, 2, 3, 4, 5, 6 }, false },
        { "plain, its last byte missing", Entry(1, 3, 2), { 1, 2, 3, 4, 5 }, true },
        { "plain, starting past the end", Entry(1, 3, 2, 0, 0, 6), { 1, 2, 3, 4, 5, 6 }, true },
        { "runs, every byte there", Entry(5, 3, 1), { 2, 0, 0x83, 0, 7, 8, 9 }, false },
        { "runs, a run's pixels cut", Entry(5, 3, 1), { 2, 0, 0x83, 0, 7, 8 }, true },
        { "runs, a run's column missing", Entry(5, 3, 1), { 2, 0, 0x83 }, true },
        { "runs, the row table cut", Entry(5, 3, 2), { 4, 0, 0x80 }, true },
        { "runs, the last run never comes", Entry(5, 3, 1), { 2, 0, 0x01, 0, 7 }, true },
        { "runs, no rows", Entry(5, 3, 1), { 0, 0 }, false },
        { "runs, the row count missing", Entry(5, 3, 1), { 2 }, true },
    };
    for (const auto& c : cases) {
        const MemoryGraphics graphics(c.data);
        EXPECT_EQ(DecodeWholeImage(c.entry, &graphics).DataPastEnd(), c.pastEnd) << c.name;
    }
}

TEST(IndexSummary, CountsFromTheIndexAlone)
{
    spritewriter::SpriteFileWriter writer;
    writer.Add(Entry(1, 2, 1), { 5, 6 });
    // Flags 17 and 21 are 1 and 5 with 16 added, and they still count as plain and run-length.
    writer.Add(Entry(17, 1, 1), { 5 });
    writer.Add(Entry(5, 1, 1), { 2, 0, 0x81, 0, 9 });
    writer.Add(Entry(21, 1, 1), { 2, 0, 0x81, 0, 9 });
    writer.AddRecord(Entry(8, 236, 0, 10, 0, 0x1A2B0)); // a palette's address is not counted
    // An entry that draws nothing is left out of the past-the-end count, however large its start.
    writer.AddRecord(Entry(2, 1, 1, 0, 0, 0x7FFFFFFF));
    // This start equals the size given below, so it is the first offset past the end; the next
    // record lies one byte further.
    writer.AddRecord(Entry(1, 4, 4, 0, 0, 0x100000));
    writer.AddRecord(Entry(5, 4, 4, 0, 0, 0x100001));
    std::vector<uint8_t> index = writer.Index();
    index.resize(index.size() + 9, 1); // a partial record is no entry
    const gamedata::SpriteIndex sprites(index);

    const IndexSummary s = SummariseIndex(sprites, 0x100000);
    EXPECT_EQ(s.Entries, 8);
    EXPECT_EQ(s.Plain, 3);
    EXPECT_EQ(s.RunLength, 3);
    EXPECT_EQ(s.Palettes, 1);
    EXPECT_EQ(s.Nothing, 1);
    EXPECT_EQ(s.ImagesPastEnd, 2);
    EXPECT_EQ(IndexSummaryText(s),
        "8 entries: 6 images (3 plain, 3 run-length), 1 palette, 1 draws nothing. 2 images "
        "start past the end of the graphics file (1.0 MB): the index and the graphics file may "
        "not belong together, as when the index of one release of the game sits beside the "
        "graphics file of another (the complete release's index has 69,917 entries and its "
        "graphics file is about 39 MB).");

    // Without a known size no start can be judged, so the count stays 0 and the warning is left
    // out of the text.
    const IndexSummary unknownSize = SummariseIndex(sprites, std::nullopt);
    EXPECT_EQ(unknownSize.ImagesPastEnd, 0);
    EXPECT_EQ(IndexSummaryText(unknownSize),
        "8 entries: 6 images (3 plain, 3 run-length), 1 palette, 1 draws nothing.");
    // An empty index is still summed up, with plural wording for zero.
    EXPECT_EQ(IndexSummaryText(SummariseIndex(gamedata::SpriteIndex(), 0)),
        "0 entries: 0 images (0 plain, 0 run-length), 0 palettes, 0 draw nothing.");
}

TEST(IndexSummary, GroupDigits)
{
    EXPECT_EQ(GroupDigits(0), "0");
    EXPECT_EQ(GroupDigits(999), "999");
    EXPECT_EQ(GroupDigits(1000), "1,000");
    EXPECT_EQ(GroupDigits(69917), "69,917");
    EXPECT_EQ(GroupDigits(1234567), "1,234,567");
    // The sign is not a digit: grouping starts after it.
    EXPECT_EQ(GroupDigits(-4096), "-4,096");
}

TEST(CellWording, NamesAndTips)
{
    // Numbers are padded to five digits, and longer ones are kept whole.
    EXPECT_EQ(EntryNumberText(231), "00231");
    EXPECT_EQ(EntryNumberText(123456), "123456");
    // The name is made from the record alone, with no decode, so it cannot tell whether the data
    // is there.
    EXPECT_EQ(CellAccessibleName(231, Entry(5, 32, 32)), "entry 00231, image 32 \u00D7 32");
    EXPECT_EQ(CellAccessibleName(0, Entry(17, 3, 2)), "entry 00000, image 3 \u00D7 2");
    EXPECT_EQ(CellAccessibleName(2, Entry(8, 236, 0, 10)), "entry 00002, palette");
    EXPECT_EQ(CellAccessibleName(6, Entry(2, 2, 2)), "entry 00006, draws nothing");

    const MemoryGraphics data({ 1, 2, 3, 4, 5, 6 });
    // For a palette the record's fields are read differently: the width is the number of entries
    // and Xoff is the first index.
    EXPECT_EQ(CellToolTip(2, DecodeWholeImage(Entry(8, 236, 0, 10, 0, 0x1A2B0), &data), 6),
        "Entry 00002: palette\n0001A2B0: 236 entries start at: 10");
    EXPECT_EQ(CellToolTip(6, DecodeWholeImage(Entry(2, 2, 2), &data), 6),
        "Entry 00006: Flags 0002, draws nothing");
    // All six bytes are there, so the cell has no mark and the tip stays at one line.
    const WholeImage plain = DecodeWholeImage(Entry(1, 3, 2, -1, -1), &data);
    EXPECT_FALSE(CellMarked(plain));
    EXPECT_EQ(CellToolTip(0, plain, 6),
        "Entry 00000: plain image 3 \u00D7 2 at 00000000, Xoff -1, Yoff -1");
    // Start 6 in a file of 6 bytes: not one pixel is there, so the tip also says that nothing is
    // painted.
    const WholeImage past = DecodeWholeImage(Entry(1, 3, 2, 0, 0, 6), &data);
    EXPECT_EQ(CellToolTip(9, past, 6),
        "Entry 00009: plain image 3 \u00D7 2 at 00000006, Xoff 0, Yoff 0\nIt starts past the end "
        "of the graphics file (6 bytes): nothing is drawn.\nThis image paints no pixels.");
    // From offset 2 only four of the six bytes exist, so part of the image is drawn and the
    // wording changes.
    const WholeImage partly = DecodeWholeImage(Entry(1, 3, 2, 0, 0, 2), &data);
    EXPECT_EQ(CellToolTip(9, partly, 6),
        "Entry 00009: plain image 3 \u00D7 2 at 00000002, Xoff 0, Yoff 0\nIts data runs past "
        "the end of the graphics file (6 bytes): only what is there is drawn.");
    // A run-length box wider than the bounds reach: the picture is cut there.
    const MemoryGraphics runs({ 2, 0, 0x81, 0, 9 });
    // The data is complete and paints a single pixel; it is the claimed width alone that brings
    // the mark.
    const WholeImage wide = DecodeWholeImage(Entry(5, 65535, 1), &runs);
    EXPECT_TRUE(CellMarked(wide));
    EXPECT_NE(CellToolTip(1, wide, 5).find("The image is cut"), std::string::npos);
}
