#include "widgets/ColorBox.h"

#include "widgets/RedLowColor.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QPainter>
#include <QStylePainter>

namespace {

constexpr NamedColor Fixed(const char* identifier, unsigned rgb)
{
    return { identifier, false, rgb, QPalette::Active, QPalette::NoRole };
}

constexpr NamedColor System(
    const char* identifier, QPalette::ColorGroup group, QPalette::ColorRole role)
{
    return { identifier, true, 0, group, role };
}

constexpr int kSquareMargin = 2;
constexpr int kTextGap = 4;

// The square sits at the left of the item with a margin of two pixels; the identifier
// follows it. The square keeps the size it has in a 16-pixel item however tall the
// rectangle is, centred on it.
QRect SquareRect(const QRect& itemRect)
{
    const int side = ColorBox::kItemHeight - 2 * kSquareMargin;
    const int top = itemRect.top() + (itemRect.height() - side) / 2;
    return QRect(itemRect.left() + kSquareMargin, top, side, side);
}

void DrawColorItem(QPainter& painter, const QRect& itemRect, const QColor& color,
    const QString& identifier, const QColor& textColor)
{
    const QRect square = SquareRect(itemRect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(square, color);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(square.adjusted(0, 0, -1, -1));
    QRect textRect = itemRect;
    textRect.setLeft(square.right() + 1 + kTextGap);
    painter.setPen(textColor);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, identifier);
    painter.restore();
}

class ColorItemDelegate : public OwnerDrawnItemDelegate<ColorBox> {
public:
    using OwnerDrawnItemDelegate::OwnerDrawnItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override
    {
        QStyleOptionViewItem panel = option;
        initStyleOption(&panel, index);
        panel.text.clear();
        panel.icon = QIcon();
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : m_box->style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);

        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const QColor textColor
            = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        DrawColorItem(*painter, option.rect, m_box->ItemColor(index.row()),
            index.data(Qt::DisplayRole).toString(), textColor);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int textWidth = option.fontMetrics.horizontalAdvance(index.data().toString());
        return QSize(
            ColorBox::kItemHeight + kTextGap + textWidth + kSquareMargin, ColorBox::kItemHeight);
    }
};

} // namespace

// The fixed colours carry the platform's values; the system colours follow in the order of
// the platform's colour numbers. Qt's palette has no roles for window captions, borders or
// the desktop, so those take the nearest shade: captions the selection colours, borders
// the button face, the desktop and the workspace the darker button shades.
const std::array<NamedColor, kNamedColorCount> NamedColors = {
    Fixed("clBlack", 0x000000),
    Fixed("clMaroon", 0x000080),
    Fixed("clGreen", 0x008000),
    Fixed("clOlive", 0x008080),
    Fixed("clNavy", 0x800000),
    Fixed("clPurple", 0x800080),
    Fixed("clTeal", 0x808000),
    Fixed("clGray", 0x808080),
    Fixed("clSilver", 0xC0C0C0),
    Fixed("clRed", 0x0000FF),
    Fixed("clLime", 0x00FF00),
    Fixed("clYellow", 0x00FFFF),
    Fixed("clBlue", 0xFF0000),
    Fixed("clFuchsia", 0xFF00FF),
    Fixed("clAqua", 0xFFFF00),
    Fixed("clWhite", 0xFFFFFF),
    Fixed("clMoneyGreen", 0xC0DCC0),
    Fixed("clSkyBlue", 0xF0CAA6),
    Fixed("clCream", 0xF0FBFF),
    Fixed("clMedGray", 0xA4A0A0),
    System("clScrollBar", QPalette::Active, QPalette::Midlight),
    System("clBackground", QPalette::Active, QPalette::Dark),
    System("clActiveCaption", QPalette::Active, QPalette::Highlight),
    System("clInactiveCaption", QPalette::Inactive, QPalette::Mid),
    System("clMenu", QPalette::Active, QPalette::Window),
    System("clWindow", QPalette::Active, QPalette::Base),
    System("clWindowFrame", QPalette::Active, QPalette::Shadow),
    System("clMenuText", QPalette::Active, QPalette::WindowText),
    System("clWindowText", QPalette::Active, QPalette::Text),
    System("clCaptionText", QPalette::Active, QPalette::HighlightedText),
    System("clActiveBorder", QPalette::Active, QPalette::Button),
    System("clInactiveBorder", QPalette::Inactive, QPalette::Button),
    System("clAppWorkSpace", QPalette::Active, QPalette::Mid),
    System("clHighlight", QPalette::Active, QPalette::Highlight),
    System("clHighlightText", QPalette::Active, QPalette::HighlightedText),
    System("clBtnFace", QPalette::Active, QPalette::Button),
    System("clBtnShadow", QPalette::Active, QPalette::Dark),
    System("clGrayText", QPalette::Disabled, QPalette::Text),
    System("clBtnText", QPalette::Active, QPalette::ButtonText),
    System("clInactiveCaptionText", QPalette::Inactive, QPalette::HighlightedText),
    System("clBtnHighlight", QPalette::Active, QPalette::Light),
    System("cl3DDkShadow", QPalette::Active, QPalette::Shadow),
    System("cl3DLight", QPalette::Active, QPalette::Midlight),
    System("clInfoText", QPalette::Active, QPalette::ToolTipText),
    System("clInfoBk", QPalette::Active, QPalette::ToolTipBase),
    System("clGradientActiveCaption", QPalette::Inactive, QPalette::Highlight),
    System("clGradientInactiveCaption", QPalette::Inactive, QPalette::Midlight),
};

QColor NamedColor::Resolve() const
{
    if (!IsSystem)
        return FromRedLow(Rgb);
    return QGuiApplication::palette().color(Group, Role);
}

ColorBox::ColorBox(QWidget* parent)
    // A list of eight rows at a time, as the platform's drop-down lists show by default,
    // rather than the menu of all 47 that Fusion makes of a non-editable box.
    : OwnerDrawnComboBox(kVisibleItems, parent)
{
    setItemDelegate(new ColorItemDelegate(this));
    for (const NamedColor& color : NamedColors)
        addItem(QString::fromLatin1(color.Identifier));
    setCurrentIndex(0);
    setAccessibleName(QStringLiteral("Background"));
}

QColor ColorBox::ItemColor(int index) const
{
    if (index < 0 || index >= kNamedColorCount)
        return QColor();
    return NamedColors[index].Resolve();
}

QColor ColorBox::SelectedColor() const
{
    const QColor color = ItemColor(currentIndex());
    return color.isValid() ? color : QColor(Qt::black);
}

void ColorBox::showPopup()
{
    // The list is at least as wide as its longest identifier, so none is cut short.
    QAbstractItemView* list = view();
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    list->setMinimumWidth(list->sizeHintForColumn(0) + scrollBar + 2 * list->frameWidth());
    QComboBox::showPopup();
}

void ColorBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    const QRect field = PaintEmptyBox(painter);
    if (currentIndex() < 0)
        return;
    DrawColorItem(
        painter, field, SelectedColor(), currentText(), palette().color(QPalette::ButtonText));
}
