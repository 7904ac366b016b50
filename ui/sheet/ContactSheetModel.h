#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <QMetaType>
#include <cstdint>

class ContactSheetPictures;
class ViewerState;

// What one cell shows, for the delegate to paint: the entry's picture in device pixels
// (null for an entry that draws nothing, or while its picture waits for a later paint),
// whether the picture is not the whole image, and whether the entry is a palette.
struct SheetCell {
    QImage Picture;
    bool Marked = false;
    bool Palette = false;
};
Q_DECLARE_METATYPE(SheetCell)

// Every entry of the open index as one item, in order: its number (five digits, as the index
// field shows it) for display, its accessible name from its record ("entry 00231, image
// 32 × 32"), its tooltip and accessible description from its shared decode, the background
// it is shown on, and its cell (CellRole, a SheetCell) made when the cell is painted. Empty
// while no files are loaded.
class ContactSheetModel : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int CellRole = Qt::UserRole + 1;

    ContactSheetModel(
        const ViewerState& state, ContactSheetPictures& pictures, QObject* parent = nullptr);

    // Other files replace the open ones: a reset of the model begins before they change
    // and ends, with the new files' entry count, once they have.
    void BeginReplace();
    void EndReplace();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void ReadCount();
    SheetCell CellOf(int64_t entry) const;

    const ViewerState& m_state;
    ContactSheetPictures& m_pictures;
    int m_count = 0;
};
