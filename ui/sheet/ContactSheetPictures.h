#pragma once

#include <CellPicture.h>
#include <IndexEntry.h>
#include <QCache>
#include <QElapsedTimer>
#include <QHashFunctions>
#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>

class ViewerState;

// The pictures of the contact sheet's cells. A cell's picture is decoded only when the cell
// is painted, by the whole-image decode the magnifier uses (bounded in work and memory
// whatever the entry claims), fitted into the cell at the screen's scale, and kept in a
// cache bounded in bytes, keyed by what the picture depends on: the files' serial number,
// the entry, the two schemes, the background, the cell's size and the scale. The decoded
// image itself is dropped at once; a cell holds only its own pixels.
//
// One paint of the sheet shares a budget of time among its decodes: once it is spent, the
// cells left are painted without their pictures and the sheet paints again a frame later,
// so that a screenful of large or hostile entries never holds up the window or a scan. The
// budget is smaller while the main window shows entries faster than 60 a second (a scan, a
// held key), which then keeps most of the time for itself.
class ContactSheetPictures {
public:
    struct Cell {
        QImage Picture; // device pixels; null for an entry that draws nothing
        bool Marked = false; // not the whole image: data past the end, or a cut decode
    };
    static constexpr qint64 kCacheBytes = qint64 { 32 } << 20;
    static constexpr qint64 kFrameBudgetNanoseconds = 12'000'000;
    static constexpr qint64 kBusyFrameBudgetNanoseconds = 2'000'000;
    // Entries shown less than this apart make the main window busy, for the hold after.
    static constexpr qint64 kBusyIntervalNanoseconds = 1'000'000'000 / 60;
    static constexpr qint64 kBusyHoldNanoseconds = 50'000'000;

    explicit ContactSheetPictures(const ViewerState& state);

    // The schemes or the background changed: pictures are made in the new colours (those
    // in the old ones are no longer found, and age out of the cache).
    void UpdateColours();
    // Other files: nothing cached is used again; the graphics file's size is read anew.
    void FilesReplaced();
    void Clear();

    // The main window shows another entry.
    void NoteEntryShown();
    // A paint of the sheet begins; whether it had to leave cells without their pictures.
    void BeginFrame();
    bool FrameLeftCellsOut() const { return m_leftOut; }

    // The picture of `entryNumber` for a square cell of `side` logical pixels at `scale`
    // device pixels per logical pixel: from the cache, or decoded now when the paint's
    // budget allows (the first decode of a paint always does); null when it waits.
    const Cell* Find(int64_t entryNumber, int side, double scale);

    // The cell's tooltip (decodes the entry, bounded, without caching it).
    QString ToolTip(int64_t entryNumber) const;
    std::optional<uint64_t> GraphicsBytes() const { return m_graphicsBytes; }

    int DecodeCount() const { return m_decodes; }
    qint64 FrameBudgetNanoseconds() const { return m_frameBudget; }
    qint64 CachedBytes() const { return m_cache.totalCost(); }
    // A cell's side in device pixels.
    static int DevicePixels(int side, double scale);

private:
    struct Key {
        uint64_t Files = 0;
        int64_t Entry = 0;
        int Color1 = 0;
        int Color2 = 0;
        QRgb Background = 0;
        int Side = 0;
        double Scale = 1;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& key, size_t seed) noexcept
        {
            return qHashMulti(seed, key.Files, key.Entry, key.Color1, key.Color2, key.Background,
                key.Side, key.Scale);
        }
    };

    const ViewerState& m_state;
    render::CodeColours m_colours {};
    std::optional<uint64_t> m_graphicsBytes;
    QCache<Key, Cell> m_cache { kCacheBytes };
    QElapsedTimer m_clock;
    qint64 m_lastEntryShown = -kBusyIntervalNanoseconds;
    qint64 m_busyUntil = 0;
    QElapsedTimer m_frame;
    qint64 m_frameBudget = kFrameBudgetNanoseconds;
    int m_frameDecodes = 0;
    bool m_leftOut = false;
    int m_decodes = 0;
};
