// The checks that depend on the screen's scale, on Qt's offscreen platform scaled by
// SPRITEGLASS_SCALE. QT_SCALE_FACTOR is read when the application starts, so each scale is
// a program of its own: tests/ui/CMakeLists.txt builds this source once for each check and
// scale it lists, SPRITEGLASS_SCALED_<check> choosing the check.
#define SPRITEGLASS_TEXT(x) #x
#define SPRITEGLASS_STRING(x) SPRITEGLASS_TEXT(x)

#if defined(SPRITEGLASS_SCALED_CONTACT_SHEET)

#include "ContactSheetFixture.h"

// Every cell of the table, in every cell size, against the whole-image decode (see
// CheckEveryCell).
class ScaledScreenCheck : public QObject {
    Q_OBJECT

private slots:
    void CellsMatchTheWholeImage() { sheetfixture::CheckEveryCell(SPRITEGLASS_SCALE); }
};

#elif defined(SPRITEGLASS_SCALED_MAGNIFIER)

#include "MagnifierScaleCheck.h"

// See MagnifierScaleCheck.h.
class ScaledScreenCheck : public QObject {
    Q_OBJECT

private slots:
    void PixelsAreEvenSquaresOfDevicePixels()
    {
        magnifierfixture::CheckMagnifierScale(SPRITEGLASS_SCALE);
    }
};

#elif defined(SPRITEGLASS_SCALED_PLAYBACK)

#include "MagnifierPlaybackCheck.h"

// A run played on the scaled screen (see MagnifierPlaybackCheck.h).
class ScaledScreenCheck : public QObject {
    Q_OBJECT

private slots:
    void EveryFrameOnTheCommonHotSpot()
    {
        magnifierfixture::CheckRunOnItsHotSpot(SPRITEGLASS_SCALE);
    }
};

#elif defined(SPRITEGLASS_SCALED_BLINK)

#include "MagnifierBlinkCheck.h"

// The blink between two installations (see MagnifierBlinkCheck.h).
class ScaledScreenCheck : public QObject {
    Q_OBJECT

private slots:
    void BlinkShowsEachInstallationsPixels() { magnifierfixture::CheckBlink(SPRITEGLASS_SCALE); }
};

#else
#error "no SPRITEGLASS_SCALED_<check> defined"
#endif

int main(int argc, char* argv[])
{
    qputenv("QT_SCALE_FACTOR", SPRITEGLASS_STRING(SPRITEGLASS_SCALE));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ScaledScreenCheck test;
    return QTest::qExec(&test, argc, argv);
}

#include "ScaledScreenCheck.moc"
