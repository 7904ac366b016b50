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

// The cursor movement of a navigation key other than Enter.
QAbstractItemView::CursorAction ContactSheetView::CursorActionOf(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return QAbstractItemView::MoveLeft;
    case Qt::Key_Right:
        return QAbstractItemView::MoveRight;
    case Qt::Key_Up:
        return QAbstractItemView::MoveUp;
    case Qt::Key_Down:
        return QAbstractItemView::MoveDown;
    case Qt::Key_PageUp:
        return QAbstractItemView::MovePageUp;
    case Qt::Key_PageDown:
        return QAbstractItemView::MovePageDown;
    case Qt::Key_Home:
        return QAbstractItemView::MoveHome;
    default:
        return QAbstractItemView::MoveEnd;
    }
}

int64_t ContactSheetView::CurrentEntry() const
{
    return std::max(0, currentIndex().row());
}

QModelIndex ContactSheetView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QAbstractItemModel* m = model();
    const int count = m != nullptr ? m->rowCount() : 0;
    if (count <= 0)
        return {};
    const int last = count - 1;
    const int current = std::clamp(currentIndex().row(), 0, last);
    const int columns = Columns();
    const int page = columns * RowsPerPage();
    switch (action) {
    case MoveDown:
        // From a row above the last, short one: to the last entry when none is below.
        if (current + columns <= last)
            return m->index(current + columns, 0);
        return m->index(current / columns < last / columns ? last : current, 0);
    case MovePageUp:
        return m->index(std::max(0, current - page), 0);
    case MovePageDown:
        return m->index(current + page <= last ? current + page : last, 0);
    default:
        break;
    }
    const QModelIndex moved = QListView::moveCursor(action, modifiers);
    return moved.isValid() ? moved : m->index(current, 0);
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
            emit EntryActivated(std::min<int64_t>(CurrentEntry(), count - 1));
        return;
    }
    const QModelIndex next = moveCursor(CursorActionOf(event->key()), event->modifiers());
    if (next.isValid())
        emit EntryChosen(next.row());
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
    m_pictures.BeginFrame(devicePixelRatioF());
    QListView::paintEvent(event);
    ++m_paints;
    if (m_pictures.FrameLeftCellsOut())
        emit CellsLeftOut();
    else
        ++m_completePaints;
}
