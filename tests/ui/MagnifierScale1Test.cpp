/*
 * Runs the shared scale check at one device pixel per logical pixel, as a separate program with
 * its own environment.
 */
#include "MagnifierScaleCheck.h"

// The magnifier on a screen scaled by 1 (see MagnifierScaleCheck.h).
class MagnifierScale1Test : public QObject {
    Q_OBJECT

private slots:
    void PixelsAreEvenSquaresOfDevicePixels() { magnifierfixture::CheckMagnifierScale(1); }
};

int main(int argc, char* argv[])
{
    // Set explicitly although 1 means no scaling: this overwrites any QT_SCALE_FACTOR inherited
    // from the shell before QApplication reads it.
    qputenv("QT_SCALE_FACTOR", "1");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    MagnifierScale1Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "MagnifierScale1Test.moc"
