#pragma once

#include <EntryMarks.h>
#include <IndexEntry.h>
#include <QAbstractListModel>
#include <QImage>
#include <QMetaType>
#include <cstdint>
#include <optional>
#include <vector>

class ContactSheetPictures;
class ViewerState;

// What one cell shows, for the delegate to paint: the entry's picture in device pixels
// (null for an entry that draws nothing, or while its picture waits for a later paint),
// whether the picture is not the whole image, whether the entry is a palette, and how it
// compared with the entry of the same number in a second installation.
struct SheetCell {
    QImage Picture;
    bool Marked = false;
    bool Palette = false;
    render::EntryMark::Comparison Compared = render::EntryMark::Comparison::NotCompared;
};
Q_DECLARE_METATYPE(SheetCell)

// The entries of the open index the filter shows (every one while there is no filter) as one
// item each, in order: its number (five digits, as the index
// field shows it) for display, its accessible name from its record ("entry 00231, image
// 32 × 32"), its tooltip and accessible description from its shared decode, the background
// it is shown on, and its cell (CellRole, a SheetCell) made when the cell is painted. Empty
// while no files are loaded. While a second installation is compared, the marks of a pass
// over the entries (SetMarks) say how each compared, in its cell and in its words; and when
// the second installation's index is the longer, each entry only it holds follows the open
// index's last entry, its picture and its words from that installation's files.
class ContactSheetModel : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int CellRole = Qt::UserRole + 1;

    ContactSheetModel(
        const ViewerState& state, ContactSheetPictures& pictures, QObject* parent = nullptr);

    // Other files replace the open ones, or another installation is compared with them (or
    // none): a reset of the model begins before they change and ends, with the new entry
    // counts, once they have.
    // `shown`: the entries of the new files the filter shows, nothing for every entry.
    void BeginReplace();
    void EndReplace(std::optional<std::vector<int32_t>> shown = std::nullopt);

    // The marks the cells show, owned by whoever runs the pass that makes them and kept
    // alive while set; null for none.
    void SetMarks(const render::EntryMarks* marks) { m_marks = marks; }
    render::EntryMark::Comparison ComparisonOf(int64_t entry) const;
    // Whether `entry` is held only by the installation compared with the open one.
    bool OnlyThere(int64_t entry) const { return entry >= m_count && entry < m_thereCount; }

    // The filter: every entry, or only `entries` (in increasing order), in a reset of the
    // model; and entries that came to pass it, all beyond the last one shown, inserted at
    // the end.
    void ShowAll();
    void ShowOnly(std::vector<int32_t> entries);
    void Append(const std::vector<int32_t>& entries);
    bool Filtered() const { return m_filtered; }

    // The entry of a row, and the row of an entry (nothing when the filter leaves it out).
    int64_t EntryOf(int row) const;
    std::optional<int> RowOf(int64_t entry) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void ReadCount();
    // The entry's record, from the index that holds it.
    gamedata::TIndexEntry RecordOf(int64_t entry) const;
    SheetCell CellOf(int64_t entry) const;

    const ViewerState& m_state;
    ContactSheetPictures& m_pictures;
    const render::EntryMarks* m_marks = nullptr;
    int m_count = 0; // every entry of the index
    int m_thereCount = 0; // every entry of the compared installation's index, 0 for none
    bool m_filtered = false;
    std::vector<int32_t> m_shown; // the entries shown while filtered
};
