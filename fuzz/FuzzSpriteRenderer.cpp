// Paints one index record over a graphics file on a view of the window's size, and holds the
// fast decoders to the step-by-step painter; then decodes the record whole, as the magnifier
// does, and holds that to the step-by-step painter too, on a view placed around the hot spot.
// Input: a 16-byte index record, then the bytes of the graphics file. The record's last two
// bytes, which the viewer never reads, choose the Color 1 and Color 2 schemes (including none).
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
// Where the decode was cut (hostile sizes), only the decoded canvas is compared.
void CheckWholeImage(const gamedata::TIndexEntry& entry, const gamedata::GraphicsSource& graphics,
    const render::TGamePalette& palette, const render::RemapSelection& remap)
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
    CheckWholeImage(entry, graphics, palette, remap);
    return 0;
}
