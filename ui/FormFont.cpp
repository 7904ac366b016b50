/*
 * Picks the first installed family of a fixed list, or else the application's own font, and sizes
 * it in pixels so that the text does not grow with the font DPI.
 */
#include "FormFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

QFont FormFont()
{
    static const QStringList kFamilies = {
        QStringLiteral("MS Sans Serif"),
        QStringLiteral("Microsoft Sans Serif"),
        QStringLiteral("Arial"),
        QStringLiteral("Liberation Sans"),
        QStringLiteral("Nimbus Sans"),
    };
    QFont font = QApplication::font();
    for (const QString& family : kFamilies) {
        if (QFontDatabase::hasFamily(family)) {
            font = QFont(family);
            break;
        }
    }
    font.setPixelSize(11);
    return font;
}
