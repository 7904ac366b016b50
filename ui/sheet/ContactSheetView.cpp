/*
 * Turns mouse, wheel and key input on a wrapping grid of cells into signals about entries, leaving
 * the choice of the current entry to whoever listens. Clicks and navigation keys meet in Reach,
 * which updates the anchor and selection before it emits EntryChosen. Key presses pass first
 * through the digit typing, then through moveCursor, which works out the target row from the
 * layout as it stands. Rows and entry numbers are kept apart: signals and the anchor carry entry
 * numbers, and EntryAt translates from rows. Painting is bracketed by the picture store's frame
 * budget.
 */
#include "sheet/ContactSheetView.h"

#include "sheet/ContactSheetModel.h"
#include "sheet/ContactSheetPictures.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

namespace {

bool IsNavigationKey(const QKeyEvent* event)
{
    // Keypad keys carry a modifier of their own, which must not count as one held by the user.
    // Shift is let through for the movement keys, where it extends the selection, but not for
    // Enter.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (modifiers != Qt::NoModifier && (modifiers != Qt::ShiftModifier || enter))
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
    // Lays out all cells in one go, so the rectangles that Columns() measures are not those of a
    // half-finished batch.
    setLayoutMode(QListView::SinglePass);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(false);
    setSpacing(0);
    // One timer serves the whole number: each start() restarts the pause, so EndTyping runs only
    // once the keys have rested for the full interval.
    m_typingPause.setSingleShot(true);
    m_typingPause.setInterval(kTypingPause);
    connect(&m_typingPause, &QTimer::timeout, this, &ContactSheetView::EndTyping);
}

int ContactSheetView::Columns() const
{
    const QAbstractItemModel* m = model();
    const int count = m != nullptr ? m->rowCount() : 0;
    if (count == 0)
        return 1;
    // Counts the cells that share the first cell's top edge, so the answer follows the real
    // wrapping, whatever the margins or scroll bar take. With 25 cells in rows of 10, cell 10 is
    // the first with another top, and the result is 10. A single unfilled row gives the cell
    // count.
    const int top = rectForIndex(m->index(0, 0)).top();
    int columns = 1;
    while (columns < count && rectForIndex(m->index(columns, 0)).top() == top)
        ++columns;
    return columns;
}

int ContactSheetView::RowsPerPage() const
{
    // Division drops a row that is only partly visible: a 500-pixel viewport with 72-pixel cells
    // gives 6. The outer limit keeps a page move from standing still in a very low view, the inner
    // one prevents a division by zero.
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
    // End lands here, and so would any other key, so callers must first filter with
    // IsNavigationKey and deal with Enter.
    default:
        return QAbstractItemView::MoveEnd;
    }
}

int64_t ContactSheetView::CurrentEntry() const
{
    // EntryAt gives -1 for no cell, which becomes 0 here. A caller that must tell "none" from
    // entry 0 has to test currentIndex() itself, as keyPressEvent does.
    return std::max<int64_t>(0, EntryAt(currentIndex()));
}

int64_t ContactSheetView::EntryAt(const QModelIndex& index) const
{
    const auto* sheet = qobject_cast<const ContactSheetModel*>(model());
    if (!index.isValid())
        return -1;
    // Only a ContactSheetModel can map a row to another entry number; with any other model the row
    // is the number.
    return sheet != nullptr ? sheet->EntryOf(index.row()) : index.row();
}

std::vector<int64_t> ContactSheetView::SelectedEntries() const
{
    std::vector<int64_t> entries;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        entries.push_back(EntryAt(index));
    if (entries.empty() && currentIndex().isValid())
        entries.push_back(EntryAt(currentIndex()));
    // The selection model returns cells in the order of its ranges, not of their entries.
    std::sort(entries.begin(), entries.end());
    return entries;
}

void ContactSheetView::Reach(const QModelIndex& index, Qt::KeyboardModifiers modifiers)
{
    const int64_t entry = EntryAt(index);
    if (entry < 0)
        return;
    QItemSelectionModel& selection = *selectionModel();
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        // The anchor is stored as an entry, so its row is looked up anew each time. If it has no
        // row now, the range starts at the current cell, which must be read before setCurrentIndex
        // moves it.
        const auto* sheet = qobject_cast<const ContactSheetModel*>(model());
        const std::optional<int> anchorRow
            = sheet != nullptr && m_anchor >= 0 ? sheet->RowOf(m_anchor) : std::nullopt;
        const QModelIndex anchor = anchorRow ? model()->index(*anchorRow, 0) : currentIndex();
        // Moves the current cell without touching the selection, so that the next call alone
        // decides it, replacing the old range with the new one.
        selection.setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        selection.select(QItemSelection(anchor.isValid() ? anchor : index, index),
            QItemSelectionModel::ClearAndSelect);
        // An anchor already set is kept, so repeated Shift steps grow or shrink the range around
        // the same cell.
        if (m_anchor < 0)
            m_anchor = EntryAt(anchor.isValid() ? anchor : index);
    } else if (modifiers.testFlag(Qt::ControlModifier)) {
        selection.setCurrentIndex(index, QItemSelectionModel::Toggle);
        m_anchor = entry;
    } else {
        m_anchor = entry;
        // The highlight follows the main window, which moves it when the entry changes; a
        // choice of the current cell itself leaves that cell alone selected.
        if (index == currentIndex())
            selection.select(index, QItemSelectionModel::ClearAndSelect);
    }
    emit EntryChosen(entry);
}

// A digit, Backspace or Escape while digits wait, or Enter to ask for them now.
bool ContactSheetView::TypeKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier)
        return false;
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // No entry number is longer than the index field's five digits.
        if (m_typed.size() < 5)
            m_typed += QChar(u'0' + (key - Qt::Key_0));
        m_typingPause.start();
        emit TypingChanged();
        return true;
    }
    if (m_typed.isEmpty())
        return false;
    switch (key) {
    case Qt::Key_Backspace:
        // If this removes the last digit, the timer still runs out, but EndTyping then finds
        // nothing to ask for.
        m_typed.chop(1);
        m_typingPause.start();
        emit TypingChanged();
        return true;
    case Qt::Key_Escape:
        m_typingPause.stop();
        m_typed.clear();
        emit TypingChanged();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EndTyping();
        return true;
    default:
        return false;
    }
}

void ContactSheetView::EndTyping()
{
    m_typingPause.stop();
    if (m_typed.isEmpty())
        return;
    // The digits are cleared before either signal goes out, so a slot that reads TypedDigits() or
    // leads back here finds no number waiting. Leading zeros vanish: "00042" asks for 42. The
    // number is not checked against the model here.
    const int64_t entry = m_typed.toLongLong();
    m_typed.clear();
    emit TypingChanged();
    emit EntryTyped(entry);
}

QModelIndex ContactSheetView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QAbstractItemModel* m = model();
    const int count = m != nullptr ? m->rowCount() : 0;
    if (count <= 0)
        return {};
    const int last = count - 1;
    // With no current cell the row is -1, which is taken as the first.
    const int current = std::clamp(currentIndex().row(), 0, last);
    const int columns = Columns();
    const int page = columns * RowsPerPage();
    switch (action) {
    case MoveDown:
        // From a row above the last, short one: to the last entry when none is below.
        if (current + columns <= last)
            return m->index(current + columns, 0);
        // With 25 entries in rows of 10, Down from 17 finds no row 27; 17 / 10 = 1 is above 24 /
        // 10 = 2, so it goes to 24. From 22, already in the last row, it stays.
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
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // These conditions mirror those of TypeKey and have to change with them. Backspace and
        // Escape are claimed only while digits wait, so at other times they remain free for
        // shortcuts. Accepting the override makes Qt deliver the key as an ordinary press.
        const bool typing = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
            && ((key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9)
                || (!m_typed.isEmpty()
                    && (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Escape)));
        if (typing || IsNavigationKey(key)) {
            event->accept();
            return true;
        }
    }
    return QListView::event(event);
}

void ContactSheetView::keyPressEvent(QKeyEvent* event)
{
    // Typing comes first, so Enter with digits waiting asks for that number instead of activating
    // the current cell.
    if (TypeKey(event))
        return;
    if (!IsNavigationKey(event)) {
        // Not for the list: no type-ahead search, which would move the highlight alone.
        event->ignore();
        return;
    }
    const int count = model() != nullptr ? model()->rowCount() : 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (count > 0 && currentIndex().isValid())
            emit EntryActivated(CurrentEntry());
        return;
    }
    const QModelIndex next = moveCursor(CursorActionOf(event->key()), event->modifiers());
    // At an edge the target is the current cell, which Reach then chooses again. Only Shift is
    // passed on, so a key cannot toggle a cell.
    if (next.isValid())
        Reach(next, event->modifiers() & Qt::ShiftModifier);
}

void ContactSheetView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid())
        Reach(index, event->modifiers());
    event->accept();
}

void ContactSheetView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this event in place of the second press, so the first press has already chosen the
    // cell.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid())
        emit EntryActivated(EntryAt(index));
    event->accept();
}

// Ctrl+wheel steps the cell size, one step a notch (a touchpad's small turns add up to one).
void ContactSheetView::wheelEvent(QWheelEvent* event)
{
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        m_wheelAngle = 0;
        QListView::wheelEvent(event);
        return;
    }
    event->accept();
    m_wheelAngle += event->angleDelta().y();
    // Division truncates towards zero and the remainder is kept, in both directions. Three turns
    // of 50 reach 150, which gives one step of 120 and leaves 30. Scrolling without Ctrl discards
    // the remainder.
    const int steps = m_wheelAngle / QWheelEvent::DefaultDeltasPerStep;
    if (steps == 0)
        return;
    m_wheelAngle -= steps * QWheelEvent::DefaultDeltasPerStep;
    emit CellSizeStepped(steps);
}

// No rubber band, no dragging: a press chooses (with Shift or Ctrl, a range or one more
// cell), and that is all.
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
    // Has to precede the base class's painting, which draws the cells that share this budget;
    // whether any were left out is known only afterwards.
    m_pictures.BeginFrame(devicePixelRatioF());
    QListView::paintEvent(event);
    ++m_paints;
    if (m_pictures.FrameLeftCellsOut())
        emit CellsLeftOut();
    else
        ++m_completePaints;
}
