#include "MagnifierPlaybackCheck.h"

// A run played on a screen scaled by 2 (see MagnifierPlaybackCheck.h).
class MagnifierPlaybackScale2Test : public QObject {
    Q_OBJECT

private slots:
    void EveryFrameOnTheCommonHotSpot() { magnifierfixture::CheckRunOnItsHotSpot(2); }
};

int main(int argc, char* argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    MagnifierPlaybackScale2Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "MagnifierPlaybackScale2Test.moc"
