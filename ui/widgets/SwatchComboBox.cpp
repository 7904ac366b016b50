#include "widgets/SwatchComboBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStylePainter>

namespace {

// Hands every list item to the box's draw-item callback; draws no panel, text or
// selection of its own, so the list's background shows in the frame around each item.
class SwatchItemDelegate : public OwnerDrawnItemDelegate<SwatchComboBox> {
public:
    using OwnerDrawnItemDelegate::OwnerDrawnItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override
    {
        m_box->DrawItem(*painter, index.row(), option.rect);
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(SwatchComboBox::kItemHeight, SwatchComboBox::kItemHeight);
    }
};

} // namespace

SwatchComboBox::SwatchComboBox(QWidget* parent)
    : OwnerDrawnComboBox(kVisibleItems, parent)
{
    setItemDelegate(new SwatchItemDelegate(this));
}

void SwatchComboBox::SetDrawItem(DrawItemHandler drawItem)
{
    m_drawItem = std::move(drawItem);
    update();
    view()->viewport()->update();
}

void SwatchComboBox::DrawItem(QPainter& painter, int item, const QRect& itemRect) const
{
    if (!m_drawItem || item < 0 || item >= count())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black));
    painter.setBrush(Qt::NoBrush);
    m_drawItem(painter, item, itemRect);
    painter.restore();
}

void SwatchComboBox::NameSchemes(const QString& label)
{
    const bool first = m_label.isEmpty();
    m_label = label;
    for (int item = 0; item < count(); ++item) {
        const QString name = QStringLiteral("scheme %1").arg(item);
        setItemData(item, name, Qt::ToolTipRole);
        setItemData(item, name, Qt::AccessibleTextRole);
    }
    if (first)
        connect(this, &QComboBox::currentIndexChanged, this, &SwatchComboBox::ShowSchemeName);
    ShowSchemeName();
}

void SwatchComboBox::ShowSchemeName()
{
    const QString name = currentIndex() < 0
        ? m_label
        : QStringLiteral("%1, scheme %2").arg(m_label).arg(currentIndex());
    setToolTip(name);
    setAccessibleName(name);
}

QRect SwatchComboBox::CurrentItemRect() const
{
    QRect field = EditFieldRect();
    if (field.height() > kItemHeight)
        field = QRect(field.left(), field.top() + (field.height() - kItemHeight) / 2, field.width(),
            kItemHeight);
    return field;
}

void SwatchComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    PaintEmptyBox(painter);

    // The field behind the item is the list's background, as in the dropped-down list.
    const QRect item = CurrentItemRect();
    painter.fillRect(item, palette().color(QPalette::Base));
    DrawItem(painter, currentIndex(), item);
}

void DrawColorSwatch(QPainter& painter, const QRect& itemRect, QColor color)
{
    // The platform's rectangle (left + 1, top + 1, right - 1, bottom - 1) has exclusive right
    // and bottom edges, and its right and bottom are one past Qt's: it covers Qt's pixels
    // left + 1 to right - 1 and top + 1 to bottom - 1.
    const QRect swatch = itemRect.adjusted(1, 1, -1, -1);
    if (swatch.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPen pen = painter.pen();
    if (pen.style() == Qt::NoPen) {
        painter.fillRect(swatch, color);
    } else if (swatch.width() <= 2 || swatch.height() <= 2) {
        // The outline covers the whole of a swatch this thin.
        painter.fillRect(swatch, pen.brush());
    } else {
        painter.fillRect(swatch, color);
        painter.setBrush(Qt::NoBrush);
        // An aliased one-pixel outline of QRect(x, y, w, h) covers w + 1 by h + 1 pixels.
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}
