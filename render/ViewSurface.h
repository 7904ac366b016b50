#pragma once

#include "TP4pal.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace render {

// The window's view is a square of this many pixels each way; the benchmarks, the fuzz
// target and the tests paint into a view of the same size.
inline constexpr int kViewSize = 261;

// Stored pixel values (see ViewSurface::ToPixel) for the 256 palette indices.
using PixelTable = std::array<uint32_t, 256>;

// A drawing surface over a caller-owned buffer of 32-bit pixels laid out as 0xFFRRGGBB
// (the layout of QImage::Format_RGB32, so the window shows its image without converting
// it), clipped to its width and height. The renderer paints rows of palette indices into
// it (PaintSpan); the pen colour and single pixels (SetPenColor, SetPixel) serve the
// step-by-step painter that the tests, the fuzz target and the benchmarks compare it with.
class ViewSurface {
public:
    ViewSurface(uint32_t* pixels, int width, int height, std::ptrdiff_t stridePixels)
        : m_pixels(pixels)
        , m_width(width)
        , m_height(height)
        , m_stride(stridePixels)
    {
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    void SetPenColor(Color color) { m_pen = ToPixel(color); }

    void SetPixel(int x, int y)
    {
        if (static_cast<unsigned>(x) < static_cast<unsigned>(m_width)
            && static_cast<unsigned>(y) < static_cast<unsigned>(m_height))
            m_pixels[y * m_stride + x] = m_pen;
    }

    // Paints pixel i of `indices` at (x + i, y) in the stored value pixels[indices[i]],
    // clipped to the view; with `zeroIsTransparent`, index 0 paints nothing. The same as
    // choosing each pixel's pen and painting it with SetPixel, one pixel after the other.
    void PaintSpan(int64_t x, int64_t y, std::span<const uint8_t> indices, const PixelTable& pixels,
        bool zeroIsTransparent);

    // Fills the whole surface with one colour: the tests, the fuzz target and the benchmarks
    // put their background in so (the window fills its image with the panel's colour).
    void Fill(Color color);

    // The stored pixel at (x, y) as a red-low Color (tests compare against palette colours).
    Color PixelAt(int x, int y) const;

    static constexpr uint32_t ToPixel(Color c)
    {
        return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    }
    static constexpr Color FromPixel(uint32_t p)
    {
        return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
    }

private:
    uint32_t* m_pixels;
    int m_width;
    int m_height;
    std::ptrdiff_t m_stride;
    uint32_t m_pen = 0xFF000000u;
};

} // namespace render
