#include "common/ToolWindowKeys.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Closes its window on an Escape that reaches the window itself: one that no control in it
// took. A key event goes to the focus widget and then up through its parents, but never
// past a window: an Escape in an open list or a completer's popup, which are windows of
// their own, closes the popup and stops there. (A window shortcut would not do: the list's
// popup closes itself on the key's shortcut check without taking the key, and the
// shortcut then closes the window as well.)
class EscapeCloses final : public QObject {
public:
    explicit EscapeCloses(QWidget& window)
        : QObject(&window)
        , m_window(window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_window || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        m_window.close();
        return true;
    }

private:
    QWidget& m_window;
};

// Remembers the active window when its window is shown, and activates it again when its
// window is hidden while active. Some platforms take the activation away while the window
// is being hidden, before its Hide event: a deactivation of a window already marked hidden
// counts as its being closed while active.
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
        switch (event->type()) {
        case QEvent::Show: {
            QWidget* active = QApplication::activeWindow();
            m_opener = active != &m_window ? active : nullptr;
            m_hiddenWhileActive = false;
            break;
        }
        case QEvent::WindowDeactivate:
            if (m_window.isHidden())
                m_hiddenWhileActive = true;
            break;
        case QEvent::Hide:
            if (!event->spontaneous()) {
                QWidget* opener = m_opener;
                const bool wasActive = m_hiddenWhileActive || m_window.isActiveWindow();
                m_opener = nullptr;
                m_hiddenWhileActive = false;
                if (opener != nullptr && opener->isVisible() && wasActive)
                    opener->activateWindow();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget& m_window;
    QPointer<QWidget> m_opener;
    bool m_hiddenWhileActive = false;
};

} // namespace

void CloseOnEscape(QWidget& window)
{
    new EscapeCloses(window);
}

void ReturnFocusToOpener(QWidget& window)
{
    new OpenerFocus(window);
}
