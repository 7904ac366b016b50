/*
 * Lays out and paints one cell of the contact sheet. GridSize gives the cell's size and
 * PictureSquare the square inside it, both from m_side and kPadding, so a change to the layout has
 * to be made in both and in paint. paint fetches the background and the SheetCell from the model,
 * draws the square in device pixels between a save and a restore, then adds the words in logical
 * pixels.
 */
#include "sheet/ContactSheetDelegate.h"

#include "common/Luma.h"
#include "sheet/CellLabel.h"
#include "sheet/ComparisonMark.h"
#include "sheet/ContactSheetModel.h"
#include "sheet/ContactSheetPictures.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace {

// Straight-line distance in RGB, from 0 for equal colours to 442 between black and white; alpha is
// ignored.
int Distance(QColor a, QColor b)
{
    const int r = a.red() - b.red();
    const int g = a.green() - b.green();
    const int bl = a.blue() - b.blue();
    return static_cast<int>(std::lround(std::sqrt(r * r + g * g + bl * bl)));
}

} // namespace

ContactSheetDelegate::ContactSheetDelegate(QObject* parent)
    : QAbstractItemDelegate(parent)
{
}

QColor ContactSheetDelegate::MarkColourOn(QColor background)
{
    // A warning's orange red, unless the background is near it; then a yellow or a blue.
    for (const QColor c : { QColor(0xFF, 0x40, 0x20), QColor(0xFF, 0xE0, 0x00) }) {
        // On pure red the orange red is only 72 away, so the yellow, at 224, is taken; on (255,
        // 160, 0) both are too near and the blue is left.
        if (Distance(c, background) >= 160)
            return c;
    }
    return { 0x20, 0x60, 0xFF };
}

QSize ContactSheetDelegate::GridSize(const QFontMetrics& metrics) const
{
    const int number = metrics.horizontalAdvance(QStringLiteral("000000"));
    // Three paddings in height: above the square, between it and the number, and below the number.
    return { std::max(m_side, number) + 2 * kPadding, m_side + 3 * kPadding + metrics.height() };
}

QRect ContactSheetDelegate::PictureSquare(const QRect& cell) const
{
    return { cell.left() + (cell.width() - m_side) / 2, cell.top() + kPadding, m_side, m_side };
}

QSize ContactSheetDelegate::sizeHint(
    const QStyleOptionViewItem& option, const QModelIndex& /*index*/) const
{
    return GridSize(option.fontMetrics);
}

void ContactSheetDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool current = (option.state & QStyle::State_Selected) != 0;
    if (current)
        painter->fillRect(option.rect, option.palette.highlight());
    const QRect square = PictureSquare(option.rect);
    const QColor background = index.data(Qt::BackgroundRole).value<QColor>();
    const SheetCell cell = index.data(ContactSheetModel::CellRole).value<SheetCell>();

    // The square in device pixels: the background, the picture in its middle, the mark.
    painter->save();
    // This transform includes the world transform, so putting its inverse in front of the latter
    // below cancels the whole and leaves one unit per device pixel.
    const QTransform toDevice = painter->deviceTransform();
    const double scale = toDevice.m11() > 0 ? toDevice.m11() : 1.0;
    const QPointF corner = toDevice.map(QPointF(square.topLeft()));
    const QPoint at(
        static_cast<int>(std::lround(corner.x())), static_cast<int>(std::lround(corner.y())));
    // The cell's picture is sized with the same rounding, so the two agree: 64 at a scale of 1.25
    // is 80.
    const int side = ContactSheetPictures::DevicePixels(m_side, scale);
    // From here on painter coordinates are device pixels.
    painter->setWorldTransform(toDevice.inverted() * painter->worldTransform());
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->fillRect(QRect(at, QSize(side, side)), background);
    if (!cell.Picture.isNull()) {
        const QImage& picture = cell.Picture;
        painter->drawImage(
            at + QPoint((side - picture.width()) / 2, (side - picture.height()) / 2), picture);
    }
    if (cell.Marked) {
        // A right triangle in the top right corner, drawn row by row: exact at any scale.
        const int m = std::min(side, std::max(3, static_cast<int>(std::lround(kMarkSize * scale))));
        const QColor mark = MarkColourOn(background);
        // Row i starts i pixels further right and is m - i wide, so each ends at the square's
        // right edge: 8, 7, down to 1 for m = 8.
        for (int i = 0; i < m; ++i)
            painter->fillRect(at.x() + side - m + i, at.y() + i, m - i, 1, mark);
    }
    comparisonmark::Paint(*painter, QRect(at, QSize(side, side)), cell.Compared, background, scale);
    painter->restore();

    if (cell.Palette) {
        // Narrower than the word in the smallest cells: made to fit, never cut at both ends.
        const CellLabel label = FitCellLabel(
            QStringLiteral("palette"), QStringLiteral("pal."), painter->font(), square.width() - 2);
        painter->save();
        painter->setFont(label.Font);
        painter->setPen(Luma(background) >= 128 ? Qt::black : Qt::white);
        painter->drawText(square, Qt::AlignCenter, label.Text);
        painter->restore();
    }
    painter->setPen(option.palette.color(current ? QPalette::HighlightedText : QPalette::Text));
    // QRect's bottom() is the last row inside the square, hence the 1.
    const QRect number(option.rect.left(), square.bottom() + 1 + kPadding, option.rect.width(),
        option.fontMetrics.height());
    painter->drawText(number, Qt::AlignHCenter | Qt::AlignTop, index.data().toString());
}
