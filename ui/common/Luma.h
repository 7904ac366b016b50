#pragma once

#include <QColor>

// How bright a colour looks, 0 to 255 (the ITU-R BT.601 weights of red, green and blue): what
// text and overlays are measured against to choose a colour that stands out on a background.
inline int Luma(QColor c)
{
    return (299 * c.red() + 587 * c.green() + 114 * c.blue()) / 1000;
}
