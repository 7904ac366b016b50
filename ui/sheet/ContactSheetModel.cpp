#include "sheet/ContactSheetModel.h"

#include "model/ViewerState.h"
#include "sheet/ContactSheetPictures.h"

#include <CellWording.h>
#include <algorithm>
#include <limits>

ContactSheetModel::ContactSheetModel(
    const ViewerState& state, const ContactSheetPictures& pictures, QObject* parent)
    : QAbstractListModel(parent)
    , m_state(state)
    , m_pictures(pictures)
{
    ReadCount();
}

void ContactSheetModel::BeginReplace()
{
    beginResetModel();
}

void ContactSheetModel::EndReplace()
{
    ReadCount();
    endResetModel();
}

void ContactSheetModel::ReadCount()
{
    // The index is addressed with 32-bit offsets, so its entry count fits an int.
    m_count = static_cast<int>(
        std::min<int64_t>(m_state.EntryCount(), std::numeric_limits<int>::max()));
}

int ContactSheetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

Qt::ItemFlags ContactSheetModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant ContactSheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_count)
        return {};
    const int64_t entry = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(render::EntryNumberText(entry));
    case Qt::AccessibleTextRole:
        return QString::fromStdString(render::CellAccessibleName(entry, m_state.Record(entry)));
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        return m_pictures.ToolTip(entry);
    default:
        return {};
    }
}
