#include "ViewSurface.h"

#include <algorithm>

namespace render {

void ViewSurface::Fill(Color color)
{
    const uint32_t pixel = ToPixel(color);
    for (int y = 0; y < m_height; ++y) {
        uint32_t* row = m_pixels + y * m_stride;
        std::fill(row, row + m_width, pixel);
    }
}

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
    if (zeroIsTransparent) {
        for (int64_t i = 0; i < n; ++i) {
            const uint8_t b = src[i];
            const uint32_t pixel = pixels[b];
            dst[i] = b != 0 ? pixel : dst[i];
        }
    } else {
        for (int64_t i = 0; i < n; ++i)
            dst[i] = pixels[src[i]];
    }
}

Color ViewSurface::PixelAt(int x, int y) const
{
    return FromPixel(m_pixels[y * m_stride + x]);
}

} // namespace render
