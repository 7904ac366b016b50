/*
 * Composes rows of codes from up to two placed images, and mixes the faint colour of the lower
 * one. CodeRow does the work: it fills the row with background, clips it to the area, then lays
 * the ghost and after it the image, both through ForCanvasRow. CodeAt asks for a row of one, so
 * the two cannot disagree.
 */
#include "FrameScene.h"

#include <algorithm>

namespace render {

namespace {

bool PaintsCode(uint16_t code)
{
    return code < 256;
}

// Calls `each(i, code)` for the codes of `image` (placed at `left`, `top`) under scene pixels
// x .. x + count - 1 of row y that lie on its canvas.
template<typename Each>
void ForCanvasRow(const WholeImage& image, int64_t left, int64_t top, int64_t x, int64_t y,
    int64_t count, Each each)
{
    const ImageRect canvas = image.Canvas();
    const int64_t row = y - top;
    if (row < 0 || row >= canvas.Height)
        return;
    // With left 5, x 2, count 10 and a canvas 4 wide, i runs from 3 to 6 and reads codes 0 to 3. A
    // canvas wholly to one side leaves end at or below first, and nothing is called.
    const int64_t first = std::max<int64_t>(0, left - x);
    const int64_t end = std::min<int64_t>(count, left + canvas.Width - x);
    const uint16_t* codes = image.CodeRow(row);
    for (int64_t i = first; i < end; ++i)
        each(i, codes[x + i - left]);
}

} // namespace

ImageRect FrameScene::Box() const
{
    if (Image == nullptr)
        return {};
    const ImageRect box = Image->Box();
    return { box.Left + X, box.Top + Y, box.Width, box.Height };
}

uint16_t FrameScene::CodeAt(int64_t x, int64_t y) const
{
    uint16_t code = WholeImage::kBackgroundCode;
    CodeRow(x, y, 1, &code);
    return code;
}

void FrameScene::CodeRow(int64_t x, int64_t y, int64_t count, uint16_t* out) const
{
    std::fill(out, out + count, WholeImage::kBackgroundCode);
    if (y < Area.Top || y >= Area.Bottom())
        return;
    // Only the part of the row inside the area holds anything.
    const int64_t first = std::clamp<int64_t>(Area.Left - x, 0, count);
    // Using first as the low bound makes an area that ends left of x come out empty instead of
    // negative.
    const int64_t end = std::clamp<int64_t>(Area.Right() - x, first, count);
    if (first >= end)
        return;
    const int64_t from = x + first;
    uint16_t* row = out + first;
    const int64_t width = end - first;
    if (Ghost != nullptr)
        ForCanvasRow(*Ghost, GhostX, GhostY, from, y, width, [&](int64_t i, uint16_t code) {
            if (PaintsCode(code))
                row[i] = static_cast<uint16_t>(kGhostCodeBase + code);
        });
    if (Image != nullptr)
        ForCanvasRow(*Image, X, Y, from, y, width, [&](int64_t i, uint16_t code) {
            // A code that paints nothing replaces only background, so the ghost shows through the
            // image's transparent parts. This relies on the ghost having been laid first.
            if (PaintsCode(code) || row[i] == WholeImage::kBackgroundCode)
                row[i] = code;
        });
}

uint32_t GhostColour(uint32_t colour, uint32_t background)
{
    uint32_t result = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t c = (colour >> shift) & 0xFFu;
        const uint32_t b = (background >> shift) & 0xFFu;
        // Adding 1 before the division rounds to the nearest: 255 over 0 gives 256 / 3 = 85. The
        // most a channel can reach is 766 / 3 = 255, so none spills into the next.
        result |= ((c + 2 * b + 1) / 3) << shift;
    }
    return result;
}

} // namespace render
