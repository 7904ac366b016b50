// The contact sheet: opening and closing it, its cells against the whole-image decode, the
// entry chosen by a click, a double click, Enter and the keys through the main window's index
// field, following the main window (typing, steps, scans, schemes, background, a new
// folder), its summary line, its accessible names, and hostile entries.
#include "ContactSheetFixture.h"

#include <IndexSummary.h>
#include <QAccessible>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <sheet/CellLabel.h>
#include <widgets/ColorBox.h>
#include <widgets/IndexField.h>
#include <widgets/SwatchComboBox.h>

using namespace sheetfixture;

class ContactSheetTest : public QObject {
    Q_OBJECT

private slots:
    void OpensBesideTheMainWindowAndClosesWithIt();
    void EveryCellMatchesTheWholeImage() { CheckEveryCell(1.0); }
    void MarksAndTooltipsSayWhy();
    void PaletteWordNeverWiderThanItsRoom();
    void ClickMakesTheEntryCurrentThroughTheIndexField();
    void DoubleClickAndEnterAlsoOpenTheMagnifier();
    void KeysMoveTheHighlightAndNotTheMainWindowsFocus();
    void FollowsTypingAndSteps();
    void CurrentCellStaysInViewOnAResize();
    void FollowsAScanAtMostOncePerFrame();
    void FollowsSchemesAndBackground();
    void StartsOverOnANewFolder();
    void EmptyWithoutFiles();
    void SummarySaysTheFilesMayNotBelongTogether();
    void CellsAreAListForScreenReaders();
    void HostileEntriesStillScroll();
    void AScreenfulOfHugeEntriesCompletes();
    void DecodesOnlyWhatIsOnTheScreen();
};

void ContactSheetTest::OpensBesideTheMainWindowAndClosesWithIt()
{
    testsupport::TempDir dir;
    TMainForm form(InstallGame(dir, SheetSet()));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // At the screen's left edge, with room to its right (the offscreen screen is 800 wide).
    const QRect available = form.screen()->availableGeometry();
    form.move(available.topLeft());
    QCOMPARE(form.ContactSheet1->shortcut(), QKeySequence(Qt::Key_F3));
    QCOMPARE(form.ContactSheet1->text(), QString("&Contact Sheet"));
    form.ContactSheet1->trigger();
    TContactSheet* sheet = form.ContactSheet();
    QVERIFY(sheet != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(sheet));
    QCOMPARE(sheet->windowTitle(), QString("Contact Sheet"));
    QVERIFY(sheet->windowFlags() & Qt::Tool);
    QCOMPARE(sheet->parentWidget(), &form);
    QVERIFY(form.ContactSheet1->isChecked());
    // Beside the main window, not over it, and on the screen.
    const QRect main = form.frameGeometry();
    const QRect placed = sheet->frameGeometry();
    if (available.right() - main.right() > sheet->minimumSizeHint().width() + 16) {
        QVERIFY2(placed.left() > main.right() && placed.top() == main.top(),
            qPrintable(QString("sheet at %1,%2").arg(placed.left()).arg(placed.top())));
    } else {
        // As for the magnifier: only where the platform has no fonts (Windows' offscreen
        // platform) may the sheet need more room than the side leaves.
        QVERIFY(QFontDatabase::families().isEmpty());
    }
    QVERIFY(available.contains(placed));
    QCOMPARE(sheet->CellSizeBox->count(), 5);
    QCOMPARE(sheet->CellSize(), 64);

    // Escape closes it and unchecks the menu item; F3 brings it back where it was.
    const QPoint at = sheet->pos();
    QTest::keyClick(sheet->View, Qt::Key_Escape);
    QVERIFY(!sheet->isVisible());
    QVERIFY(!form.ContactSheet1->isChecked());
    form.ContactSheet1->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(sheet));
    QCOMPARE(sheet->pos(), at);
    QCOMPARE(form.ContactSheet(), sheet);
    // The main window takes it along when it closes.
    form.close();
    QVERIFY(!sheet->isVisible());
}

void ContactSheetTest::MarksAndTooltipsSayWhy()
{
    Sheeted s;
    const ContactSheetModel& model = *s.Sheet->Model();
    QCOMPARE(model.rowCount(), 40);
    auto tip = [&](int entry) { return model.index(entry, 0).data(Qt::ToolTipRole).toString(); };
    QCOMPARE(tip(2), QString("Entry 00002: palette\n0001A2B0: 236 entries start at: 10"));
    QVERIFY(tip(8).contains("starts past the end of the graphics file"));
    QVERIFY(tip(9).contains("data runs past the end of the graphics file"));
    QVERIFY(tip(0).startsWith("Entry 00000: plain image 3 \u00D7 2"));
    QVERIFY(!tip(0).contains("past the end"));
    QCOMPARE(model.index(5, 0).data().toString(), QString("00005"));
}

void ContactSheetTest::PaletteWordNeverWiderThanItsRoom()
{
    // The sheet's own font and one whose letters are far too wide for a small cell (as the
    // stand-in face of a platform without fonts is), into rooms from roomy down to a few
    // pixels: the word is whole, short or absent, never wider than its room.
    Sheeted s;
    QFont large = s.View().font();
    large.setPixelSize(40);
    for (const QFont& font : { s.View().font(), large }) {
        for (const int width : { 200, 62, 46, 30, 14, 6, 1 }) {
            const CellLabel label
                = FitCellLabel(QStringLiteral("palette"), QStringLiteral("pal."), font, width);
            const QString where = QString("font of %1 px, room %2: \"%3\" at %4 px")
                                      .arg(QFontInfo(font).pixelSize())
                                      .arg(width)
                                      .arg(label.Text)
                                      .arg(QFontInfo(label.Font).pixelSize());
            QVERIFY2(
                QStringList({ "palette", "pal.", "" }).contains(label.Text), qPrintable(where));
            QVERIFY2(
                QFontMetrics(label.Font).horizontalAdvance(label.Text) <= width, qPrintable(where));
            // The whole word while it fits in the least size.
            QFont least = font;
            least.setPixelSize(CellLabel::kLeastPixelSize);
            if (QFontMetrics(least).horizontalAdvance(QStringLiteral("palette")) <= width)
                QVERIFY2(label.Text == "palette", qPrintable(where));
        }
    }
}

void ContactSheetTest::ClickMakesTheEntryCurrentThroughTheIndexField()
{
    Sheeted s;
    s.Form->Magnifier1->trigger();
    TMagnifier* mag = s.Form->Magnifier();
    QVERIFY(QTest::qWaitForWindowExposed(mag));
    s.Sheet->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.Sheet));
    PaintWatch watch(*s.Form);
    QTest::mouseClick(s.View().viewport(), Qt::LeftButton, {}, s.CentreOf(5));
    // The index field's own handler ran: the field shows the padded number, the view and the
    // information fields the entry, and the magnifier follows.
    QCOMPARE(s.Form->MaskEdit1->text(), QString("00005"));
    QCOMPARE(s.Form->IndexOffset(), 5 * 16);
    QCOMPARE(s.Form->RefreshedIndexOffset(), 5 * 16);
    QCOMPARE(s.Form->LabeledEditWidth->text(), QString("100"));
    QCOMPARE(watch.Shown(), std::vector<int> { 5 });
    QCOMPARE(s.CurrentRow(), 5);
    QTRY_COMPARE(mag->ImageIndexOffset(), 5 * 16);
    QVERIFY(!mag->isHidden());
    // Clicking the entry shown is typing the same number: nothing changes, nothing repaints.
    watch.Clear();
    QTest::mouseClick(s.View().viewport(), Qt::LeftButton, {}, s.CentreOf(5));
    QCOMPARE(watch.Paints(), 0);
    // A click beside the cells chooses nothing.
    const QWidget* viewport = s.View().viewport();
    for (int x = viewport->width() - 2; x > 0; x -= 4) {
        if (s.View().indexAt(QPoint(x, 10)).isValid())
            continue;
        QTest::mouseClick(s.View().viewport(), Qt::LeftButton, {}, QPoint(x, 10));
        break;
    }
    QCOMPARE(s.MainEntry(), 5);
    QCOMPARE(s.Sheet->parentWidget(), s.Form.get());
}

void ContactSheetTest::DoubleClickAndEnterAlsoOpenTheMagnifier()
{
    Sheeted s;
    QVERIFY(s.Form->Magnifier() == nullptr);
    QTest::mouseDClick(s.View().viewport(), Qt::LeftButton, {}, s.CentreOf(3));
    QCOMPARE(s.MainEntry(), 3);
    QCOMPARE(s.Form->MaskEdit1->text(), QString("00003"));
    QVERIFY(s.Form->Magnifier1->isChecked());
    QVERIFY(QTest::qWaitForWindowExposed(s.Form->Magnifier()));
    QTRY_COMPARE(s.Form->Magnifier()->ImageIndexOffset(), 3 * 16);

    s.Form->Magnifier()->close();
    QVERIFY(!s.Form->Magnifier1->isChecked());
    s.Sheet->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.Sheet));
    QTest::keyClick(&s.View(), Qt::Key_Right);
    QTest::keyClick(&s.View(), Qt::Key_Return);
    QCOMPARE(s.MainEntry(), 4);
    QVERIFY(s.Form->Magnifier1->isChecked());
    QTRY_COMPARE(s.Form->Magnifier()->ImageIndexOffset(), 4 * 16);
}

void ContactSheetTest::KeysMoveTheHighlightAndNotTheMainWindowsFocus()
{
    Sheeted s(SheetSet(400));
    s.Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.Form.get()));
    s.Form->SpeedButtonStepUp->setFocus();
    s.Sheet->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.Sheet));
    QWidget* mainFocus = s.Form->focusWidget();
    QCOMPARE(mainFocus, s.Form->SpeedButtonStepUp);
    QVERIFY(s.Settle());
    const int columns = s.View().Columns();
    const int page = columns * s.View().RowsPerPage();
    QVERIFY(columns > 1);

    const struct {
        Qt::Key key;
        int entry;
    } steps[] = {
        { Qt::Key_Right, 1 },
        { Qt::Key_Down, 1 + columns },
        { Qt::Key_Left, columns },
        { Qt::Key_Up, 0 },
        { Qt::Key_Up, 0 }, // the first row has none above
        { Qt::Key_Left, 0 },
        // Page Down moves by a screenful here, not a step of the main window's.
        { Qt::Key_PageDown, page },
        { Qt::Key_PageDown, 2 * page },
        { Qt::Key_PageUp, page },
        { Qt::Key_End, 399 },
        { Qt::Key_Right, 399 },
        { Qt::Key_PageDown, 399 },
        { Qt::Key_Up, 399 - columns },
        { Qt::Key_Home, 0 },
        { Qt::Key_PageUp, 0 },
    };
    for (const auto& step : steps) {
        QTest::keyClick(&s.View(), step.key);
        QCOMPARE(s.MainEntry(), step.entry);
        QCOMPARE(s.Form->MaskEdit1->text(), EntryText(step.entry));
        QCOMPARE(s.CurrentRow(), step.entry);
        QVERIFY(s.CurrentInView());
        QCOMPARE(QApplication::activeWindow(), s.Sheet);
        QCOMPARE(s.Form->focusWidget(), mainFocus);
    }
    // Down from a row above the short last one, with nothing below: to the last entry.
    const int last = 399;
    const int lastRowStart = last / columns * columns;
    if (lastRowStart + columns - 1 > last) {
        s.Show(lastRowStart - 1);
        QTest::keyClick(&s.View(), Qt::Key_Down);
        QCOMPARE(s.MainEntry(), last);
    }
    // Typing does not search the list; the main window's Ctrl+Right still steps.
    s.Show(10);
    QTest::keyClicks(&s.View(), "0020");
    QCOMPARE(s.MainEntry(), 10);
    QTest::keyClick(&s.View(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(s.MainEntry(), 11);
    QVERIFY(s.Settle());
    QCOMPARE(s.Form->focusWidget(), mainFocus);
}

void ContactSheetTest::FollowsTypingAndSteps()
{
    Sheeted s(SheetSet(2000));
    QVERIFY(s.Show(1234));
    QVERIFY(s.CurrentInView());
    s.Form->SpeedButtonStepUp->click();
    QVERIFY(s.Settle());
    QCOMPARE(s.CurrentRow(), 1235);
    QVERIFY(s.CurrentInView());
    s.Form->SpeedButtonStepDown->click();
    s.Form->SpeedButtonStepDown->click();
    QVERIFY(s.Settle());
    QCOMPARE(s.CurrentRow(), 1233);
    // Typing past the last entry shows the last: the sheet follows the clamped cursor.
    QVERIFY(s.Show(99999));
    QCOMPARE(s.CurrentRow(), 1999);
    QVERIFY(s.CurrentInView());
    // A new cell size keeps the current entry in view.
    for (const int side : { 128, 32 }) {
        s.Sheet->CellSizeBox->setCurrentIndex(s.Sheet->CellSizeBox->findData(side));
        emit s.Sheet->CellSizeBox->activated(s.Sheet->CellSizeBox->currentIndex());
        QCOMPARE(s.Sheet->CellSize(), side);
        QCOMPARE(s.View().gridSize(), s.Sheet->Delegate()->GridSize(s.View().fontMetrics()));
        QVERIFY(s.CurrentInView());
    }
}

void ContactSheetTest::CurrentCellStaysInViewOnAResize()
{
    Sheeted s(SheetSet(2000));
    // Wider (fewer rows: the cell moves up), narrower (more rows: it moves down), shorter
    // (the cell at the bottom of the old view is below the new one), and back. The shorter
    // one (height 0 here) leaves the view two and a half rows, whatever height the window's
    // other controls take in the platform's face (the summary wraps more in a wide one).
    const QSize sizes[] = { { 900, 560 }, { 300, 560 }, { 300, 0 }, { 612, 560 } };
    for (const int entry : { 1234, 40 }) {
        s.Sheet->resize(TContactSheet::kDefaultWidth, TContactSheet::kDefaultHeight);
        QVERIFY(s.Show(entry));
        QVERIFY(s.CurrentInView());
        for (QSize size : sizes) {
            if (size.height() == 0)
                size.setHeight(s.Sheet->height() - s.View().viewport()->height()
                    + s.View().gridSize().height() * 5 / 2);
            const QSize viewBefore = s.View().size();
            s.Sheet->resize(size);
            QTRY_VERIFY(s.View().size() != viewBefore);
            // The view lays its cells out again a moment after the resize.
            QTRY_COMPARE(s.View().Columns(),
                std::max(1, s.View().viewport()->width() / s.View().gridSize().width()));
            QTRY_VERIFY2(s.CurrentInView(),
                qPrintable(QString("entry %1 at %2 x %3: cell %4, %5 in a viewport of %6 x %7")
                               .arg(entry)
                               .arg(size.width())
                               .arg(size.height())
                               .arg(s.View().visualRect(s.View().currentIndex()).left())
                               .arg(s.View().visualRect(s.View().currentIndex()).top())
                               .arg(s.View().viewport()->width())
                               .arg(s.View().viewport()->height())));
            QCOMPARE(s.CurrentRow(), entry);
        }
    }
}

void ContactSheetTest::FollowsAScanAtMostOncePerFrame()
{
    constexpr int kEntries = 3000;
    Sheeted s(SheetSet(kEntries));
    PaintWatch watch(*s.Form);
    bool followed = false;
    int seenAt = -1;
    qint64 budgetDuringScan = 0;
    // Mid-scan, from the event processing between two steps: the sheet catches up, and its
    // paints leave the scan most of the time.
    watch.AtEntry(1500, [&] {
        const int paints = s.View().PaintCount();
        for (int i = 0; i < 100 && !(followed && s.View().PaintCount() > paints); ++i) {
            QTest::qWait(2);
            followed = s.CurrentRow() == s.MainEntry() && s.CurrentInView();
        }
        seenAt = s.MainEntry();
        budgetDuringScan = s.Sheet->Pictures().FrameBudgetNanoseconds();
    });
    const int followsBefore = s.Sheet->FollowCount();
    const int paintsBefore = s.View().PaintCount();
    const qint64 frame = 1'000'000'000 / 60;
    QElapsedTimer timer;
    timer.start();
    s.Form->SpeedButtonScanUp->click();
    const qint64 elapsed = timer.nsecsElapsed();
    QVERIFY(followed);
    QCOMPARE(seenAt, 1500);
    QCOMPARE(budgetDuringScan, ContactSheetPictures::kBusyFrameBudgetNanoseconds);
    // Every scanned entry was still painted in the main view, once.
    std::vector<int> all;
    for (int e = 1; e < kEntries; ++e)
        all.push_back(e);
    QCOMPARE(watch.Shown(), all);
    QCOMPARE(watch.Paints(), kEntries - 1);
    // A frame or more between two catch-ups (the screen here says 60 Hz or less).
    QVERIFY(s.Sheet->screen()->refreshRate() <= 60.5);
    const int follows = s.Sheet->FollowCount() - followsBefore;
    const int paints = s.View().PaintCount() - paintsBefore;
    QVERIFY2(follows <= elapsed / frame + 2 && paints <= elapsed / frame + 2,
        qPrintable(QString("%1 catch-ups and %2 paints in %3 ms")
                       .arg(follows)
                       .arg(paints)
                       .arg(elapsed / 1'000'000)));
    QVERIFY(s.Settle());
    QCOMPARE(s.CurrentRow(), kEntries - 1);
    // Once the scan is over, a paint has its whole budget again.
    QTest::qWait(2 * ContactSheetPictures::kBusyHoldNanoseconds / 1'000'000);
    s.View().viewport()->repaint();
    QCOMPARE(s.Sheet->Pictures().FrameBudgetNanoseconds(),
        ContactSheetPictures::kFrameBudgetNanoseconds);
}

void ContactSheetTest::FollowsSchemesAndBackground()
{
    Sheeted s;
    const SheetEntry remap = kSheetEntries[1];
    const SheetEntry runs = kSheetEntries[3];
    const SheetEntry empty = kSheetEntries[7];
    QVERIFY(CheckCell(s, s.Grab(), remap, 1).isEmpty());
    const QRect square
        = s.Sheet->Delegate()->PictureSquare(s.View().visualRect(s.Sheet->Model()->index(1, 0)));
    // 2 x 1 at factor 32 in a 64 cell: 249 on the left half.
    const QPoint left = square.topLeft() + QPoint(5, 20);
    QCOMPARE(Hex(Rgb(s.Grab(), left.x(), left.y())), Hex(kColor64));

    s.Form->ComboBoxColor11->setCurrentIndex(2);
    s.Form->ComboBoxColor22->setCurrentIndex(27);
    const QRgb scheme2 = render::ViewSurface::ToPixel(render::PaletteColor(
                             s.Form->GamePalette(), render::RemapColor(249, { 2, 27 })))
        & 0xFFFFFF;
    QCOMPARE(Hex(Rgb(s.Grab(), left.x(), left.y())), Hex(scheme2));
    for (const SheetEntry& e : { remap, runs, empty }) {
        s.View().scrollTo(s.Sheet->Model()->index(e.Entry, 0));
        const QString difference = CheckCell(s, s.Grab(), e, 1);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    s.Form->ColorBox1->setCurrentIndex(s.Form->ColorBox1->findText("clWhite"));
    QCOMPARE(s.Form->ViewBackground(), QColor(Qt::white));
    s.View().scrollTo(s.Sheet->Model()->index(7, 0));
    const QImage grab = s.Grab();
    const QRect emptySquare
        = s.Sheet->Delegate()->PictureSquare(s.View().visualRect(s.Sheet->Model()->index(7, 0)));
    QCOMPARE(Hex(Rgb(grab, emptySquare.center().x(), emptySquare.center().y())), Hex(0xFFFFFF));
    for (const SheetEntry& e : kSheetEntries) {
        s.View().scrollTo(s.Sheet->Model()->index(e.Entry, 0));
        const QString difference = CheckCell(s, s.Grab(), e, 1);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
}

void ContactSheetTest::StartsOverOnANewFolder()
{
    // The other game's folder outlives the window that opens its files (Windows removes no
    // file that is open).
    testsupport::TempDir dir;
    Sheeted s;
    QVERIFY(s.Show(9));
    // Another game, whose entry 0 is a 4 x 4 square of colour 20.
    spritewriter::SpriteFileWriter other;
    other.Add({ 0, 4, 4, 0, 0, gamedata::kFlagsPlain },
        spritewriter::EncodePlain(spritewriter::Picture(4, 4, 20)));
    AddBlankEntries(other, 6);
    dir.Write("Other/Data/csg1i.dat", other.Index());
    dir.Write("Other/Data/csg1.dat", other.Graphics());
    const QString folder = QString::fromStdU16String((dir.Path() / "Other").u16string());
    s.Form->SetFolderChooser([&](const QString&) { return folder; });
    MessageBoxWatch boxes;
    s.Form->OpenGameFolder1->trigger();
    QVERIFY2(boxes.Boxes.empty(), qPrintable(boxes.Boxes.empty() ? "" : boxes.Boxes[0].Text));
    QVERIFY(s.Settle());
    QCOMPARE(s.Sheet->Model()->rowCount(), 7);
    QCOMPARE(s.CurrentRow(), 0);
    QCOMPARE(s.Sheet->SummaryLabel->text(),
        QString("7 entries: 1 image (1 plain, 0 run-length), 0 palettes, 6 draw nothing."));
    const QRect square
        = s.Sheet->Delegate()->PictureSquare(s.View().visualRect(s.Sheet->Model()->index(0, 0)));
    QCOMPARE(Hex(Rgb(s.Grab(), square.center().x(), square.center().y())), Hex(kColor20));
    QVERIFY(CheckCell(s, s.Grab(), { 0, CellKind::Picture, false }, 1).isEmpty());
}

void ContactSheetTest::EmptyWithoutFiles()
{
    MessageBoxWatch boxes;
    auto host = std::make_unique<testsupport::FakeGameHost>();
    host->KeyExists = false;
    TMainForm form(std::move(host));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.ContactSheet1->trigger();
    TContactSheet* sheet = form.ContactSheet();
    QVERIFY(QTest::qWaitForWindowExposed(sheet));
    QCOMPARE(sheet->Model()->rowCount(), 0);
    QVERIFY(sheet->SummaryLabel->text().startsWith("No game files are loaded"));
    QCOMPARE(sheet->SummaryLabel->accessibleName(), sheet->SummaryLabel->text());
    // Its keys and clicks find nothing to choose.
    for (Qt::Key key : { Qt::Key_Right, Qt::Key_End, Qt::Key_PageDown, Qt::Key_Return })
        QTest::keyClick(sheet->View, key);
    QTest::mouseClick(sheet->View->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(form.IndexOffset(), 0);
    QVERIFY(!form.Magnifier1->isChecked());
}

void ContactSheetTest::SummarySaysTheFilesMayNotBelongTogether()
{
    Sheeted s;
    const QString text = s.Sheet->SummaryLabel->text();
    QVERIFY2(text.startsWith("40 entries: 8 images (5 plain, 3 run-length), 1 palette, 31 draw "
                             "nothing. 1 image starts past the end of the graphics file ("),
        qPrintable(text));
    QVERIFY(text.contains("may not belong together"));
    QVERIFY(text.contains("69,917 entries"));
    QCOMPARE(s.Sheet->SummaryLabel->accessibleName(), text);
}

void ContactSheetTest::CellsAreAListForScreenReaders()
{
    Sheeted s;
    QVERIFY(s.Show(3));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&s.View());
    QVERIFY(list != nullptr);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), QString("Entries"));
    QCOMPARE(list->childCount(), 40);
    const struct {
        int entry;
        const char* name;
    } cells[] = {
        { 0, "entry 00000, image 3 \u00D7 2" },
        { 2, "entry 00002, palette" },
        { 3, "entry 00003, image 3 \u00D7 2" },
        { 4, "entry 00004, image 300 \u00D7 280" },
        { 7, "entry 00007, draws nothing" },
    };
    for (const auto& c : cells) {
        QAccessibleInterface* cell = list->child(c.entry);
        QVERIFY(cell != nullptr);
        QCOMPARE(cell->role(), QAccessible::ListItem);
        QCOMPARE(cell->text(QAccessible::Name), QString::fromUtf8(c.name));
        QCOMPARE(cell->state().selected, c.entry == 3);
    }
    for (QWidget* w : s.Sheet->findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w))
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        QVERIFY(!w->objectName().isEmpty() || w->parentWidget() != s.Sheet);
    }
}

void ContactSheetTest::HostileEntriesStillScroll()
{
    // More than a screenful of hostile entries, in turn: 65535 x 65535 over 8 MiB, a chain of
    // runs that never ends (it stops at the most runs a row may have), 32767 rows, and
    // 65535 x 65535 past the end of the file. Each one's data is written once.
    spritewriter::SpriteFileWriter writer;
    std::vector<uint8_t> neverEnds { 2, 0 };
    for (int i = 0; i < 300; ++i) {
        neverEnds.insert(neverEnds.end(), { 0x7F, 0 });
        neverEnds.resize(neverEnds.size() + 127, 9);
    }
    std::vector<uint8_t> manyRows(2 * 32767 + 2);
    for (int r = 0; r < 32767; ++r) {
        manyRows[2 * r] = static_cast<uint8_t>((2 * 32767) & 0xFF);
        manyRows[2 * r + 1] = static_cast<uint8_t>((2 * 32767) >> 8);
    }
    manyRows[2 * 32767] = 0x80;
    const gamedata::TIndexEntry hostile[] = {
        { 0, 65535, 65535, -100, -100, gamedata::kFlagsPlain },
        { 0, 300, 1, 0, 0, gamedata::kFlagsRunLength },
        { 0, 40, 32767, 0, 0, gamedata::kFlagsRunLength },
        { 0x7FFFFF00, 65535, 65535, 0, 0, gamedata::kFlagsPlain },
    };
    const bool marked[] = { true, false, true, true };
    uint32_t at[3] = {};
    for (int entry = 0; entry < 64; ++entry) {
        const int kind = entry % 4;
        if (entry < 3) {
            at[kind] = static_cast<uint32_t>(writer.Graphics().size());
            writer.Add(hostile[kind],
                kind == 0       ? std::vector<uint8_t>(8u << 20, 9)
                    : kind == 1 ? neverEnds
                                : manyRows);
            continue;
        }
        gamedata::TIndexEntry record = hostile[kind];
        if (kind < 3)
            record.StartAddress = at[kind];
        writer.AddRecord(record);
    }
    Sheeted s(writer);
    const QRgb mark = ContactSheetDelegate::MarkColourOn(s.Form->ViewBackground()).rgb();
    for (const int side : { 128, 32 }) {
        s.Sheet->SetCellSize(side);
        QScrollBar* bar = s.View().verticalScrollBar();
        for (const int value : { bar->maximum(), 0, bar->maximum() / 2 }) {
            bar->setValue(value);
            const QImage grab = s.Grab();
            int seen = 0;
            for (int entry = 0; entry < s.Sheet->Model()->rowCount(); ++entry) {
                const QRect cell = s.View().visualRect(s.Sheet->Model()->index(entry, 0));
                if (!s.View().viewport()->rect().contains(cell))
                    continue;
                ++seen;
                const QRect square = s.Sheet->Delegate()->PictureSquare(cell);
                const QRgb corner = Rgb(grab, square.right() - 1, square.top() + 1);
                QVERIFY2((corner == (mark & 0xFFFFFF)) == marked[entry % 4],
                    qPrintable(QString("entry %1: corner %2").arg(entry).arg(Hex(corner))));
            }
            QVERIFY2(seen >= 4,
                qPrintable(QString("%1 cells in a view of %2 x %3")
                               .arg(seen)
                               .arg(s.View().viewport()->width())
                               .arg(s.View().viewport()->height())));
        }
    }
    QVERIFY(s.Form->State().Decodes().Bytes() <= render::DecodeCache::kAllowanceBytes);
}

void ContactSheetTest::AScreenfulOfHugeEntriesCompletes()
{
    // A screenful of 4096 x 65535 entries over 8 MiB, each a whole decode as large as one may
    // be (its canvas 4096 x 1024): on any screen, more decodes than the one allowance holds. Each
    // paint makes at least one cell, so the screen is complete within a paint a cell, its cells
    // never made again.
    spritewriter::SpriteFileWriter writer;
    const gamedata::TIndexEntry huge { 0, 4096, 65535, -100, -100, gamedata::kFlagsPlain };
    writer.Add(huge, std::vector<uint8_t>(8u << 20, 9));
    for (int entry = 1; entry < 200; ++entry)
        writer.AddRecord(huge);
    Sheeted s(writer);
    ContactSheetView& view = s.View();
    int cells = 0;
    for (int entry = 0; entry < s.Sheet->Model()->rowCount(); ++entry)
        cells += view.visualRect(s.Sheet->Model()->index(entry, 0))
                     .intersects(view.viewport()->rect())
            ? 1
            : 0;
    const size_t decodeBytes = s.Form->State().Decode(0)->MemoryBytes();
    QVERIFY2(static_cast<size_t>(cells) * decodeBytes > render::DecodeCache::kAllowanceBytes,
        qPrintable(QString("%1 cells of %2 bytes").arg(cells).arg(decodeBytes)));
    const int complete = view.CompletePaintCount();
    int paints = 0;
    while (view.CompletePaintCount() == complete && paints <= cells + 2) {
        view.viewport()->repaint();
        ++paints;
    }
    QVERIFY2(view.CompletePaintCount() > complete,
        qPrintable(QString("%1 cells still not complete after %2 paints").arg(cells).arg(paints)));
    QVERIFY(s.Form->State().Decodes().Bytes() <= render::DecodeCache::kAllowanceBytes);
    // Complete again at once, from the kept cells.
    const int decodes = s.Sheet->Pictures().DecodeCount();
    view.viewport()->repaint();
    QCOMPARE(view.CompletePaintCount(), complete + 2);
    QCOMPARE(s.Sheet->Pictures().DecodeCount(), decodes);
}

void ContactSheetTest::DecodesOnlyWhatIsOnTheScreen()
{
    Sheeted s(SheetSet(5000));
    s.Grab();
    const int decodes = s.Sheet->Pictures().DecodeCount();
    int onScreen = 0;
    for (int entry = 0; entry < 5000; ++entry)
        onScreen += s.View()
                        .visualRect(s.Sheet->Model()->index(entry, 0))
                        .intersects(s.View().viewport()->rect())
            ? 1
            : 0;
    QVERIFY(onScreen > 0);
    QVERIFY2(decodes <= onScreen,
        qPrintable(QString("%1 decodes, %2 cells").arg(decodes).arg(onScreen)));
    // Painting again decodes nothing more; closing drops the pictures.
    s.Grab();
    QCOMPARE(s.Sheet->Pictures().DecodeCount(), decodes);
    s.Sheet->close();
    QCOMPARE(s.Sheet->Pictures().CachedBytes(), 0);
}

QTEST_MAIN(ContactSheetTest)
#include "ContactSheetTest.moc"
