/*
 * Decodes sprite entries into WholeImage objects and holds them against other painters and against
 * hand-worked bytes. The comparison tests share one path: TestPicture or random bytes supply the
 * data, Entry builds the index record, DecodeWholeImage turns both into pixel codes, and LayOnto
 * colours those codes onto a TestView where PlaceEntry put the entry, so that SamePixels can
 * compare it with what PaintSprite or PaintSpriteStepByStep drew. The other tests query the image
 * directly for pixel states, remap descriptions and limits on size, memory and reads.
 */
#include "RenderTestSupport.h"

#include <GraphicsSource.h>
#include <SpriteRenderer.h>
#include <SpriteWriter.h>
#include <StepByStepPainter.h>
#include <WholeImage.h>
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
// Has to be the colour an unpainted TestView holds, since LayOnto writes it for unpainted codes
// while the painters leave such pixels as they were.
constexpr Color kBackground = TestView::kBackground;

TIndexEntry Entry(
    uint16_t flags, int width, int height, int xoff = 0, int yoff = 0, uint32_t start = 0)
{
    // The start comes last among the parameters but first in the record. The casts keep the full
    // 16-bit ranges, so 65535 works as a side and -32768 as an offset.
    return { start, static_cast<uint16_t>(width), static_cast<uint16_t>(height),
        static_cast<int16_t>(xoff), static_cast<int16_t>(yoff), flags };
}

// The colour a whole image shows at (x, y) under `remap`: what the magnifier paints.
Color ShownColour(const WholeImage& image, int64_t x, int64_t y, const RemapSelection& remap)
{
    const uint16_t code = image.CodeAt(x, y);
    // Codes below 256 are palette indices, 0 included, so a zero painted by a run shows palette
    // colour 0. Everything from 256 up counts as unpainted, whether transparent or outside the
    // data.
    if (code >= 256)
        return kBackground;
    return PaletteColor(kPalette, RemapColor(static_cast<uint8_t>(code), remap));
}

// The whole image laid onto a view the way PaintSprite places the entry, for comparing the
// two: image pixel (x, y) at (left + x, top + y).
void LayOnto(
    TestView& view, const WholeImage& image, int64_t left, int64_t top, const RemapSelection& remap)
{
    // Image coordinates can be negative here, because the shown area also reaches out to the hot
    // spot.
    const ImageRect shown = image.Shown();
    for (int64_t y = shown.Top; y < shown.Bottom(); ++y) {
        for (int64_t x = shown.Left; x < shown.Right(); ++x) {
            const int64_t vx = left + x;
            const int64_t vy = top + y;
            // Checked in 64 bits before the casts to int, so a far-off pixel is dropped instead of
            // wrapping into the view.
            if (vx >= 0 && vy >= 0 && vx < view.Surface().Width() && vy < view.Surface().Height())
                view.Set(
                    static_cast<int>(vx), static_cast<int>(vy), ShownColour(image, x, y, remap));
        }
    }
}

// A picture with holes (left of column 200, so it stays storable as runs), both remap
// ranges and black pixels.
Picture TestPicture(int width, int height, bool triangle = false)
{
    // Thirteen values, matching the % 13 below, and none of them 0, so zeros come only from the
    // holes and the triangle. For example (0, 0) is a hole, while (1, 0) gives 7 % 11 = 7 and
    // takes entry 5, which is 202. The triangle blanks the end of later rows: at width 40, row 29
    // is zero from column 12 on.
    static const uint8_t kIndices[] = { 1, 9, 10, 64, 120, 202, 208, 213, 226, 243, 249, 254, 255 };
    Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.At(x, y) = (x < 200 && (x * 7 + y * 13) % 11 == 0) || (triangle && x + y > width)
                ? 0
                : kIndices[(x * 5 + y * 3) % 13];
    return p;
}

// Forwards to in-memory data and tallies the reads, so a test can bound how much work a decode
// does and not just its result.
class CountingGraphics final : public GraphicsSource {
public:
    explicit CountingGraphics(std::vector<uint8_t> bytes)
        : m_inner(std::move(bytes))
    {
    }
    size_t ReadAt(uint64_t offset, std::span<uint8_t> out) const override
    {
        ++Calls;
        // Adds the size asked for, not the size returned, so reads past the end of the data count
        // in full.
        Bytes += out.size();
        return m_inner.ReadAt(offset, out);
    }
    // Mutable because ReadAt is const and the decoder takes the source by pointer to const here.
    mutable int Calls = 0;
    mutable size_t Bytes = 0;

private:
    MemoryGraphics m_inner;
};

TEST(KindOfEntry, ExactFlagsValues)
{
    EXPECT_EQ(KindOfEntry(1), EntryKind::Plain);
    EXPECT_EQ(KindOfEntry(17), EntryKind::Plain);
    EXPECT_EQ(KindOfEntry(5), EntryKind::RunLength);
    EXPECT_EQ(KindOfEntry(21), EntryKind::RunLength);
    EXPECT_EQ(KindOfEntry(8), EntryKind::Palette);
    // The whole 16-bit value has to match, not single bits: 9 contains both 8 and 1, and 0x0101
    // has 1 as its low byte, yet neither draws.
    for (uint16_t other : { 0, 2, 4, 9, 16, 24, 0x0101, 0xFFFF })
        EXPECT_EQ(KindOfEntry(other), EntryKind::Nothing) << other;
}

// The whole image holds exactly the pixels the main view's renderer paints, on a view large
// enough that it pulls nothing in: the two share their decoders.
TEST(WholeImage, HoldsWhatTheRendererPaints)
{
    const struct {
        const char* name;
        bool runs;
        int width, height, xoff, yoff;
        RemapSelection remap;
    } cases[] = {
        { "plain, hot spot at the centre", false, 30, 20, -15, -10, {} },
        { "plain, remap into Color 2", false, 24, 12, 0, 0, { 25, 27 } },
        { "runs, both remap ranges", true, 40, 30, -20, -29, { 2, 26 } },
        { "runs larger than the main view", true, 300, 280, -150, -140, {} },
        { "plain larger than the main view", false, 320, 270, 0, 0, { 5, 11 } },
        { "negative offsets beyond the image", false, 10, 6, -40, -30, {} },
        { "positive offsets", true, 16, 16, 12, 20, {} },
        { "no scheme chosen", true, 20, 20, -3, -3, { kNoSchemeChosen, kNoSchemeChosen } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Run-length cases also get the triangle, so their rows end at different columns.
        const Picture picture = TestPicture(c.width, c.height, c.runs);
        const auto runs = spritewriter::EncodeRunLength(picture);
        // The encoder runs for plain cases too, but its failure matters only where the runs are
        // used.
        ASSERT_TRUE(!c.runs || runs);
        const std::vector<uint8_t> data = c.runs ? *runs : picture.Pixels;
        const TIndexEntry entry = Entry(c.runs ? 5 : 1, c.width, c.height, c.xoff, c.yoff);
        const MemoryGraphics graphics(data);
        const WholeImage image = DecodeWholeImage(entry, &graphics);
        EXPECT_FALSE(image.DecodeCut());
        EXPECT_FALSE(image.ShownCut());
        EXPECT_TRUE(image.HotSpotShown());

        // Odd, so the centre is exactly column and row 500. The widest case starts there and is
        // 320 wide, ending at column 819, well inside the view.
        constexpr int kSize = 1001;
        TestView rendered(kSize, kSize);
        PaintSprite(entry, &graphics, kPalette, c.remap, rendered.Surface());
        const ViewOrigin o = PlaceEntry(entry, kSize, kSize);
        ASSERT_EQ(o.X, kSize / 2); // nothing pulled in
        ASSERT_EQ(o.Y, kSize / 2);
        TestView laid(kSize, kSize);
        // The hot spot sits at the origin and the offsets lead from it to the image's corner: with
        // Xoff -15, image column 0 lands on view column 485.
        LayOnto(laid, image, o.X + c.xoff, o.Y + c.yoff, c.remap);
        EXPECT_TRUE(SamePixels(laid, rendered));
        // The shown area holds the box and the hot spot.
        const ImageRect shown = image.Shown();
        // In image coordinates the hot spot is the pixel (-xoff, -yoff). With xoff -40 and width
        // 10 it is column 40, so the exclusive right edge must be at least 41; with xoff 12 the
        // left edge must be -12 or less.
        EXPECT_LE(shown.Left, std::min<int64_t>(0, -c.xoff));
        EXPECT_LE(shown.Top, std::min<int64_t>(0, -c.yoff));
        EXPECT_GE(shown.Right(), std::max<int64_t>(c.width, 1 - c.xoff));
        EXPECT_GE(shown.Bottom(), std::max<int64_t>(c.height, 1 - c.yoff));
    }
}

TEST(WholeImage, RunsBeyondWidthAreShown)
{
    // Width 4, but the row's run starts at column 250 and paints 3 pixels.
    const MemoryGraphics data({ 2, 0, 0x83, 250, 7, 8, 9 });
    const WholeImage image = DecodeWholeImage(Entry(5, 4, 1), &data);
    EXPECT_EQ(image.Painted(), (ImageRect { 250, 0, 3, 1 }));
    // Starts at 0 although nothing is painted there, because the 4 x 1 box and the hot spot belong
    // to the shown area; 250 + 3 gives the width 253.
    EXPECT_EQ(image.Shown(), (ImageRect { 0, 0, 253, 1 }));
    EXPECT_EQ(image.StateAt(250, 0), PixelState::Painted);
    EXPECT_EQ(image.ByteAt(252, 0), 9);
    // Column 3 is inside the stated width, but no run covers it, so it is background and not
    // transparent.
    EXPECT_EQ(image.StateAt(3, 0), PixelState::Background);
    EXPECT_EQ(image.RowCount(), 1);
}

TEST(WholeImage, PixelStates)
{
    // Plain 3 x 2: 5 0 7 / 0 0 9 ; runs 2 x 2: row 0 [226 0], row 1 nothing.
    const MemoryGraphics plain({ 5, 0, 7, 0, 0, 9 });
    const WholeImage p = DecodeWholeImage(Entry(1, 3, 2, -1, -1), &plain);
    EXPECT_EQ(p.StateAt(0, 0), PixelState::Painted);
    // A zero in plain data is transparent; background is kept for positions that the data does not
    // cover.
    EXPECT_EQ(p.StateAt(1, 0), PixelState::Transparent);
    EXPECT_EQ(p.StateAt(-1, 0), PixelState::Background);
    EXPECT_EQ(p.HotSpotX(), 1);
    EXPECT_EQ(p.HotSpotY(), 1);

    // The row table holds the offsets 4 and 8. Row 0 is one final run of two pixels, 226 and 0;
    // row 1 is a final run of length 0, which paints nothing.
    const MemoryGraphics runs({ 4, 0, 8, 0, 0x82, 0, 226, 0, 0x80, 0 });
    const WholeImage r = DecodeWholeImage(Entry(5, 2, 2), &runs);
    EXPECT_EQ(r.StateAt(1, 0), PixelState::Painted); // a run-length 0 is painted
    EXPECT_EQ(r.ByteAt(1, 0), 0);
    EXPECT_EQ(r.StateAt(0, 1), PixelState::Background);
}

TEST(WholeImage, DescribePixel)
{
    const MemoryGraphics plain({ 249, 0, 208, 10 });
    const WholeImage image = DecodeWholeImage(Entry(1, 4, 1, -1, 0), &plain);
    const RemapSelection remap; // 22 and 11

    PixelInfo p = DescribePixel(image, 0, 0, remap, kPalette);
    EXPECT_EQ(p.State, PixelState::Painted);
    EXPECT_EQ(p.Byte, 249);
    // Byte keeps the stored value and Index is what the remap made of it: 249 becomes 64 under
    // scheme 22.
    EXPECT_EQ(p.Index, 64);
    EXPECT_EQ(p.Range, RemapRange::Color1);
    EXPECT_EQ(p.Scheme, 22);
    EXPECT_EQ(rendertest::Rgb(p.Colour), "A33B3B");
    // Offsets of -1 put the hot spot at column 1, so column 0 is one to its left.
    EXPECT_EQ(p.FromHotSpotX, -1);

    p = DescribePixel(image, 2, 0, remap, kPalette);
    EXPECT_EQ(p.Index, 100);
    EXPECT_EQ(p.Range, RemapRange::Color2);
    EXPECT_EQ(p.Scheme, 11);

    p = DescribePixel(image, 3, 0, remap, kPalette);
    EXPECT_EQ(p.Index, 10);
    EXPECT_EQ(p.Range, RemapRange::None);

    p = DescribePixel(image, 1, 0, remap, kPalette);
    EXPECT_EQ(p.State, PixelState::Transparent);

    // Column 5 is past the four stored pixels; the query is allowed and answers background.
    p = DescribePixel(image, 5, 0, remap, kPalette);
    EXPECT_EQ(p.State, PixelState::Background);

    // A scheme that maps an index onto itself changes nothing, and says so.
    p = DescribePixel(image, 2, 0, { 22, 25 }, kPalette);
    // 208 became 100 under scheme 11 above, so it does belong to the second range; None here
    // reports that scheme 25 had no effect.
    EXPECT_EQ(p.Index, 208);
    EXPECT_EQ(p.Range, RemapRange::None);
}

TEST(WholeImage, EntriesThatDrawNothing)
{
    const MemoryGraphics data({ 1, 2, 3, 4 });
    // A palette entry reuses the fields: the width is the number of colours, Xoff the first index,
    // and the start is printed as eight hex digits.
    const WholeImage palette = DecodeWholeImage(Entry(8, 236, 0, 10, 0, 0x1A2B0), &data);
    EXPECT_EQ(palette.Kind(), EntryKind::Palette);
    EXPECT_FALSE(palette.Draws());
    EXPECT_EQ(palette.PaletteLine(), "0001A2B0: 236 entries start at: 10");
    EXPECT_EQ(palette.MemoryBytes(), 0u);

    const WholeImage other = DecodeWholeImage(Entry(2, 2, 2), &data);
    EXPECT_EQ(other.Kind(), EntryKind::Nothing);
    EXPECT_TRUE(other.Painted().IsEmpty());

    // Without the game's files nothing is read.
    const WholeImage none = DecodeWholeImage(Entry(1, 2, 2), nullptr);
    EXPECT_TRUE(none.Painted().IsEmpty());
    EXPECT_EQ(none.MemoryBytes(), 0u);
}

// Hostile entries stay within the canvas bounds, end, and say they are cut.
TEST(WholeImage, HostileEntriesAreBounded)
{
    // Each canvas pixel takes 16 bits, since a byte could not hold the unpainted codes beside 256
    // indices.
    constexpr size_t kMaxBytes = kWholeImageMaxPixels * sizeof(uint16_t);
    {
        SCOPED_TRACE("plain 65535 x 65535 near the end of the file");
        const CountingGraphics data(std::vector<uint8_t>(1000, 7));
        const WholeImage image = DecodeWholeImage(Entry(1, 65535, 65535, 0, 0, 990), &data);
        EXPECT_TRUE(image.DecodeCut());
        EXPECT_LE(image.Canvas().Width, kWholeImageMaxSide);
        EXPECT_LE(image.Canvas().Width * image.Canvas().Height, kWholeImageMaxPixels);
        EXPECT_LE(image.MemoryBytes(), kMaxBytes);
        // 1000 bytes with a start of 990 leave ten, which fill only the beginning of row 0.
        EXPECT_EQ(image.Painted(), (ImageRect { 0, 0, 10, 1 }));
        EXPECT_LE(image.Shown().Width, image.Canvas().Width);
        // Only the row that has data is kept: found in a dozen one-byte reads, not 4096.
        EXPECT_EQ(image.Canvas().Height, 1);
        // Leaves room for those probes and a few reads of pixel data; trying one row after another
        // would exceed it.
        EXPECT_LE(data.Calls, 16);
    }
    {
        SCOPED_TRACE("plain 65535 x 65535 over a large file");
        const CountingGraphics data(std::vector<uint8_t>(8 << 20, 3));
        const WholeImage image = DecodeWholeImage(Entry(1, 65535, 65535), &data);
        EXPECT_TRUE(image.DecodeCut());
        EXPECT_LE(image.MemoryBytes(), kMaxBytes);
        // The entry claims about four billion pixels. Reading must stop near the canvas limit,
        // with 65536 bytes of slack, rather than run on through the file.
        EXPECT_LE(data.Bytes, static_cast<size_t>(kWholeImageMaxPixels) + 65536);
    }
    {
        SCOPED_TRACE("start past the end");
        const CountingGraphics data(std::vector<uint8_t>(10, 7));
        // Offsets have to be added in 64 bits: 0xFFFFFFFF + 2 would otherwise wrap to 1, which is
        // inside these ten bytes.
        const WholeImage plain = DecodeWholeImage(Entry(1, 200, 200, 0, 0, 0xFFFFFFFF), &data);
        EXPECT_TRUE(plain.Painted().IsEmpty());
        const WholeImage runs = DecodeWholeImage(Entry(5, 200, 200, 0, 0, 0xFFFFFFFF), &data);
        EXPECT_TRUE(runs.Painted().IsEmpty());
        EXPECT_EQ(runs.MemoryBytes(), 0u);
    }
    {
        SCOPED_TRACE("32767 rows on one endless chain");
        constexpr size_t kFileSize = 16u << 20;
        std::vector<uint8_t> file(kFileSize);
        // The table takes 2 x 32767 = 65534 bytes, and each row's offset is 0xFFFE, also 65534, so
        // all rows start at the first byte behind the table.
        for (int r = 0; r < 32767; ++r) {
            file[2 * r] = 0xFE;
            file[2 * r + 1] = 0xFF;
        }
        // A run is two header bytes and 127 pixels, hence steps of 129. Length 127 lacks the high
        // bit, so the row never ends by itself: about 129,000 runs for each row, or over four
        // billion if every row were followed to the end of the file.
        for (size_t at = 65534; at + 129 <= kFileSize; at += 129) {
            file[at] = 127;
            file[at + 1] = 0;
            file[at + 2] = 5;
        }
        const MemoryGraphics data(std::move(file));
        const WholeImage image = DecodeWholeImage(Entry(5, 127, 32767), &data);
        EXPECT_TRUE(image.DecodeCut());
        // The row count stays as the entry states it, even though the canvas holds fewer rows.
        EXPECT_EQ(image.RowCount(), 32767);
        // Runs may paint beyond the stated width of 127, so the canvas spans every column a run
        // can reach.
        EXPECT_EQ(image.Canvas().Width, kRunLengthColumnEnd);
        EXPECT_LE(image.Canvas().Height, kWholeImageMaxSide);
        EXPECT_LE(image.MemoryBytes(), kMaxBytes);
        EXPECT_EQ(image.Shown().Bottom(), image.Canvas().Height);
    }
    {
        SCOPED_TRACE("hot spot far away");
        const MemoryGraphics data({ 1, 2, 3, 4 });
        // The hot spot is at (-32767, 32768), and the second value no longer fits in 16 signed
        // bits. All four pixels are there, so only the shown area is cut, not the decode.
        const WholeImage image = DecodeWholeImage(Entry(1, 2, 2, 32767, -32768), &data);
        EXPECT_FALSE(image.DecodeCut());
        EXPECT_TRUE(image.ShownCut());
        EXPECT_FALSE(image.HotSpotShown());
        EXPECT_LE(image.Shown().Width, kWholeImageMaxSide + 2 * kWholeImageShownReach);
        // When picture and hot spot cannot both fit, the picture's corner is kept.
        EXPECT_TRUE(image.Shown().Contains(0, 0));
    }
}

// Random entries over random and well-formed data: the whole image holds exactly what the
// one-step-at-a-time painter paints, and nothing it paints lies outside the shown area.
TEST(WholeImage, MatchesTheStepByStepPainter)
{
    // The fixed seed repeats the same trials on each run with the same standard library. All
    // values come from one sequence, so adding or removing a pick changes every later trial.
    std::mt19937 random(20240612);
    auto pick
        = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int compared = 0;
    for (int trial = 0; trial < 150; ++trial) {
        // Half of the draws stay at 40 or below, so small and empty images turn up often among the
        // large ones.
        const int width = pick(0, 1) ? pick(0, 40) : pick(0, 300);
        const int height = pick(0, 1) ? pick(0, 40) : pick(0, 200);
        std::vector<uint8_t> file(static_cast<size_t>(pick(0, 6000)));
        for (uint8_t& b : file)
            b = static_cast<uint8_t>(pick(0, 3) == 0 ? 0 : pick(0, 255));
        const uint16_t flags = pick(0, 1) ? 1 : 5;
        // Random bytes seldom form long valid rows, so about half of the run-length trials put an
        // encoded picture in front, where start 0 finds it. If encoding fails, the random bytes
        // are used alone.
        if (flags == 5 && pick(0, 1)) {
            Picture p(std::min(width, 300), std::min(height, 200));
            for (uint8_t& b : p.Pixels)
                b = static_cast<uint8_t>(pick(0, 2) == 0 ? 0 : pick(1, 255));
            if (auto runs = spritewriter::EncodeRunLength(p))
                file.insert(file.begin(), runs->begin(), runs->end());
        }
        const TIndexEntry entry = Entry(flags, width, height, pick(-120, 120), pick(-120, 120));
        const RemapSelection remap { pick(-1, 31), pick(-1, 31) };
        const MemoryGraphics data(std::move(file));
        const WholeImage image = DecodeWholeImage(entry, &data);

        // The step-by-step painter on a view that holds the whole shown area around the
        // hot spot at its centre, where PlaceEntry leaves it: nothing is pulled or clipped.
        const ImageRect shown = image.Shown();
        const int64_t hx = image.HotSpotX();
        const int64_t hy = image.HotSpotY();
        // The box counts even when empty: PlaceEntry places it all the same.
        const int64_t half = 1
            + std::max({ hx - std::min<int64_t>(shown.Left, 0),
                std::max<int64_t>(shown.Right(), width) - hx, hy - std::min<int64_t>(shown.Top, 0),
                std::max<int64_t>(shown.Bottom(), height) - hy });
        const int size = static_cast<int>(2 * half + 1);
        if (size > 1000)
            continue; // a random row table of thousands of rows: left to the fuzz target
        ++compared;
        const ViewOrigin o = PlaceEntry(entry, size, size);
        ASSERT_EQ(o.X, size / 2);
        ASSERT_EQ(o.Y, size / 2);
        TestView stepwise(size, size);
        PaintSpriteStepByStep(entry, &data, kPalette, remap, stepwise.Surface());
        TestView laid(size, size);
        LayOnto(laid, image, o.X + entry.Xoff, o.Y + entry.Yoff, remap);
        ASSERT_TRUE(SamePixels(laid, stepwise))
            << "trial " << trial << ", Flags " << flags << ", " << width << " x " << height
            << ", Xoff " << entry.Xoff << ", Yoff " << entry.Yoff;
    }
    // Guards against the size limit skipping so many trials that the test passes without comparing
    // much.
    EXPECT_GT(compared, 100);
}

} // namespace
