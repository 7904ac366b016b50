#include "sheet/CellLabel.h"

#include <QFontMetrics>

namespace {

// `text` in `font` or the largest smaller pixel size, down to `least`, it fits in; the font
// unchanged when it fits in none.
bool FitInto(const QString& text, QFont& font, int width, int least)
{
    // A font sized in points starts from its height in pixels.
    const int start = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    for (int size = start; size >= least; --size) {
        QFont smaller = font;
        smaller.setPixelSize(size);
        if (QFontMetrics(smaller).horizontalAdvance(text) <= width) {
            font = smaller;
            return true;
        }
    }
    return false;
}

} // namespace

CellLabel FitCellLabel(const QString& word, const QString& shortWord, const QFont& font, int width)
{
    QFont fitted = font;
    if (QFontMetrics(font).horizontalAdvance(word) <= width)
        return { word, font };
    if (FitInto(word, fitted, width, CellLabel::kLeastPixelSize))
        return { word, fitted };
    fitted = font;
    if (FitInto(shortWord, fitted, width, 1))
        return { shortWord, fitted };
    return { QString(), font };
}
