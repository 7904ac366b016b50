#pragma once

#include "widgets/OwnerDrawnComboBox.h"

#include <QColor>
#include <QRect>
#include <functional>

class QPainter;

// A drop-down list of fixed-height items that the program draws itself: every item, in the
// dropped-down list and in the closed box, is painted only by the draw-item callback, with
// no text and no selection highlight of its own. Items are 13 pixels high and the list
// shows 16 of them at a time. The box cannot be edited.
class SwatchComboBox : public OwnerDrawnComboBox {
public:
    using DrawItemHandler = std::function<void(QPainter& painter, int item, const QRect& itemRect)>;

    static constexpr int kItemHeight = 13;
    static constexpr int kVisibleItems = 16;

    explicit SwatchComboBox(QWidget* parent = nullptr);

    void SetDrawItem(DrawItemHandler drawItem);

    // The items are numbered colour schemes, which the swatches alone do not tell apart by
    // name: each item's tooltip and accessible text say its number ("scheme 22"), and so do
    // the closed box's tooltip and accessible name after `label` ("Color 1, scheme 22"),
    // following the current item. The items keep no text of their own.
    void NameSchemes(const QString& label);

    // Where the closed box draws its current item: the edit field, 13 pixels high.
    QRect CurrentItemRect() const;

    // Calls the draw-item callback for `item` (when there is one) with a black pen; the
    // list and the closed box both draw through here.
    void DrawItem(QPainter& painter, int item, const QRect& itemRect) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowSchemeName();

    DrawItemHandler m_drawItem;
    QString m_label; // set by NameSchemes
};

// Draws one selector item: a rectangle from (left + 1, top + 1) to (right - 1, bottom - 1)
// of the item's rectangle, counted the platform's way with the right and bottom edges
// outside, filled with `color` and outlined with the painter's pen. The one-pixel frame
// around it is left as it was; nothing else is drawn.
void DrawColorSwatch(QPainter& painter, const QRect& itemRect, QColor color);
