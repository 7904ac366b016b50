/*
 * Runs the shared scale check in a program of its own, because the scale factor is fixed once the
 * application object exists.
 */
#include "MagnifierScaleCheck.h"

// The magnifier on a screen scaled by 1.25 (see MagnifierScaleCheck.h).
class MagnifierScale125Test : public QObject {
    Q_OBJECT

private slots:
    void PixelsAreEvenSquaresOfDevicePixels() { magnifierfixture::CheckMagnifierScale(1.25); }
};

int main(int argc, char* argv[])
{
    // Both variables must be set before QApplication is constructed, which reads them; set later,
    // they would not take effect.
    qputenv("QT_SCALE_FACTOR", "1.25");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    MagnifierScale125Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "MagnifierScale125Test.moc"
