/*
 * Turns each paint event into a Paint signal.
 */
#include "widgets/ViewBox.h"

#include <QPainter>

ViewBox::ViewBox(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ViewBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Slots must not keep this pointer: the painter is stack-local.
    emit Paint(&painter);
}
