#pragma once

#include <QComboBox>
#include <QRect>
#include <QStyledItemDelegate>

class QStylePainter;

// The part the colour lists share: a drop-down list that cannot be edited, drops down a
// plain list of a given number of rows (ListPopupStyle) and whose items and closed box
// are drawn by the subclass, which sets its item delegate.
class OwnerDrawnComboBox : public QComboBox {
protected:
    OwnerDrawnComboBox(int visibleItems, QWidget* parent);

    // Where the closed box shows its current item: the style's edit field.
    QRect EditFieldRect() const;

    // Draws the closed box without the text or icon of its current item and returns
    // EditFieldRect(), where the subclass then draws the item.
    QRect PaintEmptyBox(QStylePainter& painter) const;
};

// The base of the lists' item delegates: one belongs to its box and draws the box's items.
template<class Box> class OwnerDrawnItemDelegate : public QStyledItemDelegate {
public:
    explicit OwnerDrawnItemDelegate(Box* box)
        : QStyledItemDelegate(box)
        , m_box(box)
    {
    }

protected:
    Box* m_box;
};
