/*
 * Places labels at fixed positions and centres windows; centring uses the window's size at the
 * call, so a later resize leaves it off centre.
 */
#include "widgets/FormLayout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

QLabel* AddLabel(QWidget* parent, const char* objectName, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setAccessibleName(text);
    label->adjustSize();
    label->move(left, top);
    return label;
}

void CentreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // move() positions the frame's corner, so the frame is centred, not the client area.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}
