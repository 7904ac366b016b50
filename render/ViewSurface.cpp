#include "ViewSurface.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace render {

namespace {

// Stores `count` copies of `pixel` from `out` on, in blocks of a fixed size: GCC 12 turns
// those into vector stores at -O2, where it leaves a fill of unknown length to single
// stores (about ten times slower for the whole view); Clang vectorises either.
void FillPixels(uint32_t* out, size_t count, uint32_t pixel)
{
    constexpr size_t kBlock = 16;
    size_t i = 0;
    for (; i + kBlock <= count; i += kBlock)
        std::fill_n(out + i, kBlock, pixel);
    std::fill_n(out + i, count - i, pixel);
}

} // namespace

void ViewSurface::Fill(Color color)
{
    if (m_width <= 0 || m_height <= 0)
        return;
    const uint32_t pixel = ToPixel(color);
    const size_t width = static_cast<size_t>(m_width);
    if (m_stride == m_width) {
        FillPixels(m_pixels, width * static_cast<size_t>(m_height), pixel);
        return;
    }
    for (int y = 0; y < m_height; ++y)
        FillPixels(m_pixels + y * m_stride, width, pixel);
}

namespace {

// Eight indices read as one 64-bit word; index k of the group sits at this shift.
constexpr int GroupShift(int k)
{
    return std::endian::native == std::endian::little ? 8 * k : 8 * (7 - k);
}

// The stored pixels of eight indices taken from one word: one read for eight bytes.
inline void PaintGroup(uint64_t group, uint32_t* dst, const PixelTable& pixels)
{
    for (int k = 0; k < 8; ++k)
        dst[k] = pixels[(group >> GroupShift(k)) & 0xFFu];
}

} // namespace

void ViewSurface::PaintSpan(int64_t x, int64_t y, std::span<const uint8_t> indices,
    const PixelTable& pixels, bool zeroIsTransparent)
{
    if (y < 0 || y >= m_height)
        return;
    const int64_t count = static_cast<int64_t>(indices.size());
    const int64_t first = std::max<int64_t>(0, -x);
    const int64_t last = std::min<int64_t>(count, static_cast<int64_t>(m_width) - x);
    if (first >= last)
        return;
    const uint8_t* src = indices.data() + first;
    uint32_t* dst = m_pixels + y * m_stride + (x + first);
    const int64_t n = last - first;
    int64_t i = 0;
    if (zeroIsTransparent) {
        // Most groups of eight are wholly opaque or wholly transparent, and those need
        // neither a test per pixel nor a read of the pixel underneath.
        constexpr uint64_t kOnes = 0x0101010101010101u;
        constexpr uint64_t kHighs = 0x8080808080808080u;
        for (; i + 8 <= n; i += 8) {
            uint64_t group;
            std::memcpy(&group, src + i, sizeof group);
            if (group == 0)
                continue;
            if (((group - kOnes) & ~group & kHighs) == 0) { // no zero byte
                PaintGroup(group, dst + i, pixels);
                continue;
            }
            for (int k = 0; k < 8; ++k) {
                const uint8_t b = src[i + k];
                if (b != 0)
                    dst[i + k] = pixels[b];
            }
        }
        for (; i < n; ++i) {
            const uint8_t b = src[i];
            if (b != 0)
                dst[i] = pixels[b];
        }
        return;
    }
    for (; i + 8 <= n; i += 8) {
        uint64_t group;
        std::memcpy(&group, src + i, sizeof group);
        PaintGroup(group, dst + i, pixels);
    }
    for (; i < n; ++i)
        dst[i] = pixels[src[i]];
}

Color ViewSurface::PixelAt(int x, int y) const
{
    return FromPixel(m_pixels[y * m_stride + x]);
}

} // namespace render
