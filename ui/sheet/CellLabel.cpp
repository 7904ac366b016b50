#include "sheet/CellLabel.h"

#include <QFontMetrics>

namespace {

// `text` in `font` or the largest smaller pixel size (not below the least) it fits in; the
// font unchanged when it fits in none.
bool FitInto(const QString& text, QFont& font, int width)
{
    // A font sized in points starts from its height in pixels.
    const int start = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    for (int size = start; size >= CellLabel::kLeastPixelSize; --size) {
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
    if (FitInto(word, fitted, width))
        return { word, fitted };
    fitted = font;
    FitInto(shortWord, fitted, width);
    return { shortWord, fitted };
}
