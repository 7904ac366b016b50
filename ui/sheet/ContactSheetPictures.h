#pragma once

#include <CellPicture.h>
#include <DecodeCache.h>
#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class ViewerState;

// The pictures of the contact sheet's cells. A cell's picture is made only when the cell is
// painted, from the whole-image decode every window shares (ViewerState::Decode, bounded in
// work and memory whatever the entry claims), fitted into the cell at the screen's scale, and
// kept beside that decode in the one cache of decodes, keyed by what the picture depends on
// besides the entry: the two schemes, the background, the cell's size and the scale. It goes
// with its decode, within the cache's one allowance.
//
// One paint of the sheet shares a budget of time among the pictures it makes: once it is
// spent, the cells left are painted without their pictures and the sheet paints again a frame
// later, so that a screenful of large or hostile entries never holds up the window or a
// scan. The budget is smaller while the main window shows entries faster than 60 a second (a
// scan, a held key), which then keeps most of the time for itself.
class ContactSheetPictures {
public:
    // A cell's picture in device pixels (empty for an entry that draws nothing), and whether
    // it is not the whole image: data past the end, or a cut decode.
    struct Cell final : render::DerivedPicture {
        render::CellPicture Picture;
        bool Marked = false;
        size_t MemoryBytes() const override;
    };
    using CellRef = std::shared_ptr<const Cell>;

    // The first number of a cell's key in the cache of decodes: the sheet's kind of picture.
    static constexpr uint64_t kCellKind = 0x5348'4545'5443'454Cull;
    static constexpr qint64 kFrameBudgetNanoseconds = 12'000'000;
    static constexpr qint64 kBusyFrameBudgetNanoseconds = 2'000'000;
    // Entries shown less than this apart make the main window busy, for the hold after.
    static constexpr qint64 kBusyIntervalNanoseconds = 1'000'000'000 / 60;
    static constexpr qint64 kBusyHoldNanoseconds = 50'000'000;

    explicit ContactSheetPictures(const ViewerState& state);

    // The schemes or the background changed: pictures are made in the new colours (those
    // in the old ones are no longer found, and age out of the cache).
    void UpdateColours();
    // Other files: the graphics file's size is read anew.
    void FilesReplaced();
    // Another installation compared with the open one, or none: its graphics file's size is
    // read anew.
    void ComparisonReplaced();
    // Drops the sheet's pictures (the decodes stay, for the other windows).
    void Clear();

    // The side of a cell's square, in logical pixels.
    void SetCellSize(int side) { m_side = side; }
    int CellSize() const { return m_side; }

    // The main window shows another entry.
    void NoteEntryShown();
    // A paint of the sheet begins, at `scale` device pixels per logical pixel; whether it
    // had to leave cells without their pictures.
    void BeginFrame(double scale);
    bool FrameLeftCellsOut() const { return m_leftOut; }

    // The picture of `entryNumber` for the cell's size at the paint's scale: kept, or made
    // now when the paint's budget allows (the first of a paint always is); null when it
    // waits.
    CellRef Find(int64_t entryNumber);
    // The same for an entry of the second installation compared with the open one (one
    // the open index does not hold), from that installation's files: made from their
    // shared decode and kept under their serial, so that it goes when they close.
    CellRef FindCompared(int64_t entryNumber);

    // The cell's tooltip, from the entry's shared decode (of the open files, or of the
    // installation compared with them).
    QString ToolTip(int64_t entryNumber) const;
    QString ComparedToolTip(int64_t entryNumber) const;
    std::optional<uint64_t> GraphicsBytes() const { return m_graphicsBytes; }
    // The size of the compared installation's graphics file, nothing while none is open.
    std::optional<uint64_t> ComparedGraphicsBytes() const { return m_comparedGraphicsBytes; }

    // Pictures made, and the bytes the sheet's pictures hold in the cache of decodes.
    int DecodeCount() const { return m_decodes; }
    qint64 FrameBudgetNanoseconds() const { return m_frameBudget; }
    qint64 CachedBytes() const;
    // A cell's side in device pixels.
    static int DevicePixels(int side, double scale);

private:
    render::DecodeCache::DerivedKey Key() const;
    CellRef FindOf(uint64_t files, int64_t entryNumber, bool compared);

    const ViewerState& m_state;
    int m_side = 64;
    double m_scale = 1;
    render::CodeColours m_colours {};
    std::optional<uint64_t> m_graphicsBytes;
    std::optional<uint64_t> m_comparedGraphicsBytes;
    QElapsedTimer m_clock;
    qint64 m_lastEntryShown = -kBusyIntervalNanoseconds;
    qint64 m_busyUntil = 0;
    QElapsedTimer m_frame;
    qint64 m_frameBudget = kFrameBudgetNanoseconds;
    int m_frameDecodes = 0;
    bool m_leftOut = false;
    int m_decodes = 0;
};
