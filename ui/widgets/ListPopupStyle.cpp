#include "widgets/ListPopupStyle.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>

namespace {

class ListPopupProxyStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

QStyle* ListPopupStyle()
{
    // The application owns the style and deletes it after every widget; the guarded pointer
    // then reads null, so an application made after that one gets a style of its own.
    static QPointer<QStyle> style;
    if (!style) {
        style = new ListPopupProxyStyle();
        style->setParent(qApp);
    }
    return style;
}
