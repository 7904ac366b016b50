#pragma once

#include <QString>

class QLabel;
class QWidget;

// Helpers the windows share for laying out their controls the way the form designer
// placed them.

// A label at (left, top) of `parent`, sized to its text; its accessible name is its text.
QLabel* AddLabel(QWidget* parent, const char* objectName, const QString& text, int left, int top);

// Moves the window so that its frame is centred on the available area of its screen, or of
// the primary screen while it has none; does nothing when there is no screen at all.
void CentreOnScreen(QWidget* window);
