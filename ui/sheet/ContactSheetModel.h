#pragma once

#include <QAbstractListModel>
#include <cstdint>

class ContactSheetPictures;
class ViewerState;

// Every entry of the open index as one item, in order: its number (five digits, as the index
// field shows it) for display, its accessible name from its record ("entry 00231, image
// 32 × 32"), and its tooltip, decoded when asked for. No picture goes through the model:
// the cells' delegate asks the pictures for the few it paints. Empty while no files are
// loaded.
class ContactSheetModel : public QAbstractListModel {
    Q_OBJECT

public:
    ContactSheetModel(
        const ViewerState& state, const ContactSheetPictures& pictures, QObject* parent = nullptr);

    // Other files replace the open ones: a reset of the model begins before they change
    // and ends, with the new files' entry count, once they have.
    void BeginReplace();
    void EndReplace();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void ReadCount();

    const ViewerState& m_state;
    const ContactSheetPictures& m_pictures;
    int m_count = 0;
};
