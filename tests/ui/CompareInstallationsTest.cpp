// Comparing the open installation with a second one: File > Compare With Folder and Close
// Comparison, a drop with Ctrl or on the sheet, a folder that holds no game; the sheet's
// marks, summary and filter words after the pass, its counts when stopped and resumed over
// several chunks; the cells of the entries only a longer second installation holds; the
// magnifier's readout and outline.
#include "CompareFixture.h"
#include "ContactSheetFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>
#include <magnifier/Magnifier.h>
#include <sheet/ComparisonMark.h>

using namespace sheetfixture;
using comparefixture::OtherRelease;
using Comparison = render::EntryMark::Comparison;

namespace {

constexpr int kHere = 40;
constexpr int kThere = 36;

// The sheet's set in another release: entry 0's 10 made 20, entry 1 moved a pixel right,
// everything laid out 64 bytes further on, and the last four entries left out.
spritewriter::SpriteFileWriter OtherSheetSet()
{
    return OtherRelease(
        SheetSet(kHere),
        [](int entry, gamedata::TIndexEntry& record, std::vector<uint8_t>& graphics) {
            if (entry == 0)
                graphics[record.StartAddress + 2] = 20;
            if (entry == 1)
                record.Xoff = static_cast<int16_t>(record.Xoff + 1);
        },
        kThere);
}

Comparison Expected(int entry)
{
    switch (entry) {
    case 0:
        return Comparison::PixelsDiffer;
    case 1:
        return Comparison::OffsetsDiffer;
    case 8: // starts past the end of the graphics file
    case 9: // its data runs past the end
        return Comparison::Undecodable;
    default:
        return entry >= kThere ? Comparison::OnlyHere : Comparison::Same;
    }
}

// The second installation's folder, made before the windows and removed after them: a
// comparison still open at the end of a case holds its files open, and on Windows their
// folder cannot be removed until the window has closed them.
struct OtherInstallation {
    explicit OtherInstallation(const spritewriter::SpriteFileWriter& there)
        : Other(comparefixture::WriteGameFolder(OtherDir, "Other", there))
    {
    }
    testsupport::TempDir OtherDir;
    QString Other;
};

struct Compared : OtherInstallation, Sheeted {
    QString Chosen;
    QString ChooserStart;

    explicit Compared(const spritewriter::SpriteFileWriter& here = SheetSet(kHere),
        const spritewriter::SpriteFileWriter& there = OtherSheetSet())
        : OtherInstallation(there)
        , Sheeted(here)
    {
        Form->SetFolderChooser([this](const QString& start) {
            ChooserStart = start;
            return Chosen;
        });
    }
    void CompareWith(const QString& folder)
    {
        Chosen = folder;
        Form->CompareWithFolder1->trigger();
        QApplication::processEvents();
    }
    bool PassDone()
    {
        for (int i = 0; i < 2000 && !Sheet->Pass().Complete(); ++i)
            QTest::qWait(5);
        return Sheet->Pass().Complete();
    }
};

// The sheet's set in a release with two entries more: a plain image and a run-length one
// after the last, each drawn apart from every entry before them.
spritewriter::SpriteFileWriter LongerSheetSet()
{
    spritewriter::SpriteFileWriter set = OtherRelease(SheetSet(kHere), nullptr);
    spritewriter::Picture plain(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            plain.At(x, y) = static_cast<uint8_t>(130 + 3 * x + 7 * y);
    set.Add({ 0, 5, 4, -2, -2, gamedata::kFlagsPlain }, spritewriter::EncodePlain(plain));
    spritewriter::Picture runs(4, 3);
    for (int x = 0; x < 4; ++x)
        runs.At(x, 1) = static_cast<uint8_t>(170 + x);
    runs.At(3, 2) = 90;
    set.Add({ 0, 4, 3, 0, 0, gamedata::kFlagsRunLength }, *spritewriter::EncodeRunLength(runs));
    return set;
}
constexpr int kLonger = kHere + 2;

bool DropFolder(QWidget* target, const QString& folder, Qt::KeyboardModifiers modifiers)
{
    QMimeData mime;
    mime.setUrls({ QUrl::fromLocalFile(folder) });
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(QPoint(20, 20), offered, &mime, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(20, 20), offered, &mime, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &drop);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return drop.isAccepted();
}

} // namespace

class CompareInstallationsTest : public QObject {
    Q_OBJECT

private slots:
    void OpenedBesideTheOpenFilesAndForgotten();
    void AFolderWithoutTheGameChangesNothing();
    void DroppedWithCtrlOrOnTheSheet();
    void TheSheetMarksEachEntryAndCountsThem();
    void TheFilterAsksHowEntriesCompared();
    void EntriesOnlyThereHaveCellsOfTheirOwn();
    void TheCountsAreExactWhenStoppedAndAtTheEnd();
    void TheMagnifierNamesBothBytesAndOutlinesThem();
};

void CompareInstallationsTest::OpenedBesideTheOpenFilesAndForgotten()
{
    Compared c;
    const ViewerState& state = c.Form->State();
    QVERIFY(!c.Form->CloseComparison1->isEnabled());
    const std::string index = c.Form->IndexPath();
    const QImage view = GrabView(*c.Form);
    QSignalSpy before(&state, &ViewerState::ComparisonAboutToChange);
    QSignalSpy after(&state, &ViewerState::ComparisonChanged);
    c.CompareWith(c.Other);
    // The dialog starts where the open files are.
    QCOMPARE(QDir(c.ChooserStart).absolutePath(),
        QDir(QString::fromStdU16String(c.Dir.Path().u16string()) + "/Data").absolutePath());
    QVERIFY(state.Comparing());
    QCOMPARE(before.size(), 1);
    QCOMPARE(after.size(), 1);
    QCOMPARE(state.ComparedEntryCount(), kThere);
    QVERIFY(c.Form->CloseComparison1->isEnabled());
    QVERIFY(c.Form->ComparedFolder1->isVisible());
    QVERIFY(c.Form->ComparedFolder1->text().startsWith("Compared with: "));
    QVERIFY(c.Form->ComparedFolder1->text().endsWith("csg1i.dat"));
    // The windows keep showing the open files.
    QCOMPARE(c.Form->IndexPath(), index);
    QCOMPARE(state.EntryCount(), kHere);
    QCOMPARE(GrabView(*c.Form), view);
    QCOMPARE(state.DecodeCompared(1)->Entry().Xoff, state.Record(1).Xoff + 1);
    const uint64_t serial = state.ComparedSerial();
    QVERIFY(serial != state.FilesSerial());
    QVERIFY(state.Decodes().Find(serial, 1) != nullptr);

    c.Form->CloseComparison1->trigger();
    QVERIFY(!state.Comparing());
    QCOMPARE(before.size(), 2);
    QCOMPARE(after.size(), 2);
    QVERIFY(!c.Form->CloseComparison1->isEnabled());
    QVERIFY(!c.Form->ComparedFolder1->isVisible());
    QCOMPARE(state.ComparedEntryCount(), 0);
    // Nothing of it is kept.
    QVERIFY(state.Decodes().Find(serial, 1) == nullptr);
    QCOMPARE(state.ComparedFiles().IndexStream.Size(), 0u);
}

void CompareInstallationsTest::AFolderWithoutTheGameChangesNothing()
{
    Compared c;
    c.CompareWith(c.Other);
    const uint64_t serial = c.Form->State().ComparedSerial();
    MessageBoxWatch boxes;
    c.OtherDir.Write("Empty/readme.txt", std::string("nothing here"));
    c.CompareWith(QString::fromStdU16String((c.OtherDir.Path() / "Empty").u16string()));
    for (int i = 0; i < 100 && boxes.Boxes.empty(); ++i)
        QTest::qWait(5);
    QCOMPARE(boxes.Boxes.size(), size_t { 1 });
    QCOMPARE(boxes.Boxes[0].Title, QString("Information"));
    QCOMPARE(boxes.Boxes[0].Text,
        QString("Could not find graphics index file (csg1i.dat) - cannot load graphics files."));
    QCOMPARE(boxes.Boxes[0].Icon, QMessageBox::Information);
    // The comparison there was stays.
    QVERIFY(c.Form->State().Comparing());
    QCOMPARE(c.Form->State().ComparedSerial(), serial);
}

void CompareInstallationsTest::DroppedWithCtrlOrOnTheSheet()
{
    Compared c;
    const std::string index = c.Form->IndexPath();
    QVERIFY(DropFolder(c.Form.get(), c.Other, Qt::ControlModifier));
    QVERIFY(c.Form->State().Comparing());
    QCOMPARE(c.Form->IndexPath(), index);
    c.Form->CloseComparison1->trigger();

    QVERIFY(DropFolder(c.Sheet, c.Other, Qt::NoModifier));
    QVERIFY(c.Form->State().Comparing());
    QCOMPARE(c.Form->IndexPath(), index);
}

void CompareInstallationsTest::TheSheetMarksEachEntryAndCountsThem()
{
    Compared c;
    c.Sheet->SetCellSize(32);
    c.CompareWith(c.Other);
    QVERIFY(c.PassDone());
    for (int entry = 0; entry < kHere; ++entry)
        QCOMPARE(c.Sheet->Model()->ComparisonOf(entry), Expected(entry));
    QVERIFY(c.Sheet->SummaryLabel->text().contains(
        "Compared: 40 entries here, 36 there: 32 the same, 2 differ (1 in offsets only), 4 only "
        "here, 2 could not be decoded."));
    const QModelIndex first = c.Sheet->Model()->index(0, 0);
    QVERIFY(first.data(Qt::ToolTipRole)
                .toString()
                .contains("Compared: different pixels in the other installation"));
    QCOMPARE(first.data(Qt::ToolTipRole), first.data(Qt::AccessibleDescriptionRole));

    // At the smallest cells, the frame of a differing cell is there on its square's edge; a
    // cell that is the same has none.
    const QImage grab = c.Grab();
    const QColor red = comparisonmark::LookOf(Comparison::PixelsDiffer).Colour;
    const QRect square0 = c.Sheet->Delegate()->PictureSquare(c.View().visualRect(first));
    QCOMPARE(QColor(grab.pixel(square0.left(), square0.center().y())), red);
    const QRect square3
        = c.Sheet->Delegate()->PictureSquare(c.View().visualRect(c.Sheet->Model()->index(3, 0)));
    QVERIFY(QColor(grab.pixel(square3.left(), square3.center().y())) != red);

    // Closed: the cells and the summary say nothing of it.
    c.Form->CloseComparison1->trigger();
    QApplication::processEvents();
    QCOMPARE(c.Sheet->Model()->ComparisonOf(0), Comparison::NotCompared);
    QVERIFY(!c.Sheet->SummaryLabel->text().contains("Compared"));
}

void CompareInstallationsTest::TheFilterAsksHowEntriesCompared()
{
    Compared c;
    c.CompareWith(c.Other);
    QVERIFY(c.PassDone());
    const struct {
        const char* Text;
        std::vector<int> Entries;
    } rows[] = {
        { "differs", { 0, 1 } },
        { "only here", { 36, 37, 38, 39 } },
        { "Only-Here", { 36, 37, 38, 39 } },
        { "only there", {} },
        { "differs plain", { 0, 1 } },
        { "same 2-6", { 2, 3, 4, 5, 6 } },
        { "!same 0-12", { 0, 1, 8, 9 } },
    };
    for (const auto& row : rows) {
        c.Sheet->FilterEdit->setText(QString::fromLatin1(row.Text));
        QApplication::processEvents();
        std::vector<int> shown;
        for (int r = 0; r < c.Sheet->Model()->rowCount(); ++r)
            shown.push_back(static_cast<int>(c.Sheet->Model()->EntryOf(r)));
        QVERIFY2(shown == row.Entries, row.Text);
        QVERIFY2(render::ParseEntryFilter(row.Text).Unknown.empty(), row.Text);
    }
}

void CompareInstallationsTest::EntriesOnlyThereHaveCellsOfTheirOwn()
{
    Compared c;
    const QString longer = comparefixture::WriteGameFolder(c.OtherDir, "Longer", LongerSheetSet());
    ContactSheetModel& model = *c.Sheet->Model();
    QVERIFY(c.Show(3));
    c.CompareWith(longer);
    QVERIFY(c.PassDone());

    // After this installation's last entry, a cell for each entry only there, marked so in
    // its frame and its words, named from the other index's record.
    QCOMPARE(model.rowCount(), kLonger);
    QCOMPARE(model.ComparisonOf(kHere - 1), Comparison::Same);
    for (const int entry : { kHere, kHere + 1 }) {
        QCOMPARE(model.ComparisonOf(entry), Comparison::OnlyThere);
        const QModelIndex cell = model.index(entry, 0);
        QVERIFY(cell.data(Qt::ToolTipRole)
                    .toString()
                    .contains("Compared: only in the other installation"));
        QCOMPARE(cell.data(Qt::ToolTipRole), cell.data(Qt::AccessibleDescriptionRole));
    }
    QCOMPARE(model.index(kHere, 0).data(Qt::AccessibleTextRole).toString(),
        QString("entry 00040, image 5 \u00D7 4"));
    QVERIFY(c.Sheet->SummaryLabel->text().contains(
        "Compared: 40 entries here, 42 there: 38 the same, 0 differ, 2 only there, 2 could not "
        "be decoded."));

    // Their pictures are the other files' whole images, inside the frame, which is drawn.
    const double scale = c.View().devicePixelRatioF();
    // The frame, and the contrasting line just inside it, at most this many device pixels.
    const int frame = static_cast<int>(std::ceil((comparisonmark::FrameWidth(scale) + 1) * scale));
    const QColor blue = comparisonmark::LookOf(Comparison::OnlyThere).Colour;
    c.View().scrollTo(model.index(kLonger - 1, 0));
    const QImage grab = c.Grab();
    for (const int entry : { kHere, kHere + 1 }) {
        const QString difference
            = CheckCell(c, grab, { entry, CellKind::Picture, false }, scale, true, frame);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        const QRect square
            = c.Sheet->Delegate()->PictureSquare(c.View().visualRect(model.index(entry, 0)));
        bool framed = false;
        for (int y = square.top(); y <= square.bottom() && !framed; ++y)
            framed = QColor(grab.pixel(static_cast<int>(std::lround(square.left() * scale)),
                         static_cast<int>(std::lround(y * scale))))
                == blue;
        QVERIFY2(framed, qPrintable(QString("entry %1 has no frame").arg(entry)));
    }

    // The filter asks of them as of the others, the index words of their own records.
    const struct {
        const char* Text;
        std::vector<int> Entries;
    } rows[] = {
        { "only there", { kHere, kHere + 1 } },
        { "only there rle", { kHere + 1 } },
        { "5x4", { kHere } },
        { "!same 36-50", { kHere, kHere + 1 } },
    };
    for (const auto& row : rows) {
        c.Sheet->FilterEdit->setText(QString::fromLatin1(row.Text));
        QApplication::processEvents();
        std::vector<int> shown;
        for (int r = 0; r < model.rowCount(); ++r)
            shown.push_back(static_cast<int>(model.EntryOf(r)));
        QVERIFY2(shown == row.Entries, row.Text);
    }

    // Chosen, such a cell is current in the sheet, which says why the main window stays
    // where it is; a double click opens no other window on it.
    c.Sheet->FilterEdit->clear();
    QApplication::processEvents();
    QSignalSpy activated(c.Sheet, &TContactSheet::EntryActivated);
    c.View().scrollTo(model.index(kHere, 0));
    QTest::mouseClick(c.View().viewport(), Qt::LeftButton, {}, c.CentreOf(kHere));
    QApplication::processEvents();
    QCOMPARE(c.MainEntry(), 3);
    QCOMPARE(c.CurrentRow(), kHere);
    const QString status = c.Sheet->CellStatusLabel->text();
    QVERIFY2(
        status.startsWith("Entry 00040 is only in the other installation: "), qPrintable(status));
    QCOMPARE(status.count(QStringLiteral("00040")), 1); // the number is said once
    QTest::mouseDClick(c.View().viewport(), Qt::LeftButton, {}, c.CentreOf(kHere));
    QApplication::processEvents();
    QCOMPARE(activated.size(), 0);
    QCOMPARE(c.MainEntry(), 3);
    // A key back to this installation's last entry shows it in the main window.
    QTest::keyClick(c.View().viewport(), Qt::Key_Left);
    QVERIFY(c.Settle());
    QCOMPARE(c.MainEntry(), kHere - 1);
    QVERIFY(!c.Sheet->CellStatusLabel->text().contains("other installation"));

    // Closed, the comparison takes their cells with it, in a reset of the model begun while
    // they were still there.
    QTest::mouseClick(c.View().viewport(), Qt::LeftButton, {}, c.CentreOf(kHere + 1));
    std::vector<int> rowsAtReset;
    const QMetaObject::Connection begun = connect(&model, &QAbstractItemModel::modelAboutToBeReset,
        &model, [&] { rowsAtReset.push_back(model.rowCount()); });
    const QMetaObject::Connection ended = connect(&model, &QAbstractItemModel::modelReset, &model,
        [&] { rowsAtReset.push_back(model.rowCount()); });
    c.Form->CloseComparison1->trigger();
    QApplication::processEvents();
    disconnect(begun);
    disconnect(ended);
    QCOMPARE(rowsAtReset, (std::vector<int> { kLonger, kHere }));
    QCOMPARE(model.rowCount(), kHere);
    QVERIFY(c.Settle());
    QVERIFY(!c.Sheet->CellStatusLabel->text().contains("other installation"));
    c.Sheet->FilterEdit->setText("only there");
    QApplication::processEvents();
    QCOMPARE(model.rowCount(), 0);
}

void CompareInstallationsTest::TheCountsAreExactWhenStoppedAndAtTheEnd()
{
    // Enough entries for three chunks of the pass; one entry differs in the first chunk and
    // one in the last, and the other release is one entry shorter.
    spritewriter::SpriteFileWriter here;
    for (int i = 0; i < 3000; ++i)
        here.Add({ 0, 4, 4, 0, 0, gamedata::kFlagsPlain },
            spritewriter::EncodePlain(
                spritewriter::Picture(4, 4, static_cast<uint8_t>(1 + i % 9))));
    const spritewriter::SpriteFileWriter there = OtherRelease(
        here,
        [](int entry, gamedata::TIndexEntry& record, std::vector<uint8_t>& graphics) {
            if (entry == 5 || entry == 2500)
                graphics[record.StartAddress] = 200;
        },
        2999);
    Compared c(here, there);
    // Stopped as the first chunk's marks arrive: the summary counts them as Stop returns.
    QString atStop;
    QObject::connect(
        &c.Sheet->Pass(), &BackgroundPass::Progressed, c.Sheet,
        [&c, &atStop](int64_t, int64_t) {
            c.Sheet->Pass().Stop();
            atStop = c.Sheet->SummaryLabel->text();
        },
        Qt::SingleShotConnection);
    c.CompareWith(c.Other);
    for (int i = 0; i < 2000 && c.Sheet->Pass().Running(); ++i)
        QTest::qWait(5);
    QVERIFY(!c.Sheet->Pass().Running());
    QCOMPARE(c.Sheet->Pass().Done(), BackgroundPass::kChunkEntries);
    QVERIFY2(atStop.contains("Compared: 3,000 entries here, 2,999 there: 1,023 the same, 1 "
                             "differs, 1,976 not compared yet."),
        qPrintable(atStop));

    // Resumed to the end, over the other chunks.
    c.Sheet->StartComparisonPass();
    QVERIFY(c.PassDone());
    QVERIFY2(c.Sheet->SummaryLabel->text().contains(
                 "Compared: 3,000 entries here, 2,999 there: 2,997 the same, 2 differ, 1 only "
                 "here."),
        qPrintable(c.Sheet->SummaryLabel->text()));

    // Closed, the comparison lets go of the other installation's files, and its counts go
    // with it. (On Windows its folder cannot be removed, at the end of the case, while they
    // are open.)
    c.Form->CloseComparison1->trigger();
    QApplication::processEvents();
    QVERIFY2(!c.Sheet->SummaryLabel->text().contains("Compared:"),
        qPrintable(c.Sheet->SummaryLabel->text()));
}

void CompareInstallationsTest::TheMagnifierNamesBothBytesAndOutlinesThem()
{
    Compared c;
    c.CompareWith(c.Other);
    c.Form->Magnifier1->trigger();
    TMagnifier* mag = c.Form->Magnifier();
    QVERIFY(mag && QTest::qWaitForWindowExposed(mag));
    c.Show(0);
    mag->RefreshNow();
    QVERIFY(mag->DifferencesCheck->isEnabled());
    mag->SetZoom(8);
    mag->HotSpotCheck->setChecked(false);
    mag->BoxCheck->setChecked(false);
    mag->GridCheck->setChecked(false);
    // From the hot spot (1, 1) to (2, 0), the pixel changed.
    QTest::keyClick(mag->Canvas, Qt::Key_Right);
    QTest::keyClick(mag->Canvas, Qt::Key_Right);
    QTest::keyClick(mag->Canvas, Qt::Key_Up);
    QCOMPARE(mag->CursorPixel(), std::optional<ImagePixel>({ 2, 0 }));
    QString line = mag->ReadoutLabel->text();
    QVERIFY2(line.startsWith("This installation: "), qPrintable(line));
    QVERIFY2(line.endsWith("; differs: here 10, there 20"), qPrintable(line));

    // The outline lies just outside the changed pixel, its neighbours left of it and below
    // it unchanged; the cursor's own outline is drawn over it, so it is moved off first.
    QTest::keyClick(mag->Canvas, Qt::Key_Left);
    QTest::keyClick(mag->Canvas, Qt::Key_Left);
    QTest::keyClick(mag->Canvas, Qt::Key_Down);
    const QImage canvas = mag->Canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect pixel = mag->Canvas->RectOf({ 2, 0 });
    QCOMPARE(QColor(canvas.pixel(pixel.left() - 1, pixel.center().y())),
        MagnifierCanvas::DifferenceColour());
    QCOMPARE(QColor(canvas.pixel(pixel.center().x(), pixel.bottom() + 1)),
        MagnifierCanvas::DifferenceColour());
    QVERIFY(QColor(canvas.pixel(pixel.center())) != MagnifierCanvas::DifferenceColour());
    mag->DifferencesCheck->setChecked(false);
    const QImage plain = mag->Canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(QColor(plain.pixel(pixel.left() - 1, pixel.center().y()))
        != MagnifierCanvas::DifferenceColour());

    QTest::keyClick(mag->Canvas, Qt::Key_Right);
    QTest::keyClick(mag->Canvas, Qt::Key_Right);
    QTest::keyClick(mag->Canvas, Qt::Key_Up);
    QTest::keyClick(mag->Canvas, Qt::Key_B);
    line = mag->ReadoutLabel->text();
    QVERIFY2(line.startsWith("Other installation: "), qPrintable(line));
    QVERIFY2(line.endsWith("; differs: here 10, there 20"), qPrintable(line));
    // A pixel the two show alike gives one byte.
    QTest::keyClick(mag->Canvas, Qt::Key_Left);
    QTest::keyClick(mag->Canvas, Qt::Key_Left);
    QVERIFY(!mag->ReadoutLabel->text().contains("differs"));

    c.Form->CloseComparison1->trigger();
    mag->RefreshNow();
    QVERIFY(!mag->ShowsOtherInstallation());
    QVERIFY(!mag->DifferencesCheck->isEnabled());
    QVERIFY(!mag->ReadoutLabel->text().contains("installation"));
}

QTEST_MAIN(CompareInstallationsTest)
#include "CompareInstallationsTest.moc"
