#pragma once

#include <QLabel>
#include <QRect>
#include <QString>

class QWidget;

// Helpers the windows share for laying out their controls the way the form designer
// placed them.

// A label at (left, top) of `parent`, sized to its text; its accessible name is its text.
QLabel* AddLabel(QWidget* parent, const char* objectName, const QString& text, int left, int top);

// Moves the window so that its frame is centred on the available area of its screen, or of
// the primary screen while it has none; does nothing when there is no screen at all.
void CentreOnScreen(QWidget* window);

// A control of `parent` at `geometry` with `label` as its label: the label's text is the
// control's accessible name, and the label hands the focus to it.
template<class Control>
Control* AddLabelledControl(
    QWidget* parent, const char* objectName, const QRect& geometry, QLabel* label)
{
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(objectName));
    control->setGeometry(geometry);
    control->setAccessibleName(label->text());
    label->setBuddy(control);
    return control;
}
