#pragma once

#include "RemapColors.h"
#include "SpriteRenderer.h"
#include "TP4pal.h"

#include <GraphicsSource.h>
#include <IndexEntry.h>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace render {

// A rectangle in image coordinates: pixel (0, 0) is the image's top-left pixel, which the
// entry's Xoff and Yoff place relative to the hot spot, so the hot spot is pixel (-Xoff, -Yoff).
struct ImageRect {
    int64_t Left = 0;
    int64_t Top = 0;
    int64_t Width = 0;
    int64_t Height = 0;

    int64_t Right() const { return Left + Width; }
    int64_t Bottom() const { return Top + Height; }
    bool IsEmpty() const { return Width <= 0 || Height <= 0; }
    bool Contains(int64_t x, int64_t y) const
    {
        return x >= Left && x < Right() && y >= Top && y < Bottom();
    }
    friend bool operator==(const ImageRect&, const ImageRect&) = default;
};

// The smallest rectangle holding both (an empty one adds nothing).
ImageRect UniteRects(const ImageRect& a, const ImageRect& b);

// What one pixel of a whole image holds.
enum class PixelState : uint8_t {
    Background, // nothing was painted there: the view keeps its background
    Transparent, // a plain image's index 0: read from the file, painted as nothing
    Painted, // an index painted in its colour (a run-length image's 0 included)
};

// The bounds of a whole-image decode. The canvas the pixels are decoded into holds at most
// kWholeImageMaxSide pixels each way and kWholeImageMaxPixels in all (two bytes each); the
// rest of a larger image is cut, and the image says so. The area shown around the image
// (its box, its pixels and its hot spot) reaches at most kWholeImageShownReach pixels beyond
// the canvas's sides.
inline constexpr int kWholeImageMaxSide = 4096;
inline constexpr int64_t kWholeImageMaxPixels = int64_t { 1 } << 22;
inline constexpr int64_t kWholeImageShownReach = 4096;

// One index entry decoded whole, not clipped to a view, by the same decoders that paint the
// main view: the file's bytes of every pixel, kept so that a change of scheme or background
// needs no new decode and the pixel under the mouse is read without reading the file.
class WholeImage {
public:
    // Codes of the canvas: 0 to 255 a painted index, then these two.
    static constexpr uint16_t kTransparentCode = 256;
    static constexpr uint16_t kBackgroundCode = 257;
    static constexpr int kCodeCount = 258;

    WholeImage() = default;

    const gamedata::TIndexEntry& Entry() const { return m_entry; }
    EntryKind Kind() const { return m_kind; }
    // Plain and run-length images; every other kind draws nothing.
    bool Draws() const { return m_kind == EntryKind::Plain || m_kind == EntryKind::RunLength; }
    // The palette log line of a palette entry.
    const std::optional<std::string>& PaletteLine() const { return m_paletteLine; }

    // The image's box: Width x Height at (0, 0).
    ImageRect Box() const { return { 0, 0, m_entry.Width, m_entry.Height }; }
    int64_t HotSpotX() const { return -static_cast<int64_t>(m_entry.Xoff); }
    int64_t HotSpotY() const { return -static_cast<int64_t>(m_entry.Yoff); }
    // The rows a run-length image's row table names (Height for a plain image).
    int64_t RowCount() const { return m_rowCount; }

    // The canvas: what was decoded, from (0, 0).
    ImageRect Canvas() const { return { 0, 0, m_canvasWidth, m_canvasHeight }; }
    // The smallest rectangle around every pixel read (painted or transparent); empty when
    // the entry painted nothing.
    ImageRect Painted() const { return m_painted; }
    // The area to show: the box, every pixel read and the hot spot, within the bounds.
    ImageRect Shown() const { return m_shown; }
    // The picture itself: the box and every pixel read, without the reach to a hot spot
    // outside them, within the shown area. What a window fits and keeps in view.
    ImageRect Picture() const { return m_picture; }
    // The entry has pixels (or rows) beyond the canvas, which were not decoded.
    bool DecodeCut() const { return m_decodeCut; }
    // The box or the hot spot reach beyond the bounds of the shown area.
    bool ShownCut() const { return m_shownCut; }
    // The entry's data runs past the end of the graphics file: a plain image's last byte,
    // or a byte a run-length image's decoded rows need (its row count, a row offset, a
    // run), is not there. What is there is decoded.
    bool DataPastEnd() const { return m_dataPastEnd; }
    bool HotSpotShown() const { return m_shown.Contains(HotSpotX(), HotSpotY()); }

    // The code at (x, y): kBackgroundCode outside the canvas.
    uint16_t CodeAt(int64_t x, int64_t y) const
    {
        if (x < 0 || y < 0 || x >= m_canvasWidth || y >= m_canvasHeight)
            return kBackgroundCode;
        return m_codes[static_cast<size_t>(y * m_canvasWidth + x)];
    }
    // A row of the canvas (m_canvasWidth codes), for painting; y within the canvas.
    const uint16_t* CodeRow(int64_t y) const
    {
        return m_codes.data() + static_cast<size_t>(y * m_canvasWidth);
    }
    PixelState StateAt(int64_t x, int64_t y) const;
    // The byte the file holds for (x, y); 0 where nothing was painted.
    uint8_t ByteAt(int64_t x, int64_t y) const;

    // Bytes held for the decoded pixels.
    size_t MemoryBytes() const { return m_codes.capacity() * sizeof(uint16_t); }

private:
    friend WholeImage DecodeWholeImage(
        const gamedata::TIndexEntry& entry, const gamedata::GraphicsSource* graphics);

    gamedata::TIndexEntry m_entry;
    EntryKind m_kind = EntryKind::Nothing;
    std::optional<std::string> m_paletteLine;
    int64_t m_rowCount = 0;
    int64_t m_canvasWidth = 0;
    int64_t m_canvasHeight = 0;
    std::vector<uint16_t> m_codes;
    ImageRect m_painted;
    ImageRect m_shown;
    ImageRect m_picture;
    bool m_decodeCut = false;
    bool m_shownCut = false;
    bool m_dataPastEnd = false;
};

// Decodes `entry` whole from `graphics` (null when the game's files are not loaded: nothing
// is read and nothing painted). Reads the file once; what it allocates is bounded by the
// canvas limits above, whatever the entry claims.
WholeImage DecodeWholeImage(
    const gamedata::TIndexEntry& entry, const gamedata::GraphicsSource* graphics);

// What the readout says of one pixel.
struct PixelInfo {
    int64_t X = 0; // in the image
    int64_t Y = 0;
    int64_t FromHotSpotX = 0; // X minus the hot spot's X
    int64_t FromHotSpotY = 0;
    PixelState State = PixelState::Background;
    uint8_t Byte = 0; // the file's byte (Painted, Transparent)
    uint8_t Index = 0; // after the remap (Painted)
    RemapRange Range = RemapRange::None; // the range whose scheme changed the index, if any
    int Scheme = kNoSchemeChosen; // that range's scheme
    Color Colour = 0; // PaletteColor(Index) (Painted)
};

PixelInfo DescribePixel(const WholeImage& image, int64_t x, int64_t y, const RemapSelection& remap,
    const TGamePalette& palette);

} // namespace render
