// The magnifier over the viewer's shared state: it follows every change the main window makes
// to it (new files by the menu or a drop, a failed open, a scheme, the background, a scan),
// keeps the picture of an entry with a distant hot spot in view, and says when no game files
// are loaded.
#include "MagnifierFixture.h"

#include <ImageWording.h>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>
#include <model/ViewerState.h>
#include <widgets/ColorBox.h>
#include <widgets/SwatchComboBox.h>

using namespace magnifierfixture;

namespace {

QString Hex(QRgb rgb)
{
    return QString::number(rgb & 0xFFFFFF, 16).rightJustified(6, u'0');
}

// A game whose entry 0 has the same record as the other's (a 4 x 4 plain image at the
// hot spot, at address 0), in another colour: only the files tell the two apart.
spritewriter::SpriteFileWriter SquareSet(uint8_t index, int count = 6)
{
    spritewriter::SpriteFileWriter writer;
    writer.Add({ 0, 4, 4, 0, 0, gamedata::kFlagsPlain },
        spritewriter::EncodePlain(spritewriter::Picture(4, 4, index)));
    AddBlankEntries(writer, count - 1);
    return writer;
}

QString WriteGameFolder(const testsupport::TempDir& dir, const std::string& folder,
    const spritewriter::SpriteFileWriter& writer)
{
    dir.Write(folder + "/Data/csg1i.dat", writer.Index());
    dir.Write(folder + "/Data/csg1.dat", writer.Graphics());
    return QString::fromStdU16String((dir.Path() / folder).u16string());
}

// The colour the magnifier shows for an image pixel: only that pixel's square is grabbed, as
// the canvas of a distant hot spot is far larger than the screen.
QRgb PixelShown(const Magnified& m, ImagePixel pixel)
{
    const QImage square = m.Mag->Canvas->grab(m.Mag->Canvas->RectOf(pixel)).toImage();
    return square.pixel(square.width() / 2, square.height() / 2) & 0xFFFFFF;
}

QRgb FirstPixel(const Magnified& m)
{
    return PixelShown(m, { 0, 0 });
}

// Sends a drop of `folder` onto `target`, as a file manager does.
void Drop(QWidget* target, const QString& folder)
{
    QMimeData mime;
    mime.setUrls({ QUrl::fromLocalFile(folder) });
    const QPointF at(20, 20);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// Pixels of the overlays' colour in the band along the edges of the view, 30 pixels wide,
// where an arrow to a hot spot out of view is drawn (the picture's box may be there too).
int EdgePixels(const Magnified& m)
{
    const QRect visible = m.Mag->VisibleCanvasRect();
    const QImage grabbed = m.Mag->Canvas->grab(visible).toImage();
    const QRgb overlay = m.Mag->OverlayColour().rgb() & 0xFFFFFF;
    const QRect inner = QRect(QPoint(0, 0), grabbed.size()).adjusted(30, 30, -30, -30);
    int count = 0;
    for (int y = 0; y < grabbed.height(); ++y)
        for (int x = 0; x < grabbed.width(); ++x)
            count += !inner.contains(x, y) && (grabbed.pixel(x, y) & 0xFFFFFF) == overlay;
    return count;
}

// Entries whose hot spot lies far above and to the left of a 20 x 16 image, then one far
// below and to the right.
spritewriter::SpriteFileWriter DistantHotSpotSet()
{
    spritewriter::SpriteFileWriter writer;
    spritewriter::Picture picture(20, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x)
            picture.At(x, y) = static_cast<uint8_t>(100 + (x + y) % 40);
    for (const auto& [xoff, yoff] : { std::pair<int16_t, int16_t> { 110, 120 }, { 32767, 32767 },
             { -32768, -32768 }, { 0, 0 } })
        writer.Add(
            { 0, 20, 16, xoff, yoff, gamedata::kFlagsPlain }, spritewriter::EncodePlain(picture));
    AddBlankEntries(writer, 2);
    return writer;
}

} // namespace

class MagnifierSharedStateTest : public QObject {
    Q_OBJECT

private slots:
    void NewFilesReplaceTheOldFilesPicture();
    void AFailedOpenChangesNothing();
    void SchemesBackgroundAndScanAreSeen();
    void ThePictureOfADistantHotSpotIsInView_data();
    void ThePictureOfADistantHotSpotIsInView();
    void FitFitsThePictureNotTheReachToTheHotSpot();
    void RequestsGoThroughTheMainWindow();
    void NoFilesSaysSo();
};

void MagnifierSharedStateTest::NewFilesReplaceTheOldFilesPicture()
{
    Magnified m(SquareSet(20));
    m.Mag->SetZoom(4);
    QCOMPARE(FirstPixel(m), kColor20);
    const uint64_t serial = m.Form->State().FilesSerial();

    // By the menu, then by a drop, onto files whose entry 0 has the very same record.
    const QString tenFolder = WriteGameFolder(m.Dir, "Ten", SquareSet(10));
    const QString twentyFolder = WriteGameFolder(m.Dir, "Twenty", SquareSet(226));
    m.Form->SetFolderChooser([&](const QString&) { return tenFolder; });
    m.Form->OpenGameFolder1->trigger();
    QCOMPARE(m.Form->IndexOffset(), 0);
    QTRY_COMPARE(Hex(FirstPixel(m)), Hex(kColor10));
    QVERIFY(m.Form->State().FilesSerial() > serial);

    const int decodes = m.Mag->DecodeCount();
    Drop(m.Form->PaintBox1, twentyFolder);
    QTRY_COMPARE(Hex(FirstPixel(m)), Hex(kColor226));
    QCOMPARE(m.Mag->DecodeCount(), decodes + 1);
    QCOMPARE(m.Mag->Image().Entry(), m.Form->CurrentEntry());
}

void MagnifierSharedStateTest::AFailedOpenChangesNothing()
{
    Magnified m(SquareSet(20));
    m.Show(0);
    MessageBoxWatch boxes;
    const uint64_t serial = m.Form->State().FilesSerial();
    const int decodes = m.Mag->DecodeCount();
    const QString empty = QString::fromStdU16String((m.Dir.Path() / "Empty").u16string());
    QDir().mkpath(empty);
    m.Form->SetFolderChooser([&](const QString&) { return empty; });
    m.Form->OpenGameFolder1->trigger();
    QTRY_COMPARE(static_cast<int>(boxes.Boxes.size()), 1);
    Drop(m.Form->PaintBox1, empty);
    QTRY_COMPARE(static_cast<int>(boxes.Boxes.size()), 2);
    QTest::qWait(50);
    QCOMPARE(m.Form->State().FilesSerial(), serial);
    QCOMPARE(m.Mag->DecodeCount(), decodes);
    QCOMPARE(Hex(FirstPixel(m)), Hex(kColor20));
}

void MagnifierSharedStateTest::SchemesBackgroundAndScanAreSeen()
{
    Magnified m(MagnifierSet(60));
    m.Overlays(false);
    m.Show(1); // 249 and 208: one pixel of each remap range
    m.Mag->SetZoom(4);
    constexpr int M = MagnifierCanvas::kMargin;
    const int refreshes = m.Mag->RefreshCount();
    m.Form->ComboBoxColor11->setCurrentIndex(2); // 249 becomes 19
    QTRY_COMPARE(Hex(Rgb(m.GrabCanvas(), M + 1, M + 1)), Hex(0xB7C3C3));
    QCOMPARE(m.Form->State().Remap().Color1Scheme, 2);
    m.Form->ColorBox1->setCurrentIndex(m.Form->ColorBox1->findText("clWhite"));
    QTRY_COMPARE(Hex(Rgb(m.GrabCanvas(), 1, 1)), Hex(0xFFFFFF));
    QCOMPARE(m.Form->State().Background(), QColor(Qt::white));
    QVERIFY(m.Mag->RefreshCount() > refreshes);

    m.Form->SpeedButtonScanUp->click();
    QTRY_COMPARE(m.Mag->ImageIndexOffset(), 59 * 16);
}

void MagnifierSharedStateTest::ThePictureOfADistantHotSpotIsInView_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QString>("note");
    for (int zoom : { 1, 3, 8, 16 }) {
        QTest::addRow("Xoff 110, Yoff 120 at %dx", zoom)
            << 0 << zoom << "110 pixels to the left and 120 pixels up";
        QTest::addRow("Xoff 32767, Yoff 32767 at %dx", zoom)
            << 1 << zoom << "32767 pixels to the left and 32767 pixels up";
        QTest::addRow("Xoff -32768, Yoff -32768 at %dx", zoom)
            << 2 << zoom << "32768 pixels to the right and 32768 pixels down";
    }
}

void MagnifierSharedStateTest::ThePictureOfADistantHotSpotIsInView()
{
    QFETCH(int, entry);
    QFETCH(int, zoom);
    QFETCH(QString, note);
    Magnified m(DistantHotSpotSet());
    m.Show(3); // hot spot at the image's corner
    m.Mag->SetZoom(zoom);
    m.Show(entry);

    // The 20 x 16 picture fits the window at every factor here: it is wholly in view.
    const render::ImageRect picture = m.Mag->Image().Picture();
    QCOMPARE(picture, (render::ImageRect { 0, 0, 20, 16 }));
    const QRect area = m.Mag->Canvas->RectOf({ 0, 0 }).united(m.Mag->Canvas->RectOf({ 19, 15 }));
    const QRect visible = m.Mag->VisibleCanvasRect();
    QVERIFY2(visible.contains(area),
        qPrintable(QString("picture at %1,%2 %3x%4, view at %5,%6 %7x%8")
                       .arg(area.x())
                       .arg(area.y())
                       .arg(area.width())
                       .arg(area.height())
                       .arg(visible.x())
                       .arg(visible.y())
                       .arg(visible.width())
                       .arg(visible.height())));
    // Its pixels are there, as the renderer paints them.
    const RendererOutput rendered(*m.Form);
    for (const ImagePixel pixel : { ImagePixel { 0, 0 }, { 7, 5 }, { 19, 15 } })
        QCOMPARE(Hex(PixelShown(m, pixel)), Hex(rendered.At(pixel.X, pixel.Y)));
    // A hot spot out of view (at 1x the reach of 110, 120 fits the window) is pointed at, and
    // the note says where it lies.
    const bool hotSpotInView = m.Mag->Image().HotSpotShown()
        && m.Mag->VisibleCanvasRect().contains(
            m.Mag->Canvas->RectOf({ m.Mag->Image().HotSpotX(), m.Mag->Image().HotSpotY() }));
    QCOMPARE(hotSpotInView, entry == 0 && zoom == 1);
    if (!hotSpotInView) {
        QVERIFY(m.Mag->NoteLabel->isVisible());
        QVERIFY2(m.Mag->NoteLabel->text().contains(note), qPrintable(m.Mag->NoteLabel->text()));
        QVERIFY(m.Mag->NoteLabel->text().contains("the arrow at the edge points to it"));
    } else {
        QVERIFY(m.Mag->NoteLabel->isHidden());
    }

    // The arrow is drawn just inside the view's edge, in the overlays' colour; with the hot
    // spot's overlay off, neither the arrow nor its mention.
    if (!hotSpotInView) {
        const int withArrow = EdgePixels(m);
        m.Mag->HotSpotCheck->setChecked(false);
        const int without = EdgePixels(m);
        QVERIFY2(
            withArrow - without > 20, qPrintable(QString("%1, %2").arg(withArrow).arg(without)));
        QVERIFY(!m.Mag->NoteLabel->text().contains("arrow"));
        QVERIFY(m.Mag->NoteLabel->text().contains(note));
        m.Mag->HotSpotCheck->setChecked(true);
    }

    // Scrolled to the hot spot (within reach), the note about it goes.
    if (entry == 0) {
        m.Mag->ScrollArea->horizontalScrollBar()->setValue(0);
        m.Mag->ScrollArea->verticalScrollBar()->setValue(0);
        QVERIFY(m.Mag->VisibleCanvasRect().contains(m.Mag->Canvas->RectOf({ -110, -120 })));
        QVERIFY(!m.Mag->NoteLabel->text().contains("hot spot"));
    }
    // Back on an entry whose hot spot is at its corner: no note (its room is kept while the
    // view scrolls, at 16x).
    m.Show(3);
    QVERIFY(m.Mag->NoteLabel->text().isEmpty());
    QCOMPARE(m.Mag->NoteLabel->isVisible(),
        m.Mag->Canvas->width() > m.Mag->ScrollArea->viewport()->width()
            || m.Mag->Canvas->height() > m.Mag->ScrollArea->viewport()->height());
}

void MagnifierSharedStateTest::FitFitsThePictureNotTheReachToTheHotSpot()
{
    Magnified m(DistantHotSpotSet());
    // Opened on entry 0 (Xoff 110, Yoff 120): fitted to the picture, the picture in view.
    QVERIFY2(m.Mag->Zoom() >= 12, qPrintable(QString::number(m.Mag->Zoom())));
    QVERIFY(m.Mag->VisibleCanvasRect().contains(
        m.Mag->Canvas->RectOf({ 0, 0 }).united(m.Mag->Canvas->RectOf({ 19, 15 }))));
    m.Show(0);
    m.Mag->SetZoom(1);
    m.Mag->Fit();
    // 20 x 16 pixels fit the window at a large factor, which the 130 x 136 pixels of the
    // reach to the hot spot would not (2x at most).
    QVERIFY2(m.Mag->Zoom() >= 12, qPrintable(QString::number(m.Mag->Zoom())));
    QCOMPARE(m.Mag->Zoom(), m.Mag->FitZoom());
    const QRect area = m.Mag->Canvas->RectOf({ 0, 0 }).united(m.Mag->Canvas->RectOf({ 19, 15 }));
    QVERIFY(m.Mag->VisibleCanvasRect().contains(area));
    QVERIFY(m.Mag->Canvas->width() > m.Mag->ScrollArea->viewport()->width());
}

// Another window's request for an entry goes through the main window's index field, as
// typing does: the field, the fields and the view follow, and the magnifier with them.
void MagnifierSharedStateTest::RequestsGoThroughTheMainWindow()
{
    testsupport::TempDir dir;
    TMainForm form(InstallGame(dir, MagnifierSet(20)));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    PaintWatch watch(form);
    const ViewerState& state = form.State();
    state.AskForEntry(5);
    QCOMPARE(form.IndexOffset(), 5 * 16);
    QCOMPARE(form.MaskEdit1->text(), QString("00005"));
    QCOMPARE(form.LabeledEditXoff->text(), QString("-60"));
    QCOMPARE(watch.Shown(), std::vector<int>({ 5 }));
    state.AskForEntry(1000); // past the end: the last entry, as typed
    QCOMPARE(form.MaskEdit1->text(), QString("00019"));
    state.AskForEntry(-3);
    QCOMPARE(form.IndexOffset(), 0);

    form.Magnifier1->trigger();
    QVERIFY(form.Magnifier() != nullptr && form.Magnifier()->isVisible());
    state.AskForEntry(4);
    QTRY_COMPARE(form.Magnifier()->ImageIndexOffset(), 4 * 16);
}

void MagnifierSharedStateTest::NoFilesSaysSo()
{
    // The folder outlives the window, which holds its files open to the end (Windows deletes
    // no open file).
    testsupport::TempDir dir;
    MessageBoxWatch boxes;
    auto host = std::make_unique<testsupport::FakeGameHost>();
    host->KeyExists = false;
    TMainForm form(std::move(host));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!form.FilesLoaded());
    form.Magnifier1->trigger();
    TMagnifier* mag = form.Magnifier();
    QVERIFY(mag != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(mag));
    QVERIFY(mag->MessageLabel->isVisible());
    QVERIFY(mag->ScrollArea->isHidden());
    QVERIFY2(mag->MessageLabel->text().startsWith("No game files are loaded"),
        qPrintable(mag->MessageLabel->text()));
    QVERIFY(!mag->MessageLabel->text().contains("Flags"));

    // Opening a folder then shows its entry 0.
    const QString folder = WriteGameFolder(dir, "Game", SquareSet(20));
    form.SetFolderChooser([&](const QString&) { return folder; });
    form.OpenGameFolder1->trigger();
    QTRY_VERIFY(mag->ScrollArea->isVisible());
    QVERIFY(mag->MessageLabel->isHidden());
    QCOMPARE(mag->Image().Entry().Width, 4);
}

QTEST_MAIN(MagnifierSharedStateTest)
#include "MagnifierSharedStateTest.moc"
