#include "common/ToolWindowKeys.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

void CloseOnEscape(QWidget& window)
{
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    QObject::connect(escape, &QShortcut::activated, &window, [&window] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        window.close();
    });
}

namespace {

// Remembers the active window when its window is shown, and activates it again when its
// window, active, is hidden.
class OpenerFocus final : public QObject {
public:
    explicit OpenerFocus(QWidget& window)
        : QObject(&window)
        , m_window(window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_window)
            return false;
        if (event->type() == QEvent::Show) {
            QWidget* active = QApplication::activeWindow();
            m_opener = active != &m_window ? active : nullptr;
        } else if (event->type() == QEvent::Hide && !event->spontaneous()) {
            QWidget* opener = m_opener;
            m_opener = nullptr;
            if (opener != nullptr && opener->isVisible() && m_window.isActiveWindow())
                opener->activateWindow();
        }
        return false;
    }

private:
    QWidget& m_window;
    QPointer<QWidget> m_opener;
};

} // namespace

void ReturnFocusToOpener(QWidget& window)
{
    new OpenerFocus(window);
}
