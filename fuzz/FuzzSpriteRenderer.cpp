// Paints one index record over a graphics file on a view of the window's size, and holds the
// fast decoders to the step-by-step painter; then decodes the record whole, as the magnifier
// does, and holds that to the step-by-step painter too, on a view placed around the hot spot;
// then fits the whole image into a contact sheet's cell and holds that to the whole image:
// enlarged, pixel by pixel; scaled down, to an area average of its pixels worked out here
// (for pictures of up to 256 x 256 pixels' area); and holds the colour pass's marks of the
// whole image to its pixels.
// Input: a 16-byte index record, then the bytes of the graphics file. The record's last two
// bytes, which the viewer never reads, choose the Color 1 and Color 2 schemes (including none);
// the input's length chooses the cell's size.
#include <CellPicture.h>
#include <EntryMarks.h>
#include <EntryPass.h>
#include <GraphicsSource.h>
#include <IndexEntry.h>
#include <SpriteRenderer.h>
#include <StepByStepPainter.h>
#include <WholeImage.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// The graphics bytes, read in place from the input rather than through a file, so that a
// run costs little more than the two paints (the step-by-step painter reads one byte per
// call).
class InputGraphics final : public gamedata::GraphicsSource {
public:
    InputGraphics(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    size_t ReadAt(uint64_t offset, std::span<uint8_t> out) const override
    {
        if (offset >= m_size)
            return 0;
        const size_t n
            = out.size() < m_size - offset ? out.size() : static_cast<size_t>(m_size - offset);
        std::memcpy(out.data(), m_data + offset, n);
        return n;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
};

[[noreturn]] void PixelDiffers(const char* what, int x, int y, uint32_t got, uint32_t want)
{
    std::fprintf(stderr, "%s: pixel (%d, %d) differs: %08X, step by step %08X\n", what, x, y,
        static_cast<unsigned>(got), static_cast<unsigned>(want));
    std::abort();
}

// The whole image laid onto a view around its hot spot must show exactly what the step-by-step
// painter paints there: every pixel it paints lies in the shown area, with the same index.
// Where the decode was cut (hostile sizes), only the decoded canvas is compared. Returns the
// whole image, for the cell picture.
render::WholeImage CheckWholeImage(const gamedata::TIndexEntry& entry,
    const gamedata::GraphicsSource& graphics, const render::TGamePalette& palette,
    const render::RemapSelection& remap)
{
    using namespace render;
    constexpr int kMaxView = kViewSize;
    constexpr Color kBackground = PackColor(0x12, 0x34, 0x56);
    const WholeImage image = DecodeWholeImage(entry, &graphics);
    const ImageRect shown = image.Shown();
    const int64_t hx = image.HotSpotX();
    const int64_t hy = image.HotSpotY();
    const int64_t half = 1
        + std::max({ hx - std::min<int64_t>(shown.Left, 0),
            std::max<int64_t>(shown.Right(), entry.Width) - hx,
            hy - std::min<int64_t>(shown.Top, 0),
            std::max<int64_t>(shown.Bottom(), entry.Height) - hy });
    const int size = static_cast<int>(std::min<int64_t>(2 * half + 1, kMaxView));

    static std::vector<uint32_t> stepPixels(kMaxView * kMaxView);
    ViewSurface stepwise(stepPixels.data(), size, size, size);
    stepwise.Fill(kBackground);
    PaintSpriteStepByStep(entry, &graphics, palette, remap, stepwise);

    const ViewOrigin o = PlaceEntry(entry, size, size);
    const int64_t left = o.X + entry.Xoff;
    const int64_t top = o.Y + entry.Yoff;
    const bool cut = image.DecodeCut() || image.ShownCut();
    const ImageRect canvas = image.Canvas();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int64_t ix = x - left;
            const int64_t iy = y - top;
            if (cut && !canvas.Contains(ix, iy))
                continue;
            const uint16_t code
                = shown.Contains(ix, iy) ? image.CodeAt(ix, iy) : WholeImage::kBackgroundCode;
            const Color want = code < 256
                ? PaletteColor(palette, RemapColor(static_cast<uint8_t>(code), remap))
                : kBackground;
            const uint32_t got = stepPixels[static_cast<size_t>(y) * size + x];
            if (got != ViewSurface::ToPixel(want))
                PixelDiffers("whole image", x, y, ViewSurface::ToPixel(want), got);
        }
    }
    if (canvas.Width > kWholeImageMaxSide || canvas.Height > kWholeImageMaxSide
        || canvas.Width * canvas.Height > kWholeImageMaxPixels) {
        std::fprintf(stderr, "the canvas is larger than its bounds\n");
        std::abort();
    }
    return image;
}

// The cell picture of the whole image in a square of `side` pixels: the picture area fitted
// (enlarged by a whole factor, or scaled down keeping its proportions), each pixel the
// colour of its image pixel or the exact average of the image pixels under it, each weighted
// by its overlap, rounded half up; the pixels held to that average only for a picture area
// of at most kCheckedAreaPixels.
constexpr int64_t kCheckedAreaPixels = 256 * 256;

void CheckCellPicture(const render::WholeImage& image, const render::TGamePalette& palette,
    const render::RemapSelection& remap, int side)
{
    using namespace render;
    const CodeColours colours = ColoursOfCodes(palette, remap, ViewSurface::ToPixel(0x563412));
    const CellPicture picture = MakeCellPicture(image, side, colours);
    const ImageRect area = image.Picture();
    if (!image.Draws() || area.IsEmpty()) {
        if (!picture.IsEmpty()) {
            std::fprintf(stderr, "an entry that draws nothing has a cell picture\n");
            std::abort();
        }
        return;
    }
    const CellFit fit = picture.Fit;
    const int64_t W = area.Width;
    const int64_t H = area.Height;
    const bool fits = W <= side && H <= side;
    const bool longerFills = W >= H ? fit.Width == side : fit.Height == side;
    if (fit.Width < 1 || fit.Height < 1 || fit.Width > side || fit.Height > side
        || (fits
            && (fit.Factor < 1 || fit.Width != W * fit.Factor || fit.Height != H * fit.Factor
                || (W * (fit.Factor + 1) <= side && H * (fit.Factor + 1) <= side)))
        || (!fits && (fit.Factor != 0 || !longerFills))
        || picture.Pixels.size() != static_cast<size_t>(fit.Width) * fit.Height) {
        std::fprintf(stderr, "a %lld x %lld picture fitted into %d as %d x %d at %d\n",
            static_cast<long long>(W), static_cast<long long>(H), side, fit.Width, fit.Height,
            fit.Factor);
        std::abort();
    }
    // The average worked out here visits every pixel of the picture area, in 64-bit sums
    // for each colour: a hostile record makes areas of millions of pixels, for which it
    // cost several times what the rest of an input does. The pixels are held to it only
    // for areas of a real sprite's size; a larger area is still fitted and filled (under
    // the sanitizers), and its fit checked above.
    if (W * H > kCheckedAreaPixels)
        return;
    auto colour
        = [&](int64_t x, int64_t y) { return colours[image.CodeAt(area.Left + x, area.Top + y)]; };
    const int64_t w = fit.Width;
    const int64_t h = fit.Height;
    for (int64_t j = 0; j < h; ++j) {
        for (int64_t i = 0; i < w; ++i) {
            uint32_t want = 0;
            if (fits) {
                want = colour(i / fit.Factor, j / fit.Factor);
            } else {
                uint64_t sum[3] = {};
                for (int64_t y = j * H / h; y < H && y * h < (j + 1) * H; ++y) {
                    const int64_t oy = std::min((y + 1) * h, (j + 1) * H) - std::max(y * h, j * H);
                    for (int64_t x = i * W / w; x < W && x * w < (i + 1) * W; ++x) {
                        const int64_t ox
                            = std::min((x + 1) * w, (i + 1) * W) - std::max(x * w, i * W);
                        const uint32_t c = colour(x, y);
                        for (int k = 0; k < 3; ++k)
                            sum[k]
                                += ((c >> (16 - 8 * k)) & 0xFFu) * static_cast<uint64_t>(ox * oy);
                    }
                }
                const auto total = static_cast<uint64_t>(W * H);
                want = 0xFF000000u;
                for (int k = 0; k < 3; ++k)
                    want |= static_cast<uint32_t>((sum[k] + total / 2) / total) << (16 - 8 * k);
            }
            const uint32_t got = picture.At(static_cast<int>(i), static_cast<int>(j));
            if (got != want) {
                std::fprintf(stderr, "cell picture: pixel (%lld, %lld) is %08X, not %08X\n",
                    static_cast<long long>(i), static_cast<long long>(j),
                    static_cast<unsigned>(got), static_cast<unsigned>(want));
                std::abort();
            }
        }
    }
}

// The colour pass's marks of the whole image, held to the canvas read here pixel by pixel:
// an image not decoded whole is marked as such and with neither range; any other image with
// each remap range (243 to 254, 202 to 213) one of its painted bytes falls in.
void CheckColorMarks(const render::WholeImage& image)
{
    using namespace render;
    uint8_t want = EntryMark::kColorsReached;
    if (image.Draws() && (image.DecodeCut() || image.DataPastEnd())) {
        want |= EntryMark::kColorsUndecodable;
    } else if (image.Draws()) {
        const ImageRect canvas = image.Canvas();
        for (int64_t y = 0; y < canvas.Height; ++y) {
            for (int64_t x = 0; x < canvas.Width; ++x) {
                if (image.StateAt(x, y) != PixelState::Painted)
                    continue;
                const uint8_t byte = image.ByteAt(x, y);
                if (byte >= 243 && byte <= 254)
                    want |= EntryMark::kUsesColor1;
                else if (byte >= 202 && byte <= 213)
                    want |= EntryMark::kUsesColor2;
            }
        }
    }
    const uint8_t marks = ColorMarksOf(image);
    if (marks != want) {
        std::fprintf(stderr, "colour marks %02X, read from the canvas %02X\n",
            static_cast<unsigned>(marks), static_cast<unsigned>(want));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace render;
    constexpr int kView = kViewSize;
    constexpr Color kBackground = PackColor(0x12, 0x34, 0x56);
    static const TGamePalette palette = CreateGamePalette();

    if (size < gamedata::kIndexRecordSize)
        return 0;
    gamedata::TIndexEntry entry;
    gamedata::ReadIndexRecord({ data, gamedata::kIndexRecordSize }, entry);
    const RemapSelection remap { data[14] % (kRemapSchemeCount + 1) - 1,
        data[15] % (kRemapSchemeCount + 1) - 1 };
    const InputGraphics graphics(
        data + gamedata::kIndexRecordSize, size - gamedata::kIndexRecordSize);

    // Kept from one input to the next: allocating and filling the views would cost more
    // than most paints.
    static std::vector<uint32_t> fastPixels(kView * kView);
    static std::vector<uint32_t> stepPixels(kView * kView);
    static std::vector<uint32_t> background;
    if (background.empty()) {
        background.resize(kView * kView);
        ViewSurface(background.data(), kView, kView, kView).Fill(kBackground);
    }
    const size_t viewBytes = background.size() * sizeof(uint32_t);
    std::memcpy(fastPixels.data(), background.data(), viewBytes);
    std::memcpy(stepPixels.data(), background.data(), viewBytes);
    ViewSurface fast(fastPixels.data(), kView, kView, kView);
    ViewSurface stepwise(stepPixels.data(), kView, kView, kView);

    const auto fastLine = PaintSprite(entry, &graphics, palette, remap, fast);
    const auto stepLine = PaintSpriteStepByStep(entry, &graphics, palette, remap, stepwise);

    if (fastLine != stepLine) {
        std::fprintf(stderr, "palette log lines differ\n");
        std::abort();
    }
    if (std::memcmp(fastPixels.data(), stepPixels.data(), viewBytes) != 0) {
        for (int i = 0; i < kView * kView; ++i) {
            if (fastPixels[i] != stepPixels[i]) {
                std::fprintf(stderr, "pixel (%d, %d) differs: %08X, step by step %08X\n", i % kView,
                    i / kView, static_cast<unsigned>(fastPixels[i]),
                    static_cast<unsigned>(stepPixels[i]));
                break;
            }
        }
        std::abort();
    }
    const WholeImage image = CheckWholeImage(entry, graphics, palette, remap);
    CheckColorMarks(image);
    static constexpr int kCellSides[] = { 1, 7, 32, 48, 64, 96, 128, 256 };
    CheckCellPicture(image, palette, remap, kCellSides[size % std::size(kCellSides)]);
    return 0;
}
