/*
 * Runs the shared magnifier check at factor 2 from a hand-written main, which prepares the
 * environment before Qt starts.
 */
#include "MagnifierScaleCheck.h"

// The magnifier on a screen scaled by 2 (see MagnifierScaleCheck.h).
class MagnifierScale2Test : public QObject {
    Q_OBJECT

private slots:
    void PixelsAreEvenSquaresOfDevicePixels() { magnifierfixture::CheckMagnifierScale(2); }
};

int main(int argc, char* argv[])
{
    // Must precede the QApplication, which reads both variables; the factor must equal
    // CheckMagnifierScale's argument, or its first comparison fails.
    qputenv("QT_SCALE_FACTOR", "2");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    MagnifierScale2Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "MagnifierScale2Test.moc"
