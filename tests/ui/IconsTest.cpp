#include "widgets/Icons.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTest>
#include <algorithm>

namespace {

bool Opaque(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) != 0;
}

// The number of opaque pixels in each column.
QList<int> ColumnHeights(const QImage& image)
{
    QList<int> heights(image.width(), 0);
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y)
            heights[x] += Opaque(image, x, y) ? 1 : 0;
    }
    return heights;
}

QString IconPath()
{
    return QFINDTESTDATA("../../ui/resources/spriteglass.png");
}

} // namespace

class IconsTest : public QObject {
    Q_OBJECT

private slots:
    void arrowGlyphs_data();
    void arrowGlyphs();
    void arrowIconCarriesBothModes_data() { arrowGlyphs_data(); }
    void arrowIconCarriesBothModes();
    void programIconUsesSixteenColours();
    void committedIconMatchesDrawing();
};

void IconsTest::arrowGlyphs_data()
{
    QTest::addColumn<ArrowKind>("kind");
    QTest::addColumn<bool>("pointsRight");
    QTest::addColumn<int>("tips");
    QTest::newRow("ScanDown") << ArrowKind::ScanDown << false << 2;
    QTest::newRow("StepDown") << ArrowKind::StepDown << false << 1;
    QTest::newRow("StepUp") << ArrowKind::StepUp << true << 1;
    QTest::newRow("ScanUp") << ArrowKind::ScanUp << true << 2;
}

// Each wedge is a column of one pixel (its tip) widening to its base; a left-pointing glyph
// has its tip on the left of the base, and a double wedge has two tips.
void IconsTest::arrowGlyphs()
{
    QFETCH(ArrowKind, kind);
    QFETCH(bool, pointsRight);
    QFETCH(int, tips);

    const QImage image = ArrowImage(kind, QIcon::Normal);
    QCOMPARE(image.size(), QSize(16, 16));
    for (const QPoint corner : { QPoint(0, 0), QPoint(15, 0), QPoint(0, 15), QPoint(15, 15) })
        QCOMPARE(qAlpha(image.pixel(corner)), 0);

    const QList<int> heights = ColumnHeights(image);
    QList<int> used;
    for (int x = 0; x < 16; ++x) {
        if (heights[x] > 0)
            used.append(x);
    }
    QVERIFY(!used.isEmpty());
    const int first = used.front();
    const int last = used.back();
    // The glyph is one solid run of columns, each column a run of rows without gaps.
    QCOMPARE(used.size(), last - first + 1);
    for (int x : used) {
        int top = 0;
        while (!Opaque(image, x, top))
            ++top;
        for (int y = top; y < top + heights[x]; ++y)
            QVERIFY2(Opaque(image, x, y), qPrintable(QString("gap at %1,%2").arg(x).arg(y)));
    }
    const int tipColumn = pointsRight ? last : first;
    const int baseColumn = pointsRight ? first : last;
    QCOMPARE(heights[tipColumn], 1);
    QVERIFY(heights[baseColumn] > 1);
    QCOMPARE(std::count(heights.begin(), heights.end(), 1), tips);
    // Scan glyphs are wider than step glyphs.
    QCOMPARE(last - first + 1, tips == 2 ? 10 : 5);
    // Up mirrors Down.
    const ArrowKind mirror = kind == ArrowKind::ScanDown ? ArrowKind::ScanUp
        : kind == ArrowKind::StepDown                    ? ArrowKind::StepUp
        : kind == ArrowKind::StepUp                      ? ArrowKind::StepDown
                                                         : ArrowKind::ScanDown;
    QCOMPARE(ArrowImage(mirror, QIcon::Normal).mirrored(true, false), image);
}

// The disabled glyph is its own picture, not Qt's generated grey: the same shape in the
// shadow grey with a white copy one pixel down and right.
void IconsTest::arrowIconCarriesBothModes()
{
    QFETCH(ArrowKind, kind);
    const QIcon icon = ArrowIcon(kind);
    QVERIFY(icon.availableSizes(QIcon::Normal).contains(QSize(16, 16)));
    QVERIFY(icon.availableSizes(QIcon::Disabled).contains(QSize(16, 16)));

    const QImage normal
        = icon.pixmap(16, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage disabled
        = icon.pixmap(16, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(normal, ArrowImage(kind, QIcon::Normal));
    QCOMPARE(disabled, ArrowImage(kind, QIcon::Disabled));

    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool inShape = Opaque(normal, x, y);
            if (inShape)
                QCOMPARE(normal.pixel(x, y), 0xFF000000u);
            if (inShape) {
                QCOMPARE(disabled.pixel(x, y), 0xFF808080u);
            } else if (x > 0 && y > 0 && Opaque(normal, x - 1, y - 1)) {
                QCOMPARE(disabled.pixel(x, y), 0xFFFFFFFFu);
            } else {
                QCOMPARE(qAlpha(disabled.pixel(x, y)), 0);
            }
        }
    }
}

void IconsTest::programIconUsesSixteenColours()
{
    const QImage image = ProgramIconImage();
    QCOMPARE(image.size(), QSize(32, 32));
    QCOMPARE(ProgramIconPalette().size(), 16);
    const QSet<QRgb> palette(ProgramIconPalette().begin(), ProgramIconPalette().end());
    QSet<QRgb> used;
    int transparent = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0) {
                ++transparent;
                continue;
            }
            QVERIFY2(palette.contains(pixel),
                qPrintable(QString("pixel %1,%2 is #%3").arg(x).arg(y).arg(pixel, 8, 16)));
            used.insert(pixel);
        }
    }
    // A picture, not a flat square: transparent around the glass's handle, many colours.
    QCOMPARE(qAlpha(image.pixel(31, 0)), 0);
    QVERIFY(transparent > 0 && transparent < 32 * 32 / 2);
    QVERIFY(used.size() >= 10);
    QCOMPARE(ProgramIcon().pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32), image);
}

// The desktop icon in ui/resources is this drawing, saved. Run the test with
// SPRITEGLASS_WRITE_ICON=1 to write it again after changing the drawing.
void IconsTest::committedIconMatchesDrawing()
{
    const QImage drawn = ProgramIconImage();
    if (qEnvironmentVariableIsSet("SPRITEGLASS_WRITE_ICON")) {
        const QString path = QFileInfo(QString::fromLocal8Bit(__FILE__)).absolutePath()
            + "/../../ui/resources/spriteglass.png";
        QVERIFY(drawn.save(path, "PNG"));
        qInfo("wrote %s", qPrintable(path));
    }
    const QString path = IconPath();
    QVERIFY2(!path.isEmpty(), "ui/resources/spriteglass.png is missing");
    const QImage committed(path);
    QCOMPARE(committed.size(), drawn.size());
    QCOMPARE(committed.convertToFormat(QImage::Format_ARGB32), drawn);
}

QTEST_MAIN(IconsTest)
#include "IconsTest.moc"
