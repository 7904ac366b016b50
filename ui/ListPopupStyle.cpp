/*
 * Supplies one shared style that answers 0 to the combo box popup hint, so the box opens a plain
 * list instead of a menu-like popup.
 */
#include "ListPopupStyle.h"

#include <QApplication>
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
    // Built at the first call, when the application must already exist to become its parent.
    static QStyle* const style = [] {
        QStyle* proxy = new ListPopupProxyStyle();
        proxy->setParent(qApp); // goes with the application, after every widget
        return proxy;
    }();
    return style;
}
