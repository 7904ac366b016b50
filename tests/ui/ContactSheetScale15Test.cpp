#include "ContactSheetFixture.h"

// The contact sheet on a screen scaled by 1.5: every cell of the table, in every cell size,
// against the whole-image decode (see CheckEveryCell). Each scale is a program of its own, as
// QT_SCALE_FACTOR is read when the application starts.
class ContactSheetScale15Test : public QObject {
    Q_OBJECT

private slots:
    void CellsMatchTheWholeImage() { sheetfixture::CheckEveryCell(1.5); }
};

int main(int argc, char* argv[])
{
    qputenv("QT_SCALE_FACTOR", "1.5");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ContactSheetScale15Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "ContactSheetScale15Test.moc"
