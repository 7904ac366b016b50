#pragma once

#include "RemapColors.h"
#include "TP4pal.h"
#include "WholeImage.h"

#include <array>
#include <cstdint>
#include <vector>

namespace render {

// The colour each code of a whole image is shown in, as stored pixels (0xFFRRGGBB): a
// painted index through the remap schemes and the palette, as the main view paints it; a
// plain image's transparent 0 and the pixels nothing painted in the background.
using CodeColours = std::array<uint32_t, WholeImage::kCodeCount>;
CodeColours ColoursOfCodes(
    const TGamePalette& palette, const RemapSelection& remap, uint32_t backgroundPixel);

// How a picture of width x height pixels goes into a square cell of `side` pixels: when it
// fits, every pixel becomes a square of Factor x Factor cell pixels, the largest whole
// factor that fits; a larger picture is scaled down to fit, keeping its proportions (its
// longer side fills the cell, the other is rounded to the nearest pixel, at least 1), and
// Factor is 0. An empty picture (or cell) takes no room.
struct CellFit {
    int Width = 0;
    int Height = 0;
    int Factor = 0;
    friend bool operator==(const CellFit&, const CellFit&) = default;
};
CellFit FitIntoCell(int64_t width, int64_t height, int side);

// The picture of a whole image for a contact sheet's cell: the image's picture area (its box
// and every pixel read, without the reach to a hot spot outside them; see
// WholeImage::Picture) fitted into a square of `side` pixels by FitIntoCell. Enlarged, each
// image pixel is a square of its colour; scaled down, each cell pixel is the area average of
// the image pixels it covers (each weighted by the part of it that the cell pixel covers,
// the background counted where nothing is painted), so that the shape stays recognisable.
// The work is one pass over the picture area, bounded by the whole image's own bounds. An
// entry that draws nothing (a palette, any other Flags) has an empty picture.
struct CellPicture {
    CellFit Fit;
    std::vector<uint32_t> Pixels; // Fit.Width x Fit.Height stored pixels, row by row

    bool IsEmpty() const { return Pixels.empty(); }
    uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Fit.Width + x]; }
};
CellPicture MakeCellPicture(const WholeImage& image, int side, const CodeColours& colours);

} // namespace render
