// The contact sheet as a finder: the filter field narrowing the grid (its words from the
// index, a colour filled in by the pass, words it does not understand, Escape, Ctrl+F), the
// model's contract through all of it, the status line of the current cell, the same size,
// the copy of numbers and ranges, Shift and Ctrl selection, typed digits and the cell size
// keys.
#include "ContactSheetFixture.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QWheelEvent>
#include <common/BackgroundPass.h>
#include <sheet/PassProgress.h>

using namespace sheetfixture;

namespace {

// The entries the sheet shows, row by row.
std::vector<int64_t> Shown(const Sheeted& s)
{
    std::vector<int64_t> entries;
    const ContactSheetModel& model = *s.Sheet->Model();
    for (int row = 0; row < model.rowCount(); ++row) {
        entries.push_back(model.EntryOf(row));
        // Each cell says its own entry's number, not its row's.
        const QString number = model.data(model.index(row, 0), Qt::DisplayRole).toString();
        if (number.toLongLong() != entries.back())
            qFatal("row %d shows the number %s", row, qPrintable(number));
    }
    return entries;
}

QPoint CentreOfRow(const Sheeted& s, int row)
{
    return s.Sheet->Delegate()
        ->PictureSquare(s.View().visualRect(s.Sheet->Model()->index(row, 0)))
        .center();
}

void Click(const Sheeted& s, int row, Qt::KeyboardModifiers modifiers = {})
{
    s.View().scrollTo(s.Sheet->Model()->index(row, 0));
    QTest::mouseClick(s.View().viewport(), Qt::LeftButton, modifiers, CentreOfRow(s, row));
}

void SetFilter(const Sheeted& s, const QString& text)
{
    s.Sheet->FilterEdit->setText(text);
    QApplication::processEvents();
}

bool WaitForPass(const Sheeted& s)
{
    QElapsedTimer timer;
    timer.start();
    while (!s.Sheet->Pass().Complete() && timer.elapsed() < 10000)
        QTest::qWait(2);
    QApplication::processEvents();
    return s.Sheet->Pass().Complete();
}

QString FirstLine(const QLabel* label)
{
    return label->text().section(QLatin1Char('\n'), 0, 0);
}

} // namespace

class ContactSheetFinderTest : public QObject {
    Q_OBJECT

private slots:
    void FilterShowsOnlyWhatMatches();
    void ColourFilterFillsInAsThePassGoes();
    void WordsNotUnderstoodAreSaid();
    void EscapeAndCtrlF();
    void CurrentEntryFollowsThroughTheFilter();
    void StatusLineDescribesTheCurrentCell();
    void SameSizeAsTheCurrentEntry();
    void ShiftAndCtrlSelectAndCopyAsRanges();
    void TypedDigitsGoToTheEntry();
    void CellSizeKeysAndWheelKeepTheCellInView();
};

void ContactSheetFinderTest::FilterShowsOnlyWhatMatches()
{
    Sheeted s;
    QAbstractItemModelTester tester(
        s.Sheet->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const struct {
        const char* text;
        std::vector<int64_t> entries;
    } rows[] = {
        { "plain", { 0, 1, 5, 6, 9 } },
        { "rle", { 3, 4, 8 } },
        { "palette", { 2 } },
        { "past-end", { 8 } },
        { "w>=100 plain", { 5 } },
        { "3x2", { 0, 3 } },
        { "xoff<-1", { 4, 6 } },
        { "5-9 !none", { 5, 6, 8, 9 } },
        { "30-35 none", { 30, 31, 32, 33, 34, 35 } },
        { "rle palette", {} },
    };
    for (const auto& row : rows) {
        SetFilter(s, row.text);
        QCOMPARE(Shown(s), row.entries);
        QCOMPARE(FirstLine(s.Sheet->SummaryLabel),
            QString("%1 of 40 entries match.").arg(row.entries.size()));
    }
    // Only the words count, not their spacing; an empty filter shows every entry again.
    SetFilter(s, "  ");
    QCOMPARE(s.Sheet->Model()->rowCount(), 40);
    QVERIFY(s.Sheet->SummaryLabel->text().startsWith("40 entries: "));
}

void ContactSheetFinderTest::ColourFilterFillsInAsThePassGoes()
{
    // Enough entries that the grid fills in over several chunks.
    spritewriter::SpriteFileWriter files = SheetSet(10);
    spritewriter::Picture remap(4, 4, 250);
    for (int i = 0; i < 3000; ++i)
        files.Add({ 0, 4, 4, 0, 0, gamedata::kFlagsPlain },
            spritewriter::EncodePlain(i % 3 == 0 ? remap : spritewriter::Picture(4, 4, 7)));
    Sheeted s(files);
    QAbstractItemModelTester tester(
        s.Sheet->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(s.Sheet->Model(), &QAbstractItemModel::rowsInserted);
    SetFilter(s, "color1 plain");
    QVERIFY(s.Sheet->Pass().Running());
    QVERIFY(s.Sheet->Progress->isVisible());
    QVERIFY(WaitForPass(s));
    QVERIFY2(inserted.size() > 1, "the grid did not fill in chunk by chunk");
    // Entry 9's data, cut short in the table, runs on into the first new entry's 250s here.
    std::vector<int64_t> expected { 1, 9 };
    for (int i = 0; i < 3000; i += 3)
        expected.push_back(10 + i);
    QCOMPARE(Shown(s), expected);
    // Entry 8 starts past the end of the file: no colour word shows it, and the line says so.
    QCOMPARE(FirstLine(s.Sheet->SummaryLabel),
        QString("1,002 of 3,010 entries match. 1 could not be decoded (shown for no colour "
                "word)."));
    QVERIFY(!s.Sheet->Progress->isVisible());

    // Another colour word asks nothing new of the pixels: at once.
    SetFilter(s, "color2");
    QVERIFY(!s.Sheet->Pass().Running());
    // Entry 4, the large picture, has bytes of both ranges.
    QCOMPARE(Shown(s), (std::vector<int64_t> { 1, 3, 4 }));
}

void ContactSheetFinderTest::WordsNotUnderstoodAreSaid()
{
    Sheeted s;
    SetFilter(s, "rle w>>3 bogus");
    QCOMPARE(FirstLine(s.Sheet->SummaryLabel),
        QString("3 of 40 entries match. Not understood: \"w>>3\", \"bogus\" (left out of the "
                "filter)."));
    QCOMPARE(Shown(s), (std::vector<int64_t> { 3, 4, 8 }));
    const QColor red = s.Sheet->FilterEdit->palette().color(QPalette::Text);
    QCOMPARE(s.Sheet->FilterEdit->accessibleDescription(),
        QString("Not understood: \"w>>3\", \"bogus\""));
    SetFilter(s, "rle");
    QVERIFY(s.Sheet->FilterEdit->palette().color(QPalette::Text) != red);
    QCOMPARE(s.Sheet->FilterEdit->accessibleDescription(), QString());
    SetFilter(s, "bogus");
    QCOMPARE(s.Sheet->FilterEdit->palette().color(QPalette::Text), red);
    QCOMPARE(s.Sheet->Model()->rowCount(), 40);
    QVERIFY(FirstLine(s.Sheet->SummaryLabel).contains("Not understood: \"bogus\""));
}

void ContactSheetFinderTest::EscapeAndCtrlF()
{
    Sheeted s;
    s.Sheet->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.Sheet));
    QVERIFY(s.View().hasFocus());
    QTest::keyClick(&s.View(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(s.Sheet->FilterEdit->hasFocus());
    QTest::keyClicks(s.Sheet->FilterEdit, "palette");
    QCOMPARE(Shown(s), (std::vector<int64_t> { 2 }));
    QTest::keyClick(s.Sheet->FilterEdit, Qt::Key_Escape);
    QVERIFY(s.Sheet->isVisible()); // the window stays open
    QCOMPARE(s.Sheet->FilterEdit->text(), QString());
    QCOMPARE(s.Sheet->Model()->rowCount(), 40);
    QVERIFY(s.View().hasFocus());
    // Ctrl+F again selects what the field holds, so typing replaces it.
    s.Sheet->FilterEdit->setText("rle");
    QTest::keyClick(&s.View(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(s.Sheet->FilterEdit->hasFocus());
    QCOMPARE(s.Sheet->FilterEdit->selectedText(), QString("rle"));
    // Escape in the grid still closes the window.
    QTest::keyClick(s.Sheet->FilterEdit, Qt::Key_Escape);
    QTest::keyClick(&s.View(), Qt::Key_Escape);
    QVERIFY(!s.Sheet->isVisible());
}

void ContactSheetFinderTest::CurrentEntryFollowsThroughTheFilter()
{
    Sheeted s;
    QVERIFY(s.Show(4));
    SetFilter(s, "rle");
    // The selection model's current cell is the main window's entry, in its new row.
    QCOMPARE(s.View().selectionModel()->currentIndex().row(), 1);
    QCOMPARE(s.View().CurrentEntry(), 4);
    Click(s, 2);
    QCOMPARE(s.MainEntry(), 8);
    QCOMPARE(s.View().selectionModel()->currentIndex().row(), 2);
    // The arrows walk the rows shown.
    QTest::keyClick(&s.View(), Qt::Key_Left);
    QCOMPARE(s.MainEntry(), 4);
    QTest::keyClick(&s.View(), Qt::Key_Home);
    QCOMPARE(s.MainEntry(), 3);
    // An entry the filter leaves out has no cell.
    QVERIFY(s.Show(5));
    QVERIFY(!s.View().selectionModel()->currentIndex().isValid());
    QVERIFY(s.Sheet->CellStatusLabel->text().endsWith("(not shown: the filter leaves it out)"));
    // The description wraps rather than holding the window as wide as it is long.
    const QLabel& status = *s.Sheet->CellStatusLabel;
    const int oneLine = status.fontMetrics().horizontalAdvance(status.text());
    QVERIFY2(s.Sheet->minimumSizeHint().width() < oneLine,
        qPrintable(QString("%1 >= %2").arg(s.Sheet->minimumSizeHint().width()).arg(oneLine)));
    SetFilter(s, "");
    QCOMPARE(s.View().selectionModel()->currentIndex().row(), 5);
    QVERIFY(s.CurrentInView());
}

void ContactSheetFinderTest::StatusLineDescribesTheCurrentCell()
{
    Sheeted s;
    const struct {
        int entry;
        const char* status;
    } rows[] = {
        { 0,
            "Entry 00000 \u00B7 plain \u00B7 3 \u00D7 2 \u00B7 Xoff -1 \u00B7 Yoff -1 \u00B7 "
            "Flags 0001" },
        { 4,
            "Entry 00004 \u00B7 run-length \u00B7 300 \u00D7 280 \u00B7 Xoff -150 \u00B7 Yoff "
            "-140 \u00B7 Flags 0005" },
        { 7,
            "Entry 00007 \u00B7 draws nothing \u00B7 2 \u00D7 2 \u00B7 Xoff 0 \u00B7 Yoff 0 "
            "\u00B7 Flags 0002" },
    };
    for (const auto& row : rows) {
        QVERIFY(s.Show(row.entry));
        QCOMPARE(s.Sheet->CellStatusLabel->text(), QString::fromUtf8(row.status));
    }
    QVERIFY(s.Show(2));
    const QString palette = s.Sheet->CellStatusLabel->text();
    QVERIFY2(palette.startsWith(QString::fromUtf8("Entry 00002 \u00B7 palette \u00B7 236 \u00D7 0 "
                                                  "\u00B7 Xoff 10 \u00B7 Yoff 0 \u00B7 Flags 0008 "
                                                  "\u00B7 ")),
        qPrintable(palette));
    // The palette's log line, as the main window's log shows it.
    QVERIFY2(
        palette.endsWith(s.Form->Memo1->toPlainText().split('\n').last()), qPrintable(palette));
}

void ContactSheetFinderTest::SameSizeAsTheCurrentEntry()
{
    Sheeted s;
    QVERIFY(s.Show(0));
    s.View().setFocus();
    QTest::keyClick(&s.View(), Qt::Key_S);
    QCOMPARE(s.Sheet->FilterEdit->text(), QString("3x2"));
    QCOMPARE(Shown(s), (std::vector<int64_t> { 0, 3 }));
    // With words already there: the size is replaced, the rest kept.
    SetFilter(s, "plain");
    QVERIFY(s.Show(5));
    QTest::keyClick(&s.View(), Qt::Key_S);
    QCOMPARE(s.Sheet->FilterEdit->text(), QString("plain 100x40"));
    QCOMPARE(Shown(s), (std::vector<int64_t> { 5 }));
    SetFilter(s, "rle 3x2");
    QVERIFY(s.Show(4));
    QTest::keyClick(&s.View(), Qt::Key_S);
    QCOMPARE(s.Sheet->FilterEdit->text(), QString("rle 300x280"));
    QCOMPARE(Shown(s), (std::vector<int64_t> { 4 }));
    // The same from a cell's context menu, which first makes the cell current.
    SetFilter(s, "");
    QString menuItems;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        for (const QAction* action : menu->actions())
            menuItems += action->text() + QLatin1Char(';');
        menu->actions().first()->trigger();
        menu->close();
    });
    s.View().scrollTo(s.Sheet->Model()->index(0, 0));
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, CentreOfRow(s, 0),
        s.View().viewport()->mapToGlobal(CentreOfRow(s, 0)));
    QApplication::sendEvent(s.View().viewport(), &menuEvent);
    QCOMPARE(menuItems, QString("Show Entries of This &Size;&Copy Entry Numbers;"));
    QCOMPARE(s.MainEntry(), 0);
    QCOMPARE(s.Sheet->FilterEdit->text(), QString("3x2"));
    // A palette has no size: nothing changes.
    SetFilter(s, "");
    QVERIFY(s.Show(2));
    QTest::keyClick(&s.View(), Qt::Key_S);
    QCOMPARE(s.Sheet->FilterEdit->text(), QString());
}

void ContactSheetFinderTest::ShiftAndCtrlSelectAndCopyAsRanges()
{
    Sheeted s;
    QClipboard& clipboard = *QApplication::clipboard();
    Click(s, 5);
    QTest::keyClick(&s.View(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard.text(), QString("5"));
    Click(s, 8, Qt::ShiftModifier);
    QCOMPARE(s.MainEntry(), 8); // the main window shows the entry clicked last
    QTest::keyClick(&s.View(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard.text(), QString("5-8"));
    // Shift+arrows from there: the range runs from the anchor, 5.
    QTest::keyClick(&s.View(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&s.View(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(s.MainEntry(), 10);
    Click(s, 12, Qt::ControlModifier);
    QCOMPARE(s.MainEntry(), 12);
    QTest::keyClick(&s.View(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard.text(), QString("5-10, 12"));
    // Back before the anchor.
    QTest::keyClick(&s.View(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&s.View(), Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(&s.View(), Qt::Key_C, Qt::ControlModifier);
    const int columns = s.View().Columns();
    QCOMPARE(clipboard.text(),
        columns < 6 ? QString("%1-5").arg(11 - columns) : QString("%1-12").arg(11 - columns));
    // A plain click leaves one cell.
    Click(s, 3);
    QTest::keyClick(&s.View(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard.text(), QString("3"));

    // Filtered, the selected cells' own numbers, in runs.
    SetFilter(s, "plain");
    Click(s, 0);
    Click(s, 4, Qt::ShiftModifier);
    QCOMPARE(s.MainEntry(), 9);
    QTest::keyClick(&s.View(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard.text(), QString("0-1, 5-6, 9"));
}

void ContactSheetFinderTest::TypedDigitsGoToTheEntry()
{
    Sheeted s;
    s.View().setFocus();
    QTest::keyClicks(&s.View(), "12");
    QCOMPARE(s.MainEntry(), 0); // not before the pause
    QCOMPARE(s.Sheet->CellStatusLabel->text(), QString::fromUtf8("Go to entry 12\u2026"));
    QTest::keyClick(&s.View(), Qt::Key_Return);
    QCOMPARE(s.MainEntry(), 12);
    QVERIFY(s.Sheet->CellStatusLabel->text().startsWith("Entry 00012"));
    QVERIFY(!s.Form->Magnifier() || s.Form->Magnifier()->isHidden()); // Enter only went there
    // A pause ends the number.
    QTest::keyClicks(&s.View(), "3");
    QTest::qWait(ContactSheetView::kTypingPause + 200);
    QCOMPARE(s.MainEntry(), 3);
    // Backspace takes a digit back; Escape forgets them and leaves the window open.
    QTest::keyClicks(&s.View(), "29");
    QTest::keyClick(&s.View(), Qt::Key_Backspace);
    QTest::keyClick(&s.View(), Qt::Key_Return);
    QCOMPARE(s.MainEntry(), 2);
    QTest::keyClicks(&s.View(), "7");
    QTest::keyClick(&s.View(), Qt::Key_Escape);
    QVERIFY(s.Sheet->isVisible());
    QTest::qWait(ContactSheetView::kTypingPause + 200);
    QCOMPARE(s.MainEntry(), 2);
    // Past the last entry: the last one, as the index field has it.
    QTest::keyClicks(&s.View(), "99999");
    QTest::keyClick(&s.View(), Qt::Key_Enter);
    QCOMPARE(s.MainEntry(), 39);
    QCOMPARE(s.Form->MaskEdit1->text(), QString("00039"));
}

void ContactSheetFinderTest::CellSizeKeysAndWheelKeepTheCellInView()
{
    Sheeted s;
    QVERIFY(s.Show(39));
    s.View().setFocus();
    QCOMPARE(s.Sheet->CellSize(), 64);
    QTest::keyClick(&s.View(), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(s.Sheet->CellSize(), 96);
    QTest::keyClick(&s.View(), Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(s.Sheet->CellSize(), 128);
    QTest::keyClick(&s.View(), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(s.Sheet->CellSize(), 128); // the largest
    QCOMPARE(s.Sheet->CellSizeBox->currentText(), QString::fromUtf8("128 \u00D7 128"));
    QTRY_VERIFY(s.CurrentInView());
    QTest::keyClick(&s.View(), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(s.Sheet->CellSize(), 96);

    const auto wheel = [&](int delta) {
        const QPointF at = s.View().viewport()->rect().center();
        QWheelEvent event(at, s.View().viewport()->mapToGlobal(at), {}, { 0, delta }, Qt::NoButton,
            Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(s.View().viewport(), &event);
    };
    wheel(-120);
    QCOMPARE(s.Sheet->CellSize(), 64);
    wheel(-60); // half a notch: not yet
    QCOMPARE(s.Sheet->CellSize(), 64);
    wheel(-60);
    QCOMPARE(s.Sheet->CellSize(), 48);
    wheel(-240);
    QCOMPARE(s.Sheet->CellSize(), 32);
    QTRY_VERIFY(s.CurrentInView());
}

QTEST_MAIN(ContactSheetFinderTest)
#include "ContactSheetFinderTest.moc"
