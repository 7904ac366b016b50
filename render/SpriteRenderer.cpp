/*
 * Paints one index entry onto the view. PaintSprite places the image, then picks a path by the
 * entry's kind: a palette yields only a line of text, while an image goes through one of the
 * shared decoders. The decoder pushes spans of palette indices into a ViewSink, which paints them
 * through a pixel table made for that call, so a changed scheme shows at the next paint.
 */
#include "SpriteRenderer.h"

#include "SpriteDecoders.h"

namespace render {

using gamedata::GraphicsSource;
using gamedata::TIndexEntry;

namespace {

// The stored pixel for each palette index under the current schemes, built once per
// paint: the same colour as PaletteColor(RemapColor(index)), one lookup per pixel.
PixelTable MakePixelTable(const TGamePalette& palette, const RemapSelection& remap)
{
    PixelTable table {};
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int i = 0; i < 256; ++i) {
        const uint8_t index = static_cast<uint8_t>(i);
        table[index] = ViewSurface::ToPixel(PaletteColor(palette, RemapColor(index, remap)));
    }
    return table;
}

// The view as a decoder's sink: every span painted in the colours of the current schemes.
class ViewSink {
public:
    // Keeps references only, so the surface and the table must outlive the sink.
    ViewSink(ViewSurface& surface, const PixelTable& pixels)
        : m_surface(surface)
        , m_pixels(pixels)
    {
    }
    int Width() const { return m_surface.Width(); }
    int Height() const { return m_surface.Height(); }
    void Span(int64_t x, int64_t y, std::span<const uint8_t> indices, bool zeroIsTransparent)
    {
        m_surface.PaintSpan(x, y, indices, m_pixels, zeroIsTransparent);
    }

private:
    ViewSurface& m_surface;
    const PixelTable& m_pixels;
};

} // namespace

ViewOrigin PlaceEntry(const TIndexEntry& entry, int viewWidth, int viewHeight)
{
    const int64_t width = entry.Width;
    const int64_t height = entry.Height;
    const int64_t xoff = entry.Xoff;
    const int64_t yoff = entry.Yoff;
    ViewOrigin origin { viewWidth / 2, viewHeight / 2 };
    // Each test uses the origin as already moved. With a view 300 wide, Xoff -200 and Width 400, X
    // goes from 150 to 200 here, then to 100 at the right edge test, leaving the first 100 columns
    // outside the view.
    if (xoff + origin.X < 0)
        origin.X = -xoff;
    if (yoff + origin.Y < 0)
        origin.Y = -yoff;
    if (xoff + origin.X + width > viewWidth)
        origin.X = viewWidth - width - xoff;
    if (yoff + origin.Y + height > viewHeight)
        origin.Y = viewHeight - height - yoff;
    return origin;
}

std::string PaletteLogLine(const TIndexEntry& entry)
{
    return gamedata::Hex8(entry.StartAddress) + ": " + std::to_string(entry.Width)
        + " entries start at: " + std::to_string(entry.Xoff);
}

std::optional<std::string> PaintSprite(const TIndexEntry& entry, const GraphicsSource* graphics,
    const TGamePalette& palette, const RemapSelection& remap, ViewSurface& surface)
{
    const ViewOrigin origin = PlaceEntry(entry, surface.Width(), surface.Height());
    const int64_t left = origin.X + entry.Xoff;
    const int64_t top = origin.Y + entry.Yoff;

    const EntryKind kind = KindOfEntry(entry.Flags);
    // Tested before the null check on graphics, so a palette's line is returned even when no files
    // are loaded.
    if (kind == EntryKind::Palette)
        return PaletteLogLine(entry);
    if ((kind == EntryKind::Plain || kind == EntryKind::RunLength) && graphics != nullptr) {
        const PixelTable pixels = MakePixelTable(palette, remap);
        ViewSink sink(surface, pixels);
        if (kind == EntryKind::Plain)
            decode::DecodePlain(entry, left, top, *graphics, sink);
        else
            decode::DecodeRunLength(entry, left, top, *graphics, sink);
    }
    // An empty result means there is no line to log; it does not tell whether any pixel was
    // painted.
    return std::nullopt;
}

} // namespace render
