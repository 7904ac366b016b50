#include "widgets/FormFont.h"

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
#ifdef Q_OS_WIN
    // GDI, Qt's default text renderer on Windows, drops thin stems at this size in some
    // faces (under Wine, the capital I of Liberation Sans: "Index" showed as "ndex").
    // Asking for vertical hinting only makes Qt draw the text with DirectWrite, which
    // keeps them.
    font.setHintingPreference(QFont::PreferVerticalHinting);
#endif
    return font;
}
