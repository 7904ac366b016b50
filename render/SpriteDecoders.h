#pragma once

// The one decoding core of the two image formats, shared by the main view's renderer
// (SpriteRenderer.cpp: spans painted onto the view) and the magnifier's whole-image decode
// (WholeImage.cpp: spans of palette indices kept on a canvas), so that the two can never
// decode an entry differently. Internal to render/.
//
// A decoder hands its pixels to a Sink, one span of palette indices at a time:
//   int Width() const, int Height() const      the area kept; pixels outside it are dropped
//                                              and rows or columns wholly outside are not read
//   void Span(int64_t x, int64_t y, std::span<const uint8_t> indices, bool zeroIsTransparent)
//                                              pixel i of `indices` at (x + i, y); the sink
//                                              clips to its area
// Coordinates are the sink's: (left, top) is where the image's top-left pixel lands.

#include "SpriteRenderer.h"

#include <GraphicsSource.h>
#include <IndexEntry.h>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace render::decode {

// Plain images are read in blocks of whole rows up to this size. One row always fits:
// Width is 16 bits.
inline constexpr size_t kPlainBlockBytes = 64 * 1024;
static_assert(
    std::numeric_limits<decltype(gamedata::TIndexEntry::Width)>::max() <= kPlainBlockBytes);
// A row wider than the part of it kept by more than this is read in the kept part only.
inline constexpr int64_t kPlainSkipBytes = 4096;

// Rows of Width bytes from StartAddress; index 0 is transparent. Only the rows and columns
// the sink keeps are read. The buffer is bounded by the sink's width or the block size,
// whatever Width and Height claim. Data that ends early ends the image there.
template<class Sink>
void DecodePlain(const gamedata::TIndexEntry& entry, int64_t left, int64_t top,
    const gamedata::GraphicsSource& graphics, Sink& sink)
{
    const int64_t width = entry.Width;
    const int64_t height = entry.Height;
    const int64_t firstColumn = std::max<int64_t>(0, -left);
    const int64_t endColumn = std::min<int64_t>(width, sink.Width() - left);
    const int64_t firstRow = std::max<int64_t>(0, -top);
    const int64_t endRow = std::min<int64_t>(height, sink.Height() - top);
    if (firstColumn >= endColumn || firstRow >= endRow)
        return;

    const uint64_t start = entry.StartAddress;
    const int64_t visibleWidth = endColumn - firstColumn;
    // Left uninitialised: only the bytes a read delivered are ever handed on.
    std::unique_ptr<uint8_t[]> buffer;

    if (width - visibleWidth > kPlainSkipBytes) {
        const size_t size = static_cast<size_t>(visibleWidth);
        buffer.reset(new uint8_t[size]);
        for (int64_t row = firstRow; row < endRow; ++row) {
            const uint64_t at = start + static_cast<uint64_t>(row * width + firstColumn);
            const size_t got = graphics.ReadAt(at, { buffer.get(), size });
            sink.Span(
                left + firstColumn, top + row, std::span<const uint8_t>(buffer.get(), got), true);
            if (got < size)
                return; // the data ends here
        }
        return;
    }

    const int64_t rowsPerBlock
        = std::max<int64_t>(1, static_cast<int64_t>(kPlainBlockBytes) / width);
    buffer.reset(
        new uint8_t[static_cast<size_t>(std::min(rowsPerBlock, endRow - firstRow) * width)]);
    for (int64_t row = firstRow; row < endRow; row += rowsPerBlock) {
        const int64_t rows = std::min(rowsPerBlock, endRow - row);
        const std::span<uint8_t> block(buffer.get(), static_cast<size_t>(rows * width));
        const size_t got = graphics.ReadAt(start + static_cast<uint64_t>(row * width), block);
        for (int64_t i = 0; i < rows; ++i) {
            const int64_t rowStart = i * width;
            const int64_t available = static_cast<int64_t>(got) - rowStart;
            const int64_t end = std::min(endColumn, available);
            if (end > firstColumn) {
                sink.Span(left + firstColumn, top + row + i,
                    std::span<const uint8_t>(buffer.get() + rowStart + firstColumn,
                        static_cast<size_t>(end - firstColumn)),
                    true);
            }
        }
        if (got < block.size())
            return; // the data ends here
    }
}

// A bounded window of the graphics file for the run-length decoder: reads large pieces
// and hands out the bytes asked for, fewer (possibly none) where the data ends. The first
// read takes only as much as the entry is likely to need, so a small sprite costs one small
// read; later reads take the whole window.
class ByteWindow {
public:
    static constexpr size_t kSize = 16 * 1024;

    ByteWindow(const gamedata::GraphicsSource& graphics, size_t firstRead)
        : m_graphics(graphics)
        , m_buffer(new uint8_t[kSize])
        , m_nextRead(std::clamp<size_t>(firstRead, 256, kSize))
    {
    }

    // `count` must not exceed kSize. The bytes stay valid until the next call.
    std::span<const uint8_t> Get(uint64_t offset, size_t count)
    {
        if (offset >= m_end)
            return {};
        const uint64_t windowEnd = m_base + m_filled;
        const bool inside = offset >= m_base && offset <= windowEnd;
        if (!inside || (offset + count > windowEnd && windowEnd < m_end)) {
            const size_t want = std::max(m_nextRead, count);
            m_nextRead = kSize;
            m_base = offset;
            m_filled = m_graphics.ReadAt(offset, { m_buffer.get(), want });
            if (m_filled < want)
                m_end = offset + m_filled;
        }
        const size_t from = static_cast<size_t>(offset - m_base);
        const size_t n = std::min(count, m_filled - from);
        return { m_buffer.get() + from, n };
    }

private:
    const gamedata::GraphicsSource& m_graphics;
    std::unique_ptr<uint8_t[]> m_buffer;
    size_t m_nextRead;
    uint64_t m_base = 0;
    size_t m_filled = 0;
    uint64_t m_end = UINT64_MAX; // where a short read found the data to end
};

inline uint16_t ReadU16(std::span<const uint8_t> b, size_t at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// A row table of 16-bit offsets (its first value, halved, is the row count; Height does
// not limit it), then for each row a chain of runs: header (bit 7 = last run, bits 0-6 =
// length), start column, pixels. Index 0 is painted (black). Rows wholly above or below
// the sink's area are not read. A row ends at its last run, at kMaxRunsPerRow runs, or
// where the data ends; the image ends where its row table does. Returns false when the
// data ended before a byte the rows read needed (the row count, a row offset, a run's
// header, column or pixels): the entry runs past the end of the graphics file.
template<class Sink>
bool DecodeRunLength(const gamedata::TIndexEntry& entry, int64_t left, int64_t top,
    const gamedata::GraphicsSource& graphics, Sink& sink)
{
    constexpr size_t kRunBytes = 2 + 127;
    const uint64_t start = entry.StartAddress;
    // A well-formed entry's row table and rows, each row a few headers and at most Width
    // pixels (only a guess for the first read: damaged entries just take more reads).
    const size_t likelyBytes = static_cast<size_t>(entry.Height) * (entry.Width + 6u);
    ByteWindow window(graphics, likelyBytes);

    const std::span<const uint8_t> first = window.Get(start, 2);
    if (first.size() < 2)
        return false;
    const int64_t rowCount = ReadU16(first, 0) / 2;
    const int64_t firstRow = std::max<int64_t>(0, -top);
    const int64_t endRow = std::min<int64_t>(rowCount, sink.Height() - top);
    if (firstRow >= endRow)
        return true;

    // The offsets of the rows kept, in one read: two bytes a row, at most 64 KiB for the
    // 32767 rows a table can name (522 bytes for the main view's 261 rows, which the window
    // holds).
    std::vector<uint8_t> table(static_cast<size_t>(2 * (endRow - firstRow)));
    const uint64_t tableAt = start + static_cast<uint64_t>(2 * firstRow);
    size_t tableBytes;
    if (table.size() <= ByteWindow::kSize) {
        const std::span<const uint8_t> got = window.Get(tableAt, table.size());
        std::copy(got.begin(), got.end(), table.begin());
        tableBytes = got.size();
    } else {
        tableBytes = graphics.ReadAt(tableAt, table);
    }
    const int64_t rowsKnown = static_cast<int64_t>(tableBytes / 2);
    bool complete = tableBytes == table.size();

    for (int64_t i = 0; i < rowsKnown; ++i) {
        const int64_t y = top + firstRow + i;
        uint64_t at = start + ReadU16(table, static_cast<size_t>(2 * i));
        for (int run = 0; run < kMaxRunsPerRow; ++run) {
            const std::span<const uint8_t> bytes = window.Get(at, kRunBytes);
            if (bytes.size() < 2) {
                complete = false;
                break;
            }
            const uint8_t header = bytes[0];
            const size_t length = header & 0x7Fu;
            const size_t available = std::min(length, bytes.size() - 2);
            sink.Span(left + bytes[1], y, bytes.subspan(2, available), false);
            if (available < length)
                complete = false;
            if ((header & 0x80u) != 0 || available < length)
                break;
            at += 2 + length;
        }
    }
    return complete;
}

} // namespace render::decode
