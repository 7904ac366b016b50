/*
 * Paints the closed box and finds its item area through the same style and state, so the two
 * agree.
 */
#include "widgets/OwnerDrawnComboBox.h"

#include "widgets/ListPopupStyle.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

OwnerDrawnComboBox::OwnerDrawnComboBox(int visibleItems, QWidget* parent)
    : QComboBox(parent)
{
    setEditable(false);
    // setStyle() takes no ownership, so the boxes can share one instance.
    setStyle(ListPopupStyle());
    setMaxVisibleItems(visibleItems);
}

QRect OwnerDrawnComboBox::EditFieldRect() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(
        QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
}

QRect OwnerDrawnComboBox::PaintEmptyBox(QStylePainter& painter) const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Clears only this local copy; the box keeps its current item.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    return EditFieldRect();
}
