#include "WholeImage.h"

#include "SpriteDecoders.h"

#include <algorithm>
#include <array>

namespace render {

using gamedata::GraphicsSource;
using gamedata::TIndexEntry;

namespace {

// The canvas as a decoder's sink: every span's indices kept as codes, a plain image's 0 as
// kTransparentCode; notes the rectangle around the pixels it was given.
class CanvasSink {
public:
    CanvasSink(uint16_t* codes, int64_t width, int64_t height)
        : m_codes(codes)
        , m_width(width)
        , m_height(height)
    {
    }
    int Width() const { return static_cast<int>(m_width); }
    int Height() const { return static_cast<int>(m_height); }

    void Span(int64_t x, int64_t y, std::span<const uint8_t> indices, bool zeroIsTransparent)
    {
        if (y < 0 || y >= m_height)
            return;
        const int64_t count = static_cast<int64_t>(indices.size());
        const int64_t first = std::max<int64_t>(0, -x);
        const int64_t last = std::min<int64_t>(count, m_width - x);
        if (first >= last)
            return;
        uint16_t* row = m_codes + y * m_width;
        if (zeroIsTransparent) {
            for (int64_t i = first; i < last; ++i) {
                const uint8_t b = indices[static_cast<size_t>(i)];
                row[x + i] = b == 0 ? WholeImage::kTransparentCode : b;
            }
        } else {
            for (int64_t i = first; i < last; ++i)
                row[x + i] = indices[static_cast<size_t>(i)];
        }
        m_minX = std::min(m_minX, x + first);
        m_maxX = std::max(m_maxX, x + last);
        m_minY = std::min(m_minY, y);
        m_maxY = std::max(m_maxY, y + 1);
    }

    ImageRect Touched() const
    {
        if (m_minX >= m_maxX)
            return {};
        return { m_minX, m_minY, m_maxX - m_minX, m_maxY - m_minY };
    }

private:
    uint16_t* m_codes;
    int64_t m_width;
    int64_t m_height;
    int64_t m_minX = INT64_MAX;
    int64_t m_maxX = INT64_MIN;
    int64_t m_minY = INT64_MAX;
    int64_t m_maxY = INT64_MIN;
};

ImageRect Intersect(const ImageRect& a, const ImageRect& b)
{
    const int64_t left = std::max(a.Left, b.Left);
    const int64_t top = std::max(a.Top, b.Top);
    const int64_t right = std::min(a.Right(), b.Right());
    const int64_t bottom = std::min(a.Bottom(), b.Bottom());
    if (right <= left || bottom <= top)
        return {};
    return { left, top, right - left, bottom - top };
}

// Rows past the end of the data paint nothing, so the canvas ends at the last row that has
// any: an entry that claims far more than the file holds costs only what it paints. For a
// plain image, the last row whose first byte exists (found by halving); for a run-length
// image, the rows whose row-table entry exists.
int64_t RowsWithData(
    EntryKind kind, const TIndexEntry& entry, const GraphicsSource& graphics, int64_t rows)
{
    const uint64_t start = entry.StartAddress;
    if (kind == EntryKind::RunLength) {
        std::vector<uint8_t> table(static_cast<size_t>(2 * rows));
        return static_cast<int64_t>(graphics.ReadAt(start, table) / 2);
    }
    auto hasRow = [&](int64_t r) {
        uint8_t b = 0;
        return graphics.ReadAt(start + static_cast<uint64_t>(r) * entry.Width, { &b, 1 }) == 1;
    };
    if (rows == 0 || !hasRow(0))
        return 0;
    int64_t low = 0; // has data
    int64_t high = rows; // the first row known to have none (or the end)
    if (hasRow(rows - 1))
        return rows;
    high = rows - 1;
    while (high - low > 1) {
        const int64_t middle = low + (high - low) / 2;
        (hasRow(middle) ? low : high) = middle;
    }
    return low + 1;
}

} // namespace

WholeImage DecodeWholeImage(const TIndexEntry& entry, const GraphicsSource* graphics)
{
    WholeImage image;
    image.m_entry = entry;
    image.m_kind = KindOfEntry(entry.Flags);
    if (image.m_kind == EntryKind::Palette)
        image.m_paletteLine = PaletteLogLine(entry);

    // The canvas: the box of a plain image; for a run-length image every column a run can
    // reach and the rows of its row table (its first value, halved). Both within the bounds.
    int64_t wantWidth = 0;
    int64_t wantHeight = 0;
    if (image.m_kind == EntryKind::Plain && graphics != nullptr) {
        wantWidth = entry.Width;
        wantHeight = entry.Height;
        image.m_rowCount = entry.Height;
    } else if (image.m_kind == EntryKind::RunLength && graphics != nullptr) {
        std::array<uint8_t, 2> first {};
        if (graphics->ReadAt(entry.StartAddress, first) == first.size())
            image.m_rowCount = decode::ReadU16(first, 0) / 2;
        else
            image.m_dataPastEnd = true;
        wantWidth = kRunLengthColumnEnd;
        wantHeight = image.m_rowCount;
    }
    if (wantWidth > 0 && wantHeight > 0) {
        image.m_canvasWidth = std::min<int64_t>(wantWidth, kWholeImageMaxSide);
        const int64_t bound = std::min<int64_t>(
            { wantHeight, kWholeImageMaxSide, kWholeImageMaxPixels / image.m_canvasWidth });
        image.m_decodeCut = wantWidth > image.m_canvasWidth || wantHeight > bound;
        image.m_canvasHeight = RowsWithData(image.m_kind, entry, *graphics, bound);
        image.m_codes.assign(static_cast<size_t>(image.m_canvasWidth * image.m_canvasHeight),
            WholeImage::kBackgroundCode);
        CanvasSink sink(image.m_codes.data(), image.m_canvasWidth, image.m_canvasHeight);
        if (image.m_kind == EntryKind::Plain) {
            decode::DecodePlain(entry, 0, 0, *graphics, sink);
            // A plain image's bytes are one stretch: they are all there when its last is.
            uint8_t last = 0;
            const uint64_t end
                = uint64_t { entry.StartAddress } + uint64_t { entry.Width } * entry.Height;
            image.m_dataPastEnd = graphics->ReadAt(end - 1, { &last, 1 }) != 1;
        } else {
            // The row table ends before the rows it names, or a row's runs do.
            const bool complete = decode::DecodeRunLength(entry, 0, 0, *graphics, sink);
            image.m_dataPastEnd = !complete || image.m_canvasHeight < bound;
        }
        image.m_painted = sink.Touched();
    }

    // Shown: the box, the pixels read and the hot spot. A side along which the decode was
    // cut ends with the canvas; the others reach a bounded way beyond it.
    const bool cutAcross
        = image.m_decodeCut && image.m_kind == EntryKind::Plain && wantWidth > image.m_canvasWidth;
    const bool cutDown = image.m_decodeCut && wantHeight > image.m_canvasHeight;
    const ImageRect limit { -kWholeImageShownReach, -kWholeImageShownReach,
        (cutAcross ? image.m_canvasWidth : kWholeImageMaxSide + kWholeImageShownReach)
            + kWholeImageShownReach,
        (cutDown ? image.m_canvasHeight : kWholeImageMaxSide + kWholeImageShownReach)
            + kWholeImageShownReach };
    const ImageRect wanted = UniteRects(
        UniteRects(image.Box(), image.m_painted), { image.HotSpotX(), image.HotSpotY(), 1, 1 });
    image.m_shown = Intersect(wanted, limit);
    image.m_picture = Intersect(UniteRects(image.Box(), image.m_painted), image.m_shown);
    image.m_shownCut = !(image.m_shown == wanted);
    return image;
}

ImageRect UniteRects(const ImageRect& a, const ImageRect& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    const int64_t left = std::min(a.Left, b.Left);
    const int64_t top = std::min(a.Top, b.Top);
    return { left, top, std::max(a.Right(), b.Right()) - left,
        std::max(a.Bottom(), b.Bottom()) - top };
}

PixelState WholeImage::StateAt(int64_t x, int64_t y) const
{
    const uint16_t code = CodeAt(x, y);
    if (code == kBackgroundCode)
        return PixelState::Background;
    if (code == kTransparentCode)
        return PixelState::Transparent;
    return PixelState::Painted;
}

uint8_t WholeImage::ByteAt(int64_t x, int64_t y) const
{
    const uint16_t code = CodeAt(x, y);
    return code < 256 ? static_cast<uint8_t>(code) : 0;
}

PixelInfo DescribePixel(const WholeImage& image, int64_t x, int64_t y, const RemapSelection& remap,
    const TGamePalette& palette)
{
    PixelInfo info;
    info.X = x;
    info.Y = y;
    info.FromHotSpotX = x - image.HotSpotX();
    info.FromHotSpotY = y - image.HotSpotY();
    info.State = image.StateAt(x, y);
    info.Byte = image.ByteAt(x, y);
    if (info.State == PixelState::Painted) {
        info.Index = RemapColor(info.Byte, remap);
        if (info.Index != info.Byte) {
            info.Range = RangeOf(info.Byte);
            info.Scheme = SchemeOf(info.Range, remap);
        }
        info.Colour = PaletteColor(palette, info.Index);
    }
    return info;
}

} // namespace render
