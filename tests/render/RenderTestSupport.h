/*
 * Gives the render tests a view to paint on and a way to compare two of them. TestView owns a
 * pixel buffer and the surface that draws into it, Rgb turns a colour into text, and SamePixels
 * uses that text to report the first difference.
 */
#pragma once

#include <SpriteRenderer.h>
#include <ViewSurface.h>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rendertest {

inline std::string Rgb(render::Color c)
{
    // Room for six hex digits and the closing zero; the masks keep each channel to two digits. Red
    // is the low byte, so 0x00232317 gives "172323".
    char text[7];
    std::snprintf(text, sizeof text, "%02X%02X%02X", static_cast<unsigned>(c & 0xFF),
        static_cast<unsigned>((c >> 8) & 0xFF), static_cast<unsigned>((c >> 16) & 0xFF));
    return text;
}

// A view's pixels with its surface, filled with a background colour as the panel does.
class TestView {
public:
    static constexpr render::Color kBackground = render::PackColor(0x12, 0x34, 0x56);

    explicit TestView(int width = render::kViewSize, int height = render::kViewSize,
        render::Color background = kBackground)
        : m_pixels(static_cast<size_t>(width) * static_cast<size_t>(height))
        , m_surface(m_pixels.data(), width, height, width)
    {
        m_surface.Fill(background);
    }
    // The surface is built on a pointer into this object's own buffer, so a copied surface would
    // still draw on the other view's pixels.
    TestView(const TestView&) = delete;
    TestView& operator=(const TestView&) = delete;

    render::ViewSurface& Surface() { return m_surface; }
    const render::ViewSurface& Surface() const { return m_surface; }
    void Set(int x, int y, render::Color c)
    {
        m_surface.SetPenColor(c);
        m_surface.SetPixel(x, y);
    }

private:
    // Must stay declared before the surface: members are built in this order, and the surface
    // needs the buffer's address.
    std::vector<uint32_t> m_pixels;
    render::ViewSurface m_surface;
};

// Passes when both views hold the same pixels; otherwise names the first differing pixel.
inline ::testing::AssertionResult SamePixels(const TestView& actual, const TestView& expected)
{
    const render::ViewSurface& a = actual.Surface();
    const render::ViewSurface& e = expected.Surface();
    // Comes first because the loops below use the same coordinates, bounded by the first view, in
    // both views.
    if (a.Width() != e.Width() || a.Height() != e.Height())
        return ::testing::AssertionFailure() << "views differ in size";
    int differing = 0;
    std::string first;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.PixelAt(x, y) == e.PixelAt(x, y))
                continue;
            if (differing++ == 0) {
                first = "first differing pixel (" + std::to_string(x) + ", " + std::to_string(y)
                    + "): got " + Rgb(a.PixelAt(x, y)) + ", expected " + Rgb(e.PixelAt(x, y));
            }
        }
    }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << first << " (" << differing << " pixels differ)";
}

} // namespace rendertest
