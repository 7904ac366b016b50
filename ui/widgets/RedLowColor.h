#pragma once

#include <QColor>
#include <cstdint>

// A colour packed the platform's way, red in the low byte, then green, then blue (the
// palette's, the swatches' and the background chooser's fixed colours), as a QColor.
inline QColor FromRedLow(uint32_t color)
{
    return QColor(static_cast<int>(color & 0xFFu), static_cast<int>((color >> 8) & 0xFFu),
        static_cast<int>((color >> 16) & 0xFFu));
}
