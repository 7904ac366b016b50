#include "MainFixture.h"

#include <widgets/IndexField.h>

using namespace fixture;

// The view at a screen scale of 2: every sprite pixel covers 2 x 2 device pixels of exactly
// its colour, with no blending into its neighbours.
class MainViewScaleTest : public QObject {
    Q_OBJECT

private slots:
    void SpritePixelsStayCrisp();
};

void MainViewScaleTest::SpritePixelsStayCrisp()
{
    testsupport::TempDir dir;
    TMainForm form(InstallGame(dir, SmallSet(4)));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.devicePixelRatio(), 2.0);

    const QImage view = GrabView(form);
    QCOMPARE(view.size(), QSize(522, 522));
    // Entry 0's top row: 226 at x 129, transparent at 130, 10 at 131 (row 129).
    const struct {
        int x;
        QRgb rgb;
    } columns[] = { { 128, 0 }, { 129, kColor226 }, { 130, 0 }, { 131, kColor10 }, { 132, 0 } };
    for (const auto& column : columns) {
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) {
                const int x = 2 * column.x + dx;
                const int y = 2 * 129 + dy;
                QVERIFY2(Rgb(view, x, y) == column.rgb,
                    qPrintable(QString("device pixel %1, %2 is %3, not %4")
                                   .arg(x)
                                   .arg(y)
                                   .arg(Rgb(view, x, y), 6, 16, QChar('0'))
                                   .arg(column.rgb, 6, 16, QChar('0'))));
            }
        }
    }
}

int main(int argc, char* argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    MainViewScaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainViewScaleTest.moc"
