#include "CellPicture.h"

#include "ViewSurface.h"

#include <algorithm>

namespace render {

namespace {

// How one source pixel of a row (or column) n pixels long, scaled down to m < n, is shared
// among the cell pixels: in units of 1/m of a source pixel, source pixel s covers
// [s * m, (s + 1) * m) and cell pixel i covers [i * n, (i + 1) * n), which is at least as
// long, so a source pixel falls into one cell pixel or across the border of two.
struct Share {
    int First = 0; // the cell pixel it falls into first
    uint64_t FirstPart = 0; // the part of it there
    uint64_t SecondPart = 0; // the part in First + 1
};

std::vector<Share> Shares(int64_t n, int m)
{
    std::vector<Share> shares(static_cast<size_t>(n));
    for (int64_t s = 0; s < n; ++s) {
        const int64_t from = s * m;
        const int64_t to = from + m;
        const int64_t first = from / n;
        const int64_t border = (first + 1) * n;
        Share& share = shares[static_cast<size_t>(s)];
        share.First = static_cast<int>(first);
        share.FirstPart = static_cast<uint64_t>(std::min(to, border) - from);
        share.SecondPart = static_cast<uint64_t>(std::max<int64_t>(0, to - border));
    }
    return shares;
}

// Row y of the picture area in stored pixels: the canvas's codes in their colours, the
// background outside the canvas.
void RowColours(const WholeImage& image, const ImageRect& area, int64_t y,
    const CodeColours& colours, std::vector<uint32_t>& row)
{
    const uint32_t background = colours[WholeImage::kBackgroundCode];
    const ImageRect canvas = image.Canvas();
    const int64_t imageY = area.Top + y;
    if (imageY < 0 || imageY >= canvas.Height) {
        std::fill(row.begin(), row.end(), background);
        return;
    }
    const uint16_t* codes = image.CodeRow(imageY);
    for (int64_t x = 0; x < area.Width; ++x) {
        const int64_t imageX = area.Left + x;
        row[static_cast<size_t>(x)]
            = imageX >= 0 && imageX < canvas.Width ? colours[codes[imageX]] : background;
    }
}

void Enlarge(const WholeImage& image, const ImageRect& area, const CodeColours& colours,
    CellPicture& picture)
{
    const int k = picture.Fit.Factor;
    const size_t width = static_cast<size_t>(picture.Fit.Width);
    std::vector<uint32_t> row(static_cast<size_t>(area.Width));
    for (int64_t y = 0; y < area.Height; ++y) {
        RowColours(image, area, y, colours, row);
        uint32_t* out = picture.Pixels.data() + static_cast<size_t>(y * k) * width;
        for (size_t x = 0; x < row.size(); ++x)
            std::fill_n(out + x * k, k, row[x]);
        for (int copy = 1; copy < k; ++copy)
            std::copy_n(out, width, out + copy * width);
    }
}

// Each channel summed over the source pixels, each weighted by the part of it a cell
// pixel covers; the weights of one cell pixel add up to the area's width x height, so the
// sums are exact and each is divided once, rounded to the nearest value.
void AreaAverage(const WholeImage& image, const ImageRect& area, const CodeColours& colours,
    CellPicture& picture)
{
    const int w = picture.Fit.Width;
    const int h = picture.Fit.Height;
    const std::vector<Share> across = Shares(area.Width, w);
    const std::vector<Share> down = Shares(area.Height, h);
    std::vector<uint64_t> sums(static_cast<size_t>(3 * w * h), 0);
    std::vector<uint64_t> rowSums(static_cast<size_t>(3 * w));
    std::vector<uint32_t> row(static_cast<size_t>(area.Width));
    const ImageRect canvas = image.Canvas();

    auto add = [](uint64_t* to, uint32_t pixel, uint64_t part) {
        to[0] += ((pixel >> 16) & 0xFFu) * part;
        to[1] += ((pixel >> 8) & 0xFFu) * part;
        to[2] += (pixel & 0xFFu) * part;
    };
    for (int64_t y = 0; y < area.Height; ++y) {
        std::fill(rowSums.begin(), rowSums.end(), 0);
        const int64_t imageY = area.Top + y;
        if (imageY < 0 || imageY >= canvas.Height) {
            // A row of background only: every cell pixel's parts add up to the area's width.
            for (int i = 0; i < w; ++i)
                add(&rowSums[3 * static_cast<size_t>(i)], colours[WholeImage::kBackgroundCode],
                    static_cast<uint64_t>(area.Width));
        } else {
            RowColours(image, area, y, colours, row);
            for (size_t x = 0; x < row.size(); ++x) {
                const Share& s = across[x];
                uint64_t* to = &rowSums[3 * static_cast<size_t>(s.First)];
                add(to, row[x], s.FirstPart);
                if (s.SecondPart != 0)
                    add(to + 3, row[x], s.SecondPart);
            }
        }
        const Share& s = down[static_cast<size_t>(y)];
        uint64_t* first = &sums[3 * static_cast<size_t>(s.First) * static_cast<size_t>(w)];
        for (size_t i = 0; i < rowSums.size(); ++i)
            first[i] += rowSums[i] * s.FirstPart;
        if (s.SecondPart != 0) {
            uint64_t* second = first + 3 * w;
            for (size_t i = 0; i < rowSums.size(); ++i)
                second[i] += rowSums[i] * s.SecondPart;
        }
    }
    const auto total = static_cast<uint64_t>(area.Width * area.Height);
    for (size_t p = 0; p < picture.Pixels.size(); ++p) {
        const uint64_t* sum = &sums[3 * p];
        auto channel = [&](int c) { return static_cast<uint32_t>((sum[c] + total / 2) / total); };
        picture.Pixels[p] = 0xFF000000u | (channel(0) << 16) | (channel(1) << 8) | channel(2);
    }
}

} // namespace

CodeColours ColoursOfCodes(
    const TGamePalette& palette, const RemapSelection& remap, uint32_t backgroundPixel)
{
    CodeColours colours {};
    for (int i = 0; i < 256; ++i) {
        const auto index = static_cast<uint8_t>(i);
        colours[index] = ViewSurface::ToPixel(PaletteColor(palette, RemapColor(index, remap)));
    }
    colours[WholeImage::kTransparentCode] = backgroundPixel | 0xFF000000u;
    colours[WholeImage::kBackgroundCode] = backgroundPixel | 0xFF000000u;
    return colours;
}

CellFit FitIntoCell(int64_t width, int64_t height, int side)
{
    if (width <= 0 || height <= 0 || side <= 0)
        return {};
    if (width <= side && height <= side) {
        const int64_t k = std::min(side / width, side / height);
        return { static_cast<int>(width * k), static_cast<int>(height * k), static_cast<int>(k) };
    }
    // The shorter side, rounded to the nearest pixel.
    auto scaled = [side](int64_t shorter, int64_t longer) {
        return static_cast<int>(std::max<int64_t>(1, (2 * shorter * side + longer) / (2 * longer)));
    };
    if (width >= height)
        return { side, scaled(height, width), 0 };
    return { scaled(width, height), side, 0 };
}

CellPicture MakeCellPicture(const WholeImage& image, int side, const CodeColours& colours)
{
    CellPicture picture;
    if (!image.Draws())
        return picture;
    const ImageRect area = image.Picture();
    picture.Fit = FitIntoCell(area.Width, area.Height, side);
    if (picture.Fit.Width == 0)
        return picture;
    picture.Pixels.resize(static_cast<size_t>(picture.Fit.Width) * picture.Fit.Height);
    if (picture.Fit.Factor > 0)
        Enlarge(image, area, colours, picture);
    else
        AreaAverage(image, area, colours, picture);
    return picture;
}

} // namespace render
