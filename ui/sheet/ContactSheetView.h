#pragma once

#include <QListView>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <vector>

class ContactSheetPictures;

// The contact sheet's grid: a list of every entry laid out left to right in rows that wrap
// to the view's width, all cells of one size. It chooses nothing itself: a click, a double
// click and the navigation keys only say which entry they lead to, and the window makes it
// current through the main window; the highlight then follows the main window's current
// entry, which is the one current index of its selection model. The list moves its own
// cursor (moveCursor) for the keys, except where a contact sheet wants otherwise: Down from
// the row above a short last row goes to the last entry, and Page Up and Page Down move by
// exactly one screenful. Its keys are its own while it has the focus (Page Up and Page Down
// here, not the main window's step keys).
//
// Shift with a click or a navigation key selects the cells from the anchor (the cell last
// chosen without Shift) to the one reached, and Ctrl with a click adds or removes one cell;
// either way the cell reached is chosen as any click chooses it. Digits typed into the grid
// gather into an entry number, asked for once typing pauses (kTypingPause) or at Enter;
// Backspace takes the last digit back and Escape forgets them. Ctrl with the mouse wheel asks
// for a larger or a smaller cell.
//
// A paint that had to leave cells without their pictures (see ContactSheetPictures) says so,
// and the window has it painted again at its next frame.
class ContactSheetView : public QListView {
    Q_OBJECT

public:
    ContactSheetView(ContactSheetPictures& pictures, QWidget* parent = nullptr);

    // Cells per row and whole rows per screenful, as laid out now.
    int Columns() const;
    int RowsPerPage() const;
    static constexpr int kTypingPause = 1000; // milliseconds

    // The entry highlighted: the selection model's current one (0 when none is).
    int64_t CurrentEntry() const;
    // The entry of a cell of the view; -1 for none.
    int64_t EntryAt(const QModelIndex& index) const;
    // The entries of the selected cells, in order; the current entry's alone when no cell
    // is selected; none while the view is empty.
    std::vector<int64_t> SelectedEntries() const;
    // The digits typed so far, not yet asked for.
    QString TypedDigits() const { return m_typed; }

    int PaintCount() const { return m_paints; }
    int CompletePaintCount() const { return m_completePaints; }

signals:
    void EntryChosen(int64_t entry); // clicked, or reached by a key
    void EntryActivated(int64_t entry); // double-clicked, or Enter
    void CellsLeftOut(); // a paint left cells without their pictures
    void EntryTyped(int64_t entry); // digits typed, then a pause or Enter
    void TypingChanged(); // TypedDigits() changed
    void CellSizeStepped(int steps); // Ctrl+wheel: positive for larger cells

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    // The cursor movement of a navigation key other than Enter.
    static CursorAction CursorActionOf(int key);
    // Chooses the cell at `index`: alone, from the anchor to it (Shift), or toggled in or
    // out of the selection (Ctrl).
    void Reach(const QModelIndex& index, Qt::KeyboardModifiers modifiers);
    bool TypeKey(const QKeyEvent* event);
    void EndTyping();

    ContactSheetPictures& m_pictures;
    int m_paints = 0;
    int m_completePaints = 0;
    int64_t m_anchor = -1; // an entry number
    QString m_typed;
    QTimer m_typingPause;
    int m_wheelAngle = 0; // Ctrl+wheel turned, in eighths of a degree, not yet a step
};
