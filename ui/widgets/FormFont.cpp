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
    // Chosen once, from one list of the installed families: every window takes this font
    // at start-up, and asking the font database about each family by name resolves the
    // name's aliases through fontconfig's rules each time, which cost more at start-up than
    // building the whole window.
    static const QString chosen = [] {
        const QStringList installed = QFontDatabase::families();
        for (const QString& family : kFamilies) {
            if (installed.contains(family, Qt::CaseInsensitive))
                return family;
        }
        return QString();
    }();
    QFont font = chosen.isEmpty() ? QApplication::font() : QFont(chosen);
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
