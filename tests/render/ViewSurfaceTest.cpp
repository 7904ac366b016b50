#include <ViewSurface.h>
#include <gtest/gtest.h>
#include <vector>

using namespace render;

namespace {

// A view inside a wider buffer (rows padded, as an image's lines may be): filling and
// painting stay inside the view's columns, clip at its edges, and store 0xFFRRGGBB.
TEST(ViewSurface, StaysInsideAPaddedView)
{
    constexpr int kWidth = 13;
    constexpr int kHeight = 5;
    constexpr int kStride = 20;
    constexpr uint32_t kPadding = 0xDEADBEEF;
    std::vector<uint32_t> buffer(kStride * kHeight, kPadding);
    ViewSurface surface(buffer.data(), kWidth, kHeight, kStride);

    surface.Fill(PackColor(0x11, 0x22, 0x33));
    PixelTable pixels {};
    for (int i = 0; i < 256; ++i)
        pixels[static_cast<size_t>(i)]
            = ViewSurface::ToPixel(PackColor(static_cast<uint8_t>(i), 0, 0));
    const std::vector<uint8_t> run = { 1, 0, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 4, 5, 6, 7, 8, 9 };
    surface.PaintSpan(-2, 1, run, pixels, true); // columns -2 to 15, zeros left alone
    surface.PaintSpan(5, 2, run, pixels, false); // zeros painted, cut at the right edge
    surface.PaintSpan(0, kHeight, run, pixels, false); // below the view: nothing
    surface.PaintSpan(0, -1, run, pixels, false);

    EXPECT_EQ(buffer[0], 0xFF112233u);
    for (int y = 0; y < kHeight; ++y)
        for (int x = kWidth; x < kStride; ++x)
            ASSERT_EQ(buffer[y * kStride + x], kPadding) << x << ", " << y;

    const struct {
        int x, y;
        Color expected;
    } cases[] = {
        { 0, 1, PackColor(2, 0, 0) },
        { 1, 1, PackColor(3, 0, 0) },
        { 2, 1, PackColor(0x11, 0x22, 0x33) },
        { 10, 1, PackColor(4, 0, 0) },
        { 12, 1, PackColor(6, 0, 0) },
        { 4, 2, PackColor(0x11, 0x22, 0x33) },
        { 5, 2, PackColor(1, 0, 0) },
        { 6, 2, PackColor(0, 0, 0) },
        { 12, 2, PackColor(0, 0, 0) },
        { 0, 0, PackColor(0x11, 0x22, 0x33) },
        { 12, 4, PackColor(0x11, 0x22, 0x33) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(surface.PixelAt(c.x, c.y), c.expected) << c.x << ", " << c.y;
}

// Fill stores in blocks and then the rest: every pixel of the view gets the colour, in one
// run over a view without padding and row by row over a padded one, and nothing beyond.
TEST(ViewSurface, FillReachesEveryPixelAndNoOther)
{
    constexpr uint32_t kUntouched = 0xDEADBEEF;
    const struct {
        int width, height, stride;
    } views[] = { { 37, 3, 37 }, { 37, 3, 40 }, { 16, 2, 16 }, { 1, 1, 1 } };
    for (const auto& v : views) {
        SCOPED_TRACE(testing::Message() << v.width << " x " << v.height << ", stride " << v.stride);
        std::vector<uint32_t> buffer(static_cast<size_t>(v.stride * v.height) + 1, kUntouched);
        ViewSurface(buffer.data(), v.width, v.height, v.stride).Fill(PackColor(1, 2, 3));
        for (int i = 0; i < static_cast<int>(buffer.size()); ++i) {
            const bool inView = i % v.stride < v.width && i / v.stride < v.height;
            ASSERT_EQ(buffer[static_cast<size_t>(i)], inView ? 0xFF010203u : kUntouched) << i;
        }
    }
}

} // namespace
