#pragma once

#include <QFont>
#include <QString>

// A word written across a cell's picture, made to fit the cell's width: in the cell's own
// font when it fits; else in a smaller font, down to kLeastPixelSize; else its short form
// (the tooltip says the whole word), in the largest of those fonts it fits in; else the short
// form in whatever smaller size it fits in (a face whose letters are all wide, as Qt's
// stand-in face when no font is installed); else no word. Never wider than the width.
struct CellLabel {
    static constexpr int kLeastPixelSize = 8;

    QString Text;
    QFont Font;
};
CellLabel FitCellLabel(const QString& word, const QString& shortWord, const QFont& font, int width);
