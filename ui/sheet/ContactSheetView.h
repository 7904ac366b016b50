#pragma once

#include <QListView>
#include <cstdint>

class ContactSheetPictures;

// The contact sheet's grid: a list of every entry laid out left to right in rows that wrap
// to the view's width, all cells of one size. It chooses nothing itself: a click, a double
// click and the navigation keys only say which entry they lead to, and the window makes it
// current through the main window; the highlight then follows the main window's current
// entry, which is the one current index of its selection model. The list moves its own
// cursor (moveCursor) for the keys, except where a contact sheet wants otherwise: Down from
// the row above a short last row goes to the last entry, and Page Up and Page Down move by
// exactly one screenful. Its keys are its own while it has the focus (Page Up and Page Down
// here, not the main window's step keys); typing does not search.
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
    // The entry highlighted: the selection model's current one (0 when none is).
    int64_t CurrentEntry() const;

    int PaintCount() const { return m_paints; }
    int CompletePaintCount() const { return m_completePaints; }

signals:
    void EntryChosen(int64_t entry); // clicked, or reached by a key
    void EntryActivated(int64_t entry); // double-clicked, or Enter
    void CellsLeftOut(); // a paint left cells without their pictures

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    // The cursor movement of a navigation key other than Enter.
    static CursorAction CursorActionOf(int key);

    ContactSheetPictures& m_pictures;
    int m_paints = 0;
    int m_completePaints = 0;
};
