/*
 * Turns rows into entries and answers the view's questions about them. EntryOf and RowOf map
 * between the two, directly without a filter and through the sorted m_shown with one; data calls
 * EntryOf first and then asks the state, the marks or the pictures. The entry counts are copies
 * that ReadCount takes from the state at construction and in EndReplace, so a change of files or
 * comparison has to happen between BeginReplace and EndReplace.
 */
#include "sheet/ContactSheetModel.h"

#include "model/ViewerState.h"
#include "sheet/ComparisonMark.h"
#include "sheet/ContactSheetPictures.h"

#include <CellWording.h>
#include <SpriteRenderer.h>
#include <algorithm>
#include <limits>

namespace {

using CellRef = ContactSheetPictures::CellRef;

// The cell's pixels as an image, without copying them: the image holds the cell for as long
// as it lives, whether or not the cache still does.
QImage ImageOf(CellRef cell)
{
    // Moving the CellRef further down moves only the reference, so this picture and its pixel
    // pointer stay valid.
    const render::CellPicture& picture = cell->Picture;
    if (picture.IsEmpty())
        return {};
    const auto* pixels = reinterpret_cast<const uchar*>(picture.Pixels.data());
    const int width = picture.Fit.Width;
    const int height = picture.Fit.Height;
    // A reference on the heap, which QImage's cleanup function deletes when the last image sharing
    // these pixels goes.
    auto* held = new CellRef(std::move(cell));
    return QImage(
        pixels, width, height, qsizetype { width } * 4, QImage::Format_RGB32,
        [](void* info) { delete static_cast<CellRef*>(info); }, held);
}

} // namespace

ContactSheetModel::ContactSheetModel(
    const ViewerState& state, ContactSheetPictures& pictures, QObject* parent)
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

void ContactSheetModel::EndReplace(std::optional<std::vector<int32_t>> shown)
{
    // Before endResetModel, since views ask for the rows again as soon as it signals.
    ReadCount();
    // An empty list is not the same as none: it leaves no rows, while nothing shows every entry.
    m_filtered = shown.has_value();
    m_shown = shown ? std::move(*shown) : std::vector<int32_t>();
    endResetModel();
}

void ContactSheetModel::ShowAll()
{
    beginResetModel();
    m_filtered = false;
    m_shown = {};
    endResetModel();
}

void ContactSheetModel::ShowOnly(std::vector<int32_t> entries)
{
    beginResetModel();
    m_filtered = true;
    m_shown = std::move(entries);
    endResetModel();
}

void ContactSheetModel::Append(const std::vector<int32_t>& entries)
{
    // Without a filter every entry has its row already, and an empty insertion would end one row
    // before it begins.
    if (!m_filtered || entries.empty())
        return;
    const int first = static_cast<int>(m_shown.size());
    // The last row is inclusive: three entries after ten shown take rows 10 to 12.
    beginInsertRows({}, first, first + static_cast<int>(entries.size()) - 1);
    m_shown.insert(m_shown.end(), entries.begin(), entries.end());
    endInsertRows();
}

int64_t ContactSheetModel::EntryOf(int row) const
{
    // Without a filter the row is the entry number, returned without a range check; with one, a
    // row outside the list gives -1.
    if (!m_filtered)
        return row;
    return row >= 0 && static_cast<size_t>(row) < m_shown.size() ? m_shown[static_cast<size_t>(row)]
                                                                 : -1;
}

std::optional<int> ContactSheetModel::RowOf(int64_t entry) const
{
    if (!m_filtered)
        return entry >= 0 && entry < std::max(m_count, m_thereCount)
            ? std::optional<int>(static_cast<int>(entry))
            : std::nullopt;
    // Needs m_shown in increasing order. With 3, 7 and 12 shown, 7 gives row 1, while 8 stops at
    // 12 and gives nothing.
    const auto found = std::lower_bound(m_shown.begin(), m_shown.end(), entry);
    if (found == m_shown.end() || *found != entry)
        return std::nullopt;
    return static_cast<int>(found - m_shown.begin());
}

void ContactSheetModel::ReadCount()
{
    // The index is addressed with 32-bit offsets, so its entry count fits an int.
    m_count = static_cast<int>(
        std::min<int64_t>(m_state.EntryCount(), std::numeric_limits<int>::max()));
    m_thereCount = m_state.FilesLoaded() && m_state.Comparing()
        ? static_cast<int>(
            std::min<int64_t>(m_state.ComparedEntryCount(), std::numeric_limits<int>::max()))
        : 0;
}

int ContactSheetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // Unfiltered, the longer index decides: with 100 entries here and 120 there, rows 100 to 119
    // are the other index's.
    return m_filtered ? static_cast<int>(m_shown.size()) : std::max(m_count, m_thereCount);
}

Qt::ItemFlags ContactSheetModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

render::EntryMark::Comparison ContactSheetModel::ComparisonOf(int64_t entry) const
{
    // The marks may be unset or end before this entry, so both are checked ahead of the lookup.
    const render::EntryMark::Comparison marked = !m_marks || !m_state.Comparing() || entry < 0
            || entry >= static_cast<int64_t>(m_marks->size())
        ? render::EntryMark::Comparison::NotCompared
        : render::EntryMark::ComparisonOf((*m_marks)[static_cast<size_t>(entry)]);
    // An entry only the other index holds is known as such from the two indexes alone,
    // before the pass reaches it.
    if (marked == render::EntryMark::Comparison::NotCompared && OnlyThere(entry))
        return render::EntryMark::Comparison::OnlyThere;
    return marked;
}

gamedata::TIndexEntry ContactSheetModel::RecordOf(int64_t entry) const
{
    return OnlyThere(entry) ? m_state.ComparedRecord(entry) : m_state.Record(entry);
}

SheetCell ContactSheetModel::CellOf(int64_t entry) const
{
    SheetCell shown;
    shown.Compared = ComparisonOf(entry);
    const bool there = OnlyThere(entry);
    // Taken from the record, so the palette word does not wait for a decode.
    shown.Palette = render::KindOfEntry(RecordOf(entry).Flags) == render::EntryKind::Palette;
    // Null once the frame's time for decodes is spent: the cell then goes out with neither picture
    // nor triangle.
    if (CellRef cell = there ? m_pictures.FindCompared(entry) : m_pictures.Find(entry)) {
        shown.Marked = cell->Marked;
        shown.Picture = ImageOf(std::move(cell));
    }
    return shown;
}

QVariant ContactSheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int64_t entry = EntryOf(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(render::EntryNumberText(entry));
    case Qt::AccessibleTextRole:
        return QString::fromStdString(render::CellAccessibleName(entry, RecordOf(entry)));
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        QString words
            = OnlyThere(entry) ? m_pictures.ComparedToolTip(entry) : m_pictures.ToolTip(entry);
        if (const QString compared = comparisonmark::Words(ComparisonOf(entry));
            !compared.isEmpty())
            words += QStringLiteral("\nCompared: ") + compared;
        return words;
    }
    case Qt::BackgroundRole:
        return m_state.Background();
    // Reading this role may decode the entry, and that counts against the frame's budget.
    case CellRole:
        return QVariant::fromValue(CellOf(entry));
    default:
        return {};
    }
}
