#include "ViewSurface.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cwchar>

namespace render {

void ViewSurface::Fill(Color color)
{
    if (m_width <= 0 || m_height <= 0)
        return;
    const uint32_t pixel = ToPixel(color);
    const size_t width = static_cast<size_t>(m_width);
    if constexpr (sizeof(wchar_t) == sizeof(uint32_t)) {
        // The library's wide-character fill stores 32-bit values with the widest stores the
        // machine has, several times faster than a loop of single stores.
        if (m_stride == m_width) {
            std::wmemset(reinterpret_cast<wchar_t*>(m_pixels), static_cast<wchar_t>(pixel),
                width * static_cast<size_t>(m_height));
            return;
        }
        for (int y = 0; y < m_height; ++y)
            std::wmemset(reinterpret_cast<wchar_t*>(m_pixels + y * m_stride),
                static_cast<wchar_t>(pixel), width);
    } else {
        // One row by hand, the others copied from it.
        std::fill(m_pixels, m_pixels + width, pixel);
        for (int y = 1; y < m_height; ++y)
            std::memcpy(m_pixels + y * m_stride, m_pixels, width * sizeof(uint32_t));
    }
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
