#include "ContactSheetFixture.h"

// The contact sheet on a screen scaled by 2: every cell of the table, in every cell size,
// against the whole-image decode (see CheckEveryCell). Each scale is a program of its own, as
// QT_SCALE_FACTOR is read when the application starts.
class ContactSheetScale2Test : public QObject {
    Q_OBJECT

private slots:
    void CellsMatchTheWholeImage() { sheetfixture::CheckEveryCell(2); }
};

int main(int argc, char* argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ContactSheetScale2Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "ContactSheetScale2Test.moc"
