#pragma once

#include <QAbstractItemDelegate>
#include <QColor>
#include <QRect>

class QFontMetrics;

// Paints one cell of the contact sheet from what its model gives: a square of the sheet's
// cell size in the background the model names, with the entry's picture (the model's
// CellRole) in its middle, the entry's number under it, the whole cell in the highlight
// colour when it is the current entry. A palette entry shows the word "palette" instead of a
// picture, and an entry that draws nothing an empty square; a cell whose picture is not the
// whole image has a small triangle in its top right corner, and one compared with a second
// installation the frame of its mark (ComparisonMark.h).
//
// The square and its picture are drawn in the paint device's own pixels, the square's
// corner on the device pixel nearest to it, so that at any screen scale every image pixel
// of an enlarged picture covers the same whole number of device pixels.
class ContactSheetDelegate : public QAbstractItemDelegate {
    Q_OBJECT

public:
    static constexpr int kPadding = 4; // logical pixels around the square and the number
    static constexpr int kMarkSize = 8; // the corner mark's sides, in logical pixels

    explicit ContactSheetDelegate(QObject* parent = nullptr);

    void SetCellSize(int side) { m_side = side; }
    int CellSize() const { return m_side; }
    // The cell with its number, in logical pixels, for the view's font.
    QSize GridSize(const QFontMetrics& metrics) const;
    // The picture's square in a cell (logical pixels).
    QRect PictureSquare(const QRect& cell) const;
    // A colour the corner mark stands out in on `background`.
    static QColor MarkColourOn(QColor background);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_side = 64;
};
