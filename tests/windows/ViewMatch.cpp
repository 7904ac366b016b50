// What the Linux build draws, for the Windows program's window tests to be held to.
//
//   view-match render ENTRY... OUT_FOLDER   the view of each entry of the installation that
//                                           WINEPREFIX holds, as view-<entry>.png
//   view-match find SCREENSHOT REFERENCE    where REFERENCE stands, pixel for pixel, in
//                                           SCREENSHOT: prints "x y", or exits with 1
//
// The views are drawn by the main window itself, on Qt's offscreen platform, one sprite
// pixel per screen pixel, exactly as the window paints them on the screen.

#include <GameHost.h>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <cstdio>
#include <main/Main.h>
#include <optional>
#include <widgets/IndexField.h>
#include <widgets/ViewBox.h>

namespace {

int Usage()
{
    std::fprintf(stderr,
        "usage: view-match render ENTRY... OUT_FOLDER\n"
        "       view-match find SCREENSHOT REFERENCE\n");
    return 2;
}

int Render(const QStringList& entries, const QString& folder)
{
    TMainForm form(gamedata::CreatePlatformGameHost());
    if (!form.FilesLoaded()) {
        std::fprintf(stderr, "view-match: the game's files were not found (WINEPREFIX?)\n");
        return 1;
    }
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    for (const QString& entry : entries) {
        bool ok = false;
        const int number = entry.toInt(&ok);
        if (!ok || number < 0)
            return Usage();
        form.MaskEdit1->setText(
            QString::number(number).rightJustified(IndexField::kPositions, u'0'));
        const QImage view = form.PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString path = folder + QStringLiteral("/view-%1.png").arg(number);
        if (!view.save(path, "PNG")) {
            std::fprintf(stderr, "view-match: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

std::optional<QPoint> Find(const QImage& screenshot, const QImage& reference)
{
    const int width = reference.width();
    const int height = reference.height();
    for (int y = 0; y + height <= screenshot.height(); ++y) {
        for (int x = 0; x + width <= screenshot.width(); ++x) {
            bool same = true;
            for (int row = 0; row < height && same; ++row) {
                const auto* a
                    = reinterpret_cast<const QRgb*>(screenshot.constScanLine(y + row)) + x;
                const auto* b = reinterpret_cast<const QRgb*>(reference.constScanLine(row));
                same = std::equal(a, a + width, b);
            }
            if (same)
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() >= 3 && args[0] == QLatin1String("render"))
        return Render(args.mid(1, args.size() - 2), args.last());
    if (args.size() == 3 && args[0] == QLatin1String("find")) {
        // Opaque RGB on both sides: a screenshot has no alpha worth comparing.
        const QImage screenshot = QImage(args[1]).convertToFormat(QImage::Format_RGB32);
        const QImage reference = QImage(args[2]).convertToFormat(QImage::Format_RGB32);
        if (screenshot.isNull() || reference.isNull()) {
            std::fprintf(stderr, "view-match: cannot read %s or %s\n", qPrintable(args[1]),
                qPrintable(args[2]));
            return 2;
        }
        const auto at = Find(screenshot, reference);
        if (!at)
            return 1;
        std::printf("%d %d\n", at->x(), at->y());
        return 0;
    }
    return Usage();
}
