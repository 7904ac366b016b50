#include "widgets/SunkenEdit.h"

#include <QPainter>

SunkenEdit::SunkenEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SunkenEdit::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().brush(QPalette::Base));
    }
    QLineEdit::paintEvent(event);
    // The two-pixel lowered border: dark and shadow above and to the left, light and
    // midlight below and to the right.
    QPainter painter(this);
    const QPalette& colors = palette();
    const int w = width();
    const int h = height();
    painter.fillRect(0, 0, w - 1, 1, colors.dark());
    painter.fillRect(0, 1, 1, h - 2, colors.dark());
    painter.fillRect(0, h - 1, w, 1, colors.light());
    painter.fillRect(w - 1, 0, 1, h - 1, colors.light());
    painter.fillRect(1, 1, w - 3, 1, colors.shadow());
    painter.fillRect(1, 2, 1, h - 4, colors.shadow());
    painter.fillRect(1, h - 2, w - 2, 1, colors.midlight());
    painter.fillRect(w - 2, 1, 1, h - 3, colors.midlight());
}
