#pragma once

#include <QFont>

// The font of the program's windows: MS Sans Serif, 11 pixels high. Where it is not
// installed, a face with nearly the same widths (those of Arial) comes first, so the fixed
// layouts' labels still fit their places, and the desktop's default font at that size last.
QFont FormFont();
