/*
 * A line edit that fills its own background and draws a sunken Windows-style bevel over what
 * QLineEdit paints.
 */
#include "SunkenEdit.h"

#include <QPainter>
#include <qdrawutil.h>

SunkenEdit::SunkenEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SunkenEdit::paintEvent(QPaintEvent* event)
{
    {
        // Scoped so that this painter ends before QLineEdit opens its own on the same widget.
        QPainter painter(this);
        painter.fillRect(rect(), palette().brush(QPalette::Base));
    }
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette(), true);
}
