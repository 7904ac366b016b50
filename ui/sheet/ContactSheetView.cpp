#include "sheet/ContactSheetView.h"

#include "sheet/ContactSheetPictures.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace {

bool IsNavigationKey(const QKeyEvent* event)
{
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

} // namespace

ContactSheetView::ContactSheetView(ContactSheetPictures& pictures, QWidget* parent)
    : QListView(parent)
    , m_pictures(pictures)
{
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(false);
    setSpacing(0);
}

int ContactSheetView::Columns() const
{
    const QAbstractItemModel* m = model();
    const int count = m != nullptr ? m->rowCount() : 0;
    if (count == 0)
        return 1;
    const int top = rectForIndex(m->index(0, 0)).top();
    int columns = 1;
    while (columns < count && rectForIndex(m->index(columns, 0)).top() == top)
        ++columns;
    return columns;
}

int ContactSheetView::RowsPerPage() const
{
    return std::max(1, viewport()->height() / std::max(1, gridSize().height()));
}

int64_t ContactSheetView::EntryForKey(int key, int64_t current, int64_t count) const
{
    if (count <= 0)
        return -1;
    const int64_t last = count - 1;
    const int64_t columns = Columns();
    const int64_t page = columns * RowsPerPage();
    current = std::clamp<int64_t>(current, 0, last);
    switch (key) {
    case Qt::Key_Left:
        return std::max<int64_t>(0, current - 1);
    case Qt::Key_Right:
        return std::min(last, current + 1);
    case Qt::Key_Up:
        return current >= columns ? current - columns : current;
    case Qt::Key_Down:
        // From a row above the last, short one: to the last entry when none is below.
        if (current + columns <= last)
            return current + columns;
        return current / columns < last / columns ? last : current;
    case Qt::Key_PageUp:
        return std::max<int64_t>(0, current - page);
    case Qt::Key_PageDown:
        return std::min(last, current + page);
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return last;
    default:
        return -1;
    }
}

bool ContactSheetView::event(QEvent* event)
{
    // The navigation keys are the sheet's while it has the focus, before any shortcut of the
    // main window's (its step keys are Page Up and Page Down too).
    if (event->type() == QEvent::ShortcutOverride
        && IsNavigationKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QListView::event(event);
}

void ContactSheetView::keyPressEvent(QKeyEvent* event)
{
    if (!IsNavigationKey(event)) {
        // Not for the list: no type-ahead search, which would move the highlight alone.
        event->ignore();
        return;
    }
    const int count = model() != nullptr ? model()->rowCount() : 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (count > 0)
            emit EntryActivated(std::clamp<int64_t>(m_current, 0, count - 1));
        return;
    }
    const int64_t entry = EntryForKey(event->key(), m_current, count);
    if (entry >= 0)
        emit EntryChosen(entry);
}

void ContactSheetView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid())
        emit EntryChosen(index.row());
    event->accept();
}

void ContactSheetView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid())
        emit EntryActivated(index.row());
    event->accept();
}

// No rubber band, no dragging, no selection by the mouse: a press chooses, and that is all.
void ContactSheetView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void ContactSheetView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void ContactSheetView::paintEvent(QPaintEvent* event)
{
    m_pictures.BeginFrame();
    QListView::paintEvent(event);
    ++m_paints;
    if (m_pictures.FrameLeftCellsOut())
        emit CellsLeftOut();
    else
        ++m_completePaints;
}
