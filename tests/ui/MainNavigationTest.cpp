#include "MainFixture.h"

#include <QLineEdit>
#include <QToolButton>
#include <widgets/ColorBox.h>
#include <widgets/IndexField.h>

using namespace fixture;

namespace {

// A window on an index of `count` blank entries, shown and idle, its view's paints watched.
struct Viewer {
    testsupport::TempDir Dir;
    std::unique_ptr<TMainForm> Form;
    std::unique_ptr<PaintWatch> Watch;

    explicit Viewer(int count)
    {
        spritewriter::SpriteFileWriter writer;
        AddBlankEntries(writer, count);
        Form = std::make_unique<TMainForm>(InstallGame(Dir, writer));
        Form->show();
        if (!QTest::qWaitForWindowExposed(Form.get()))
            qFatal("the window is not shown");
        Watch = std::make_unique<PaintWatch>(*Form);
        QTest::qWait(10);
        Watch->Clear();
    }

    int Entry() const { return static_cast<int>(gamedata::EntryNumber(Form->IndexOffset())); }

    // Puts the cursor on `entry` the way the user would, by typing it over the field.
    void TypeEntry(int entry)
    {
        Form->MaskEdit1->selectAll();
        QTest::keyClicks(Form->MaskEdit1, EntryText(entry));
    }
};

// The texts the index field showed, one for each time it was painted.
struct FieldPaints : QObject {
    QStringList Texts;
    explicit FieldPaints(QLineEdit* field) { field->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            Texts << static_cast<QLineEdit*>(watched)->text();
        return false;
    }
};

QString Describe(const std::vector<int>& entries)
{
    QStringList parts;
    for (int e : entries)
        parts << QString::number(e);
    return parts.join(' ');
}

} // namespace

#define COMPARE_SHOWN(watch, ...)                                                                  \
    QCOMPARE(Describe((watch).Shown()), Describe(std::vector<int> { __VA_ARGS__ }))

class MainNavigationTest : public QObject {
    Q_OBJECT

private slots:
    void Typing_data();
    void Typing();
    void Steps_data();
    void Steps();
    void ScanDownFromEntryThree();
    void ScanUpStartedOnTheLastEntry();
    void ScanStoppedByItsOwnButton();
    void ScanReversed();
    void StepDuringAScan();
    void LeftOverFlagAfterAScanReachedItsEnd();
    void ClosingDuringAScanEndsScanAndProgram();
    void SixDigitEntryNumbers();
    void StepKeys();
};

void MainNavigationTest::Typing_data()
{
    QTest::addColumn<QString>("typed"); // over the whole field, "=" for a text set in code
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("field");

    QTest::newRow("00123") << "00123" << 123 << "00123";
    QTest::newRow("first position blank") << "=_2345" << 2345 << "02345";
    QTest::newRow("short text from code") << "=7" << 7 << "00007";
    QTest::newRow("beyond the last entry") << "99999" << 2999 << "02999";
    QTest::newRow("backspace over the last digit") << "00123{bs}" << 120 << "00120";
}

void MainNavigationTest::Typing()
{
    QFETCH(QString, typed);
    QFETCH(int, entry);
    QFETCH(QString, field);

    Viewer viewer(3000);
    if (typed.startsWith('=')) {
        viewer.Form->MaskEdit1->setText(typed.mid(1));
    } else {
        const bool backspace = typed.endsWith("{bs}");
        viewer.Form->MaskEdit1->selectAll();
        QTest::keyClicks(viewer.Form->MaskEdit1, typed.left(5));
        if (backspace)
            QTest::keyClick(viewer.Form->MaskEdit1, Qt::Key_Backspace);
    }

    QCOMPARE(viewer.Entry(), entry);
    QCOMPARE(viewer.Form->MaskEdit1->text(), field);
    QCOMPARE(viewer.Form->RefreshedIndexOffset(), entry * 16);
    // The fields show the entry's own record (StartAddress 0x100 * n, Width n % 1000).
    QCOMPARE(viewer.Form->LabeledEditStartAddress->text(),
        QString::number(entry * 0x100, 16).toUpper().rightJustified(8, u'0'));
    QCOMPARE(viewer.Form->LabeledEditWidth->text(), QString::number(entry % 1000));
    // ... and the view was repainted on it at once.
    QVERIFY(!viewer.Watch->Shown().empty());
    QCOMPARE(viewer.Watch->Shown().back(), entry);
}

void MainNavigationTest::Steps_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("paints");

    QTest::newRow("up") << 2 << true << 3 << 1;
    QTest::newRow("down") << 3 << false << 2 << 1;
    QTest::newRow("up on the last entry") << 4 << true << 4 << 0;
    QTest::newRow("down on entry 0") << 0 << false << 0 << 0;
}

void MainNavigationTest::Steps()
{
    QFETCH(int, start);
    QFETCH(bool, up);
    QFETCH(int, entry);
    QFETCH(int, paints);

    Viewer viewer(5);
    viewer.TypeEntry(start);
    viewer.Watch->Clear();
    int fieldChanges = 0;
    connect(
        viewer.Form->MaskEdit1, &IndexField::Changed, viewer.Form.get(), [&] { ++fieldChanges; });

    QToolButton* button = up ? viewer.Form->SpeedButtonStepUp : viewer.Form->SpeedButtonStepDown;
    QTest::mouseClick(button, Qt::LeftButton);

    QCOMPARE(viewer.Entry(), entry);
    QCOMPARE(viewer.Form->MaskEdit1->text(), EntryText(entry));
    QCOMPARE(viewer.Watch->Paints(), paints);
    QVERIFY(!button->isChecked());
    // Even when the cursor stays, the field is rewritten (short, then padded).
    QCOMPARE(fieldChanges, 2);
}

void MainNavigationTest::ScanDownFromEntryThree()
{
    Viewer viewer(10);
    viewer.TypeEntry(3);
    viewer.Watch->Clear();
    bool downWhileScanning = false;
    viewer.Watch->AtEntry(
        1, [&] { downWhileScanning = viewer.Form->SpeedButtonScanDown->isChecked(); });
    QTest::qWait(20); // the field's paint for the typed number
    FieldPaints field(viewer.Form->MaskEdit1);

    QTest::mouseClick(viewer.Form->SpeedButtonScanDown, Qt::LeftButton);

    COMPARE_SHOWN(*viewer.Watch, 2, 1, 0);
    // The field is painted once per entry, with its padded number only.
    QCOMPARE(field.Texts, QStringList({ "00002", "00001", "00000" }));
    QVERIFY(downWhileScanning);
    QVERIFY(!viewer.Form->SpeedButtonScanDown->isChecked());
    QCOMPARE(viewer.Form->MaskEdit1->text(), QString("00000"));
    QVERIFY(viewer.Form->ScanningDown()); // left over: the loop ended at entry 0
}

void MainNavigationTest::ScanUpStartedOnTheLastEntry()
{
    Viewer viewer(4);
    viewer.TypeEntry(3);
    viewer.Watch->Clear();

    QTest::mouseClick(viewer.Form->SpeedButtonScanUp, Qt::LeftButton);

    QCOMPARE(viewer.Entry(), 3);
    QCOMPARE(viewer.Watch->Paints(), 0);
    QVERIFY(!viewer.Form->SpeedButtonScanUp->isChecked());
}

void MainNavigationTest::ScanStoppedByItsOwnButton()
{
    Viewer viewer(100);
    viewer.Watch->AtEntry(5, [&] { viewer.Form->SpeedButtonScanUp->click(); });

    QTest::mouseClick(viewer.Form->SpeedButtonScanUp, Qt::LeftButton);

    QCOMPARE(viewer.Entry(), 5);
    COMPARE_SHOWN(*viewer.Watch, 1, 2, 3, 4, 5);
    QVERIFY(!viewer.Form->SpeedButtonScanUp->isChecked());
    QVERIFY(!viewer.Form->ScanningUp() && !viewer.Form->ScanningDown());
}

void MainNavigationTest::ScanReversed()
{
    // Scan Down pressed during an upward scan runs nested to entry 0; the upward loop then
    // finds its flag cleared and ends too.
    Viewer viewer(100);
    bool upReleased = false;
    viewer.Watch->AtEntry(4, [&] {
        viewer.Form->SpeedButtonScanDown->click();
        upReleased = !viewer.Form->SpeedButtonScanUp->isChecked();
    });

    QTest::mouseClick(viewer.Form->SpeedButtonScanUp, Qt::LeftButton);

    COMPARE_SHOWN(*viewer.Watch, 1, 2, 3, 4, 3, 2, 1, 0);
    QVERIFY(upReleased);
    QVERIFY(!viewer.Form->SpeedButtonScanUp->isChecked());
    QVERIFY(!viewer.Form->SpeedButtonScanDown->isChecked());
    QVERIFY(!viewer.Form->ScanningUp());
}

void MainNavigationTest::StepDuringAScan()
{
    Viewer viewer(100);
    viewer.Watch->AtEntry(6, [&] { viewer.Form->SpeedButtonStepUp->click(); });

    QTest::mouseClick(viewer.Form->SpeedButtonScanUp, Qt::LeftButton);

    QCOMPARE(viewer.Entry(), 7);
    COMPARE_SHOWN(*viewer.Watch, 1, 2, 3, 4, 5, 6, 7);
    for (QToolButton* button : viewer.Form->findChildren<QToolButton*>())
        QVERIFY2(!button->isChecked(), qPrintable(button->objectName()));
    QVERIFY(!viewer.Form->ScanningUp() && !viewer.Form->ScanningDown());
}

void MainNavigationTest::LeftOverFlagAfterAScanReachedItsEnd()
{
    Viewer viewer(10);
    viewer.TypeEntry(3);
    QTest::mouseClick(viewer.Form->SpeedButtonScanDown, Qt::LeftButton);
    QCOMPARE(viewer.Entry(), 0);
    viewer.TypeEntry(5);
    QCOMPARE(viewer.Entry(), 5);
    viewer.Watch->Clear();

    // The first press only clears the flag the finished scan left behind.
    QTest::mouseClick(viewer.Form->SpeedButtonScanDown, Qt::LeftButton);
    QCOMPARE(viewer.Entry(), 5);
    QCOMPARE(viewer.Watch->Paints(), 0);
    QVERIFY(!viewer.Form->SpeedButtonScanDown->isChecked());
    QVERIFY(!viewer.Form->ScanningDown());

    QTest::mouseClick(viewer.Form->SpeedButtonScanDown, Qt::LeftButton);
    COMPARE_SHOWN(*viewer.Watch, 4, 3, 2, 1, 0);
    QVERIFY(!viewer.Form->SpeedButtonScanDown->isChecked());
}

void MainNavigationTest::ClosingDuringAScanEndsScanAndProgram()
{
    // As the program runs it: the event loop of the application, a window that is deleted
    // once closed, and the close coming from inside the scan.
    testsupport::TempDir dir;
    spritewriter::SpriteFileWriter writer;
    AddBlankEntries(writer, 1000);
    auto* form = new TMainForm(InstallGame(dir, writer));
    form->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<TMainForm> alive(form);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    PaintWatch watch(*form);
    int lastEntry = -1;
    bool scanEnded = false;
    // Closing deletes the window later; a handler that flushes pending deletions (as
    // QTest::qWait and some dialogs do) must not delete it under the scan loop.
    watch.AtEntry(20, [&] {
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    // The click handler returns once the scan has ended; the window must still be whole
    // until then, so the flags and the cursor are read inside it.
    connect(form->SpeedButtonScanUp, &QToolButton::clicked, form, [&] {
        scanEnded = true;
        lastEntry = static_cast<int>(gamedata::EntryNumber(form->IndexOffset()));
    });
    QTimer::singleShot(0, form->SpeedButtonScanUp, &QToolButton::click);

    const bool quitOnClose = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(true);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool timedOut = false;
    connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        QApplication::quit();
    });
    watchdog.start(30000);
    QApplication::exec();
    QApplication::setQuitOnLastWindowClosed(quitOnClose);

    QVERIFY(!timedOut);
    QVERIFY(scanEnded);
    QCOMPARE(lastEntry, 20);
    QTRY_VERIFY(alive.isNull());
}

void MainNavigationTest::SixDigitEntryNumbers()
{
    Viewer viewer(100002);
    viewer.TypeEntry(99999);
    QCOMPARE(viewer.Entry(), 99999);

    QTest::mouseClick(viewer.Form->SpeedButtonStepUp, Qt::LeftButton);
    QCOMPARE(viewer.Entry(), 100000);
    QCOMPARE(viewer.Form->MaskEdit1->text(), QString("100000"));
    QCOMPARE(viewer.Form->LabeledEditStartAddress->text(), QString("0186A000"));

    QTest::mouseClick(viewer.Form->SpeedButtonStepUp, Qt::LeftButton);
    QCOMPARE(viewer.Form->MaskEdit1->text(), QString("100001"));
    QTest::mouseClick(viewer.Form->SpeedButtonStepDown, Qt::LeftButton);
    QTest::mouseClick(viewer.Form->SpeedButtonStepDown, Qt::LeftButton);
    QCOMPARE(viewer.Form->MaskEdit1->text(), QString("99999"));
}

void MainNavigationTest::StepKeys()
{
    Viewer viewer(50);
    viewer.Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(viewer.Form.get()));

    // In the index field: Page Down steps forward to the next entry and Page Up back, and
    // both leave the typing position alone; Ctrl+arrows move the cursor as in any text
    // field.
    viewer.Form->MaskEdit1->setFocus();
    viewer.Form->MaskEdit1->setCursorPosition(3);
    QTest::keyClick(viewer.Form->MaskEdit1, Qt::Key_PageDown);
    QTest::keyClick(viewer.Form->MaskEdit1, Qt::Key_PageDown);
    QCOMPARE(viewer.Entry(), 2);
    QCOMPARE(viewer.Form->MaskEdit1->cursorPosition(), 3);
    QTest::keyClicks(viewer.Form->MaskEdit1, "4");
    QCOMPARE(viewer.Entry(), 42);
    QTest::keyClick(viewer.Form->MaskEdit1, Qt::Key_PageUp);
    QCOMPARE(viewer.Entry(), 41);
    QTest::keyClick(viewer.Form->MaskEdit1, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(viewer.Entry(), 41);

    // Elsewhere Ctrl+Right and Ctrl+Left step too.
    viewer.Form->ColorBox1->setFocus();
    QTest::keyClick(viewer.Form->ColorBox1, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(viewer.Entry(), 42);
    QTest::keyClick(viewer.Form->ColorBox1, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(viewer.Form->ColorBox1, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(viewer.Entry(), 40);
}

QTEST_MAIN(MainNavigationTest)
#include "MainNavigationTest.moc"
