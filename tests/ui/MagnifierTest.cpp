#include "MagnifierFixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMenuBar>
#include <QPicture>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <widgets/ColorBox.h>
#include <widgets/IndexField.h>
#include <widgets/SwatchComboBox.h>

using namespace magnifierfixture;

namespace {

QString Hex(QRgb rgb)
{
    return QString::number(rgb & 0xFFFFFF, 16).rightJustified(6, u'0');
}

void MoveMouse(QWidget* widget, QPointF at)
{
    QMouseEvent move(
        QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void Hover(TMagnifier* mag, ImagePixel pixel)
{
    MoveMouse(mag->Canvas, mag->Canvas->CentreOf(pixel));
}

void CtrlWheel(QWidget* widget, QPointF at, int notches)
{
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
        Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

} // namespace

class MagnifierTest : public QObject {
    Q_OBJECT

private slots:
    void MenuItemOpensAToolWindowBesideTheMainWindow();
    void PlacedOnTheScreenWhenNoSideHasRoom();
    void ClosedWithTheMainWindowAndByItsOwnClose();
    void FirstOpeningFits();
    void MagnifiedPixelsAreTheRenderersOutputScaled_data();
    void MagnifiedPixelsAreTheRenderersOutputScaled();
    void OverlaysSitOnTheHotSpotTheBoxAndTheGrid();
    void OverlayColourStaysVisible();
    void Readout_data();
    void Readout();
    void KeyboardCursorGivesTheSameLine();
    void HoveringDoesNotDecode();
    void FollowsStepsTypingAndPageKeys();
    void FollowsSchemesAndBackgroundWithoutDecoding();
    void FollowsAScan();
    void CannotChangeTheEntryShown();
    void ZoomControls();
    void ZoomKeepsTheSpotUnderTheMouse();
    void EntriesThatDrawNothingSaySo();
    void HostileEntryIsCutAndSaysSo();
    void PaintTooLargeToAllocateIsANote();
    void EveryControlHasAnAccessibleName();
};

void MagnifierTest::MenuItemOpensAToolWindowBesideTheMainWindow()
{
    testsupport::TempDir dir;
    TMainForm form(InstallGame(dir, MagnifierSet()));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // At the screen's left edge, with room to its right (the offscreen screen is 800 wide).
    const QRect available = form.screen()->availableGeometry();
    form.move(available.topLeft());

    QAction* item = form.Magnifier1;
    QCOMPARE(item->text(), QString("&Magnifier"));
    QVERIFY(item->isCheckable());
    QVERIFY(!item->isChecked());
    QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_F2));
    QVERIFY(form.menuBar()->findChild<QMenu*>("View1")->actions().contains(item));
    QVERIFY(form.Magnifier() == nullptr); // nothing made until it is first opened

    item->trigger();
    TMagnifier* mag = form.Magnifier();
    QVERIFY(mag != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(mag));
    QVERIFY(item->isChecked());
    QCOMPARE(mag->windowTitle(), QString("Magnifier"));
    QCOMPARE(mag->windowType(), Qt::Tool);
    QCOMPARE(mag->parentWidget(), &form);

    // Beside the main window, not over it, and on the screen.
    const QRect main = form.frameGeometry();
    const QRect placed = mag->frameGeometry();
    if (available.right() - main.right() > placed.width()) {
        QVERIFY2(placed.left() > main.right() && placed.top() == main.top(),
            qPrintable(QString("magnifier at %1,%2").arg(placed.left()).arg(placed.top())));
    } else {
        // Only a platform without fonts (Qt's offscreen platform on Windows, which measures
        // every glyph as a box) makes the magnifier too wide for the room beside the window;
        // it must still be on the screen, below.
        QVERIFY2(QFontDatabase::families().isEmpty(),
            qPrintable(QString("no room beside the main window for the magnifier (%1 wide)")
                           .arg(placed.width())));
    }
    QVERIFY(available.contains(mag->frameGeometry()));
    QCOMPARE(mag->ImageIndexOffset(), form.IndexOffset());
    QVERIFY(mag->minimumSize() != mag->maximumSize()); // resizable
    // Resized as the user would (no smaller than its least size, which the box glyphs of a
    // platform without fonts make wider than 600).
    const QSize resized = QSize(600, 500).expandedTo(mag->minimumSizeHint());
    mag->resize(resized);
    QCOMPARE(mag->size(), resized);

    // F2 toggles it, from either window; it opens again where it was.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_F2);
    QVERIFY(mag->isHidden());
    QVERIFY(!item->isChecked());
    QTest::keyClick(&form, Qt::Key_F2);
    QVERIFY(mag->isVisible());
    QVERIFY(item->isChecked());
    mag->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mag));
    QTest::keyClick(mag, Qt::Key_F2);
    QVERIFY(mag->isHidden());
    QVERIFY(!item->isChecked());
}

void MagnifierTest::PlacedOnTheScreenWhenNoSideHasRoom()
{
    testsupport::TempDir dir;
    TMainForm form(InstallGame(dir, MagnifierSet()));
    form.show(); // centred on the offscreen screen: neither side holds the magnifier
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Magnifier1->trigger();
    TMagnifier* mag = form.Magnifier();
    QVERIFY(QTest::qWaitForWindowExposed(mag));
    QVERIFY(form.screen()->availableGeometry().contains(mag->frameGeometry()));
    // Below or above the main window, where the screen has the room, not over it.
    QVERIFY(!mag->frameGeometry().intersects(form.frameGeometry()));
}

void MagnifierTest::ClosedWithTheMainWindowAndByItsOwnClose()
{
    Magnified m;
    m.Mag->close();
    QVERIFY(m.Mag->isHidden());
    QVERIFY(!m.Form->Magnifier1->isChecked());

    m.Form->Magnifier1->trigger();
    QVERIFY(m.Mag->isVisible());
    m.Form->close();
    QVERIFY(m.Mag->isHidden());
    QVERIFY(!m.Form->Magnifier1->isChecked());
}

void MagnifierTest::FirstOpeningFits()
{
    Magnified m;
    m.Show(0);
    // A 3 x 2 image fits at the largest factor; the first opening chose it.
    QCOMPARE(m.Mag->Zoom(), TMagnifier::kMaxZoom);
    m.Show(4);
    QCOMPARE(m.Mag->Zoom(), TMagnifier::kMaxZoom); // the factor stays from entry to entry
    m.Mag->Fit();
    QCOMPARE(m.Mag->Zoom(), 1); // 300 x 280 fits the window at 1x only
    QCOMPARE(m.Mag->Zoom(), m.Mag->FitZoom());
    QCOMPARE(m.Mag->ZoomBox->currentText(), QString("1\u00D7"));
}

void MagnifierTest::MagnifiedPixelsAreTheRenderersOutputScaled_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("color1");
    QTest::addColumn<int>("color2");
    QTest::newRow("plain, 1x") << 0 << 1 << 22 << 11;
    QTest::newRow("plain, 7x") << 0 << 7 << 22 << 11;
    QTest::newRow("plain remap ranges, 5x") << 1 << 5 << 2 << 26;
    QTest::newRow("run-length, both ranges, 16x") << 3 << 16 << 25 << 27;
    QTest::newRow("run-length larger than the view, 1x") << 4 << 1 << 22 << 11;
    QTest::newRow("run-length larger than the view, 3x") << 4 << 3 << 5 << 31;
    QTest::newRow("negative offsets, 4x") << 5 << 4 << 22 << 11;
    QTest::newRow("runs beyond Width, 2x") << 7 << 2 << 22 << 11;
}

void MagnifierTest::MagnifiedPixelsAreTheRenderersOutputScaled()
{
    QFETCH(int, entry);
    QFETCH(int, zoom);
    QFETCH(int, color1);
    QFETCH(int, color2);
    Magnified m;
    m.Overlays(false);
    m.Form->ComboBoxColor11->setCurrentIndex(color1);
    m.Form->ComboBoxColor22->setCurrentIndex(color2);
    m.Form->ColorBox1->setCurrentIndex(m.Form->ColorBox1->findText("clTeal"));
    m.Show(entry);
    m.Mag->SetZoom(zoom);
    m.Mag->RefreshNow();
    QCOMPARE(m.Mag->Canvas->DevicePixelsPerPixel(), zoom);

    const RendererOutput rendered(*m.Form);
    const QString difference = CompareMagnified(m.GrabCanvas(), rendered, m.Mag->Image().Shown(),
        zoom, MagnifierCanvas::kMargin, m.Form->ViewBackground().rgb());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // The shown area holds every pixel the renderer painted.
    const render::ImageRect shown = m.Mag->Image().Shown();
    const QRgb background = m.Form->ViewBackground().rgb() & 0xFFFFFF;
    for (int y = 0; y < RendererOutput::kSize; ++y) {
        for (int x = 0; x < RendererOutput::kSize; ++x) {
            if ((rendered.View.pixel(x, y) & 0xFFFFFF) != background)
                QVERIFY(shown.Contains(x - rendered.Left, y - rendered.Top));
        }
    }
}

void MagnifierTest::OverlaysSitOnTheHotSpotTheBoxAndTheGrid()
{
    Magnified m; // black background: the overlays are white
    m.Show(0); // 3 x 2, hot spot at image pixel (1, 1)
    m.Mag->SetZoom(8);
    const QRgb overlay = 0xFFFFFF;
    QCOMPARE(Hex(m.Mag->OverlayColour().rgb()), Hex(overlay));
    constexpr int M = MagnifierCanvas::kMargin;
    constexpr int k = 8;
    QImage c = m.GrabCanvas();
    auto at = [&](int x, int y) { return Hex(Rgb(c, x, y)); };

    // The box: one device pixel just outside the 3 x 2 pixels at (M, M).
    QCOMPARE(at(M - 1, M + 5), Hex(overlay)); // left edge
    QCOMPARE(at(M + 3 * k, M + 5), Hex(overlay)); // right edge
    QCOMPARE(at(M + 12, M - 1), Hex(overlay)); // top edge
    QCOMPARE(at(M + 12, M + 2 * k), Hex(overlay)); // bottom edge
    QCOMPARE(at(M - 2, M + 5), Hex(0)); // nothing further out
    // The grid: the first device column and row of every pixel, halfway between the
    // background and the overlays.
    const QRgb grid = 0x7F7F7F;
    QCOMPARE(at(M + k, M + 5), Hex(grid));
    QCOMPARE(at(M + 5, M + k), Hex(grid));
    // Pixels keep their colour beside the lines.
    QCOMPARE(at(M + 3, M + 3), Hex(kColor226));
    QCOMPARE(at(M + 2 * k + 5, M + k + 6), Hex(kColor20));
    // The hot spot's arms point at pixel (1, 1) through the middle of its row and column,
    // leaving the pixel itself uncovered (it is transparent here: black).
    const int hx = M + k;
    const int hy = M + k;
    const int across = (k - 1) / 2;
    QCOMPARE(at(hx - 3, hy + across), Hex(overlay)); // left arm, over pixel (0, 1)
    QCOMPARE(at(hx + k + 3, hy + across), Hex(overlay)); // right arm
    QCOMPARE(at(hx + across, hy - 3), Hex(overlay)); // upper arm, over pixel (1, 0)
    QCOMPARE(at(hx + across, hy + k + 3), Hex(overlay)); // lower arm
    QCOMPARE(at(hx + 4, hy + 2), Hex(0)); // the pixel itself

    // Each overlay goes with its check box; the grid only from 6x up.
    m.Mag->GridCheck->setChecked(false);
    c = m.GrabCanvas();
    QCOMPARE(at(M + k, M + 5), Hex(0));
    m.Mag->GridCheck->setChecked(true);
    m.Mag->SetZoom(5);
    c = m.GrabCanvas();
    QCOMPARE(at(M + 4, M + 2), Hex(kColor226)); // pixel (0, 0)
    QCOMPARE(at(M + 5, M + 2), Hex(0)); // pixel (1, 0), transparent: no grid line at 5x
    m.Mag->BoxCheck->setChecked(false);
    m.Mag->HotSpotCheck->setChecked(false);
    c = m.GrabCanvas();
    QCOMPARE(at(M - 1, M + 5), Hex(0));
    QCOMPARE(at(M + 5 + 2, M + 5 - 3), Hex(0));
    // Overlays never change the pixels: the readout reads what was decoded.
    Hover(m.Mag, { 0, 0 });
    QVERIFY(m.Mag->ReadoutLabel->text().endsWith("color FF00FF"));
}

void MagnifierTest::OverlayColourStaysVisible()
{
    Magnified m;
    const struct {
        const char* name;
        QRgb overlay;
    } cases[] = {
        { "clBlack", 0xFFFFFF },
        { "clWhite", 0x000000 },
        { "clGray", 0x000000 }, // 808080: its complement would vanish
        { "clNavy", 0xFFFF7F },
    };
    for (const auto& c : cases) {
        m.Form->ColorBox1->setCurrentIndex(m.Form->ColorBox1->findText(c.name));
        m.Mag->RefreshNow();
        QCOMPARE(Hex(m.Mag->OverlayColour().rgb()), Hex(c.overlay));
    }
}

void MagnifierTest::Readout_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain 0") << 0 << QPoint(1, 0)
                             << "x 1, y 0 (hot spot 0, -1): byte 0, transparent";
    QTest::newRow("plain colour") << 0 << QPoint(0, 0)
                                  << "x 0, y 0 (hot spot -1, -1): byte 226, color FF00FF";
    QTest::newRow("remapped Color 1")
        << 1 << QPoint(0, 0)
        << "x 0, y 0 (hot spot 0, 0): byte 249, Color 1 scheme 22 makes it 64, color A33B3B";
    QTest::newRow("remapped Color 2")
        << 1 << QPoint(1, 0)
        << "x 1, y 0 (hot spot +1, 0): byte 208, Color 2 scheme 11 makes it 100, color 47AF27";
    QTest::newRow("run-length 0") << 3 << QPoint(1, 0)
                                  << "x 1, y 0 (hot spot +1, 0): byte 0, color 000000";
    QTest::newRow("background") << 3 << QPoint(0, 1) << "x 0, y 1 (hot spot 0, +1): background";
    QTest::newRow("beyond Width") << 7 << QPoint(252, 0)
                                  << "x 252, y 0 (hot spot +252, 0): byte 9, color 000000";
    QTest::newRow("towards a far hot spot")
        << 5 << QPoint(59, 49) << "x 59, y 49 (hot spot -1, -1): background";
}

void MagnifierTest::Readout()
{
    QFETCH(int, entry);
    QFETCH(QPoint, pixel);
    QFETCH(QString, text);
    Magnified m;
    m.Show(entry);
    m.Mag->SetZoom(4);
    Hover(m.Mag, { pixel.x(), pixel.y() });
    QCOMPARE(m.Mag->ReadoutLabel->text(), text);
    // A screen reader reads the line itself.
    QAccessibleInterface* readout = QAccessible::queryAccessibleInterface(m.Mag->ReadoutLabel);
    QVERIFY(readout != nullptr);
    QCOMPARE(readout->text(QAccessible::Name), text);
    QCOMPARE(m.Mag->Canvas->accessibleDescription(), text);

    // Off the image the line invites the user back.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m.Mag->Canvas, &leave);
    QVERIFY(m.Mag->ReadoutLabel->text().startsWith("Point at a pixel"));
}

void MagnifierTest::KeyboardCursorGivesTheSameLine()
{
    Magnified m;
    m.Show(0);
    m.Mag->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m.Mag));
    m.Mag->Canvas->setFocus();
    // The first arrow press puts the cursor on the hot spot, (1, 1); then it moves.
    QTest::keyClick(m.Mag->Canvas, Qt::Key_Right);
    QCOMPARE(m.Mag->CursorPixel(), std::optional<ImagePixel>(ImagePixel { 1, 1 }));
    QTest::keyClick(m.Mag->Canvas, Qt::Key_Up);
    QTest::keyClick(m.Mag->Canvas, Qt::Key_Left);
    QCOMPARE(m.Mag->CursorPixel(), std::optional<ImagePixel>(ImagePixel { 0, 0 }));
    const QString cursorLine = m.Mag->ReadoutLabel->text();
    QCOMPARE(cursorLine, QString("x 0, y 0 (hot spot -1, -1): byte 226, color FF00FF"));
    Hover(m.Mag, { 0, 0 });
    QCOMPARE(m.Mag->ReadoutLabel->text(), cursorLine);
    // The cursor stays inside the shown area.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(m.Mag->Canvas, Qt::Key_Left);
    QCOMPARE(m.Mag->CursorPixel()->X, m.Mag->Image().Shown().Left);
    QTest::keyClick(m.Mag->Canvas, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(m.Mag->CursorPixel()->Y, m.Mag->Image().Shown().Bottom() - 1);
    // The cursor is drawn around its pixel.
    m.Overlays(false);
    m.Mag->SetZoom(8);
    const QImage c = m.GrabCanvas();
    constexpr int M = MagnifierCanvas::kMargin;
    QCOMPARE(Hex(Rgb(c, M - 1, M + 8 + 3)), Hex(0xFFFFFF));
    QCOMPARE(Hex(Rgb(c, M + 8, M + 8 + 3)), Hex(0xFFFFFF));
}

void MagnifierTest::HoveringDoesNotDecode()
{
    Magnified m;
    m.Show(4);
    const int decodes = m.Mag->DecodeCount();
    for (int i = 0; i < 50; ++i)
        Hover(m.Mag, { i * 5, i * 4 });
    QCOMPARE(m.Mag->DecodeCount(), decodes);
    QVERIFY(m.Mag->ReadoutLabel->text().startsWith("x 245, y 196"));
}

void MagnifierTest::FollowsStepsTypingAndPageKeys()
{
    Magnified m;
    m.Show(3);
    QCOMPARE(m.Mag->Image().Entry(), m.Form->CurrentEntry());

    m.Form->SpeedButtonStepUp->click();
    QVERIFY(m.Settle());
    QCOMPARE(m.Mag->ImageIndexOffset(), 4 * 16);
    QCOMPARE(m.Mag->Image().Entry(), m.Form->CurrentEntry());

    m.Form->SpeedButtonStepDown->click();
    QVERIFY(m.Settle());
    QCOMPARE(m.Mag->ImageIndexOffset(), 3 * 16);

    // Page Down and Page Up in the magnifier go through the main window's step handlers.
    m.Mag->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m.Mag));
    PaintWatch watch(*m.Form);
    QTest::keyClick(m.Mag, Qt::Key_PageDown);
    QCOMPARE(m.Form->IndexOffset(), 4 * 16);
    QCOMPARE(m.Form->MaskEdit1->text(), QString("00004"));
    QCOMPARE(watch.Shown(), std::vector<int>({ 4 }));
    QVERIFY(m.Settle());
    QTest::keyClick(m.Mag->Canvas, Qt::Key_PageUp);
    QCOMPARE(m.Form->IndexOffset(), 3 * 16);
    QVERIFY(m.Settle());
    QCOMPARE(m.Mag->Image().Entry(), m.Form->CurrentEntry());
    // So do the main window's other step keys.
    QTest::keyClick(m.Mag->Canvas, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(m.Form->IndexOffset(), 4 * 16);
    QTest::keyClick(m.Mag->Canvas, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(m.Form->IndexOffset(), 3 * 16);
    QVERIFY(m.Settle());
    QCOMPARE(watch.Shown(), std::vector<int>({ 4, 3, 4, 3 }));
}

void MagnifierTest::FollowsSchemesAndBackgroundWithoutDecoding()
{
    Magnified m;
    m.Overlays(false);
    m.Show(1);
    m.Mag->SetZoom(4);
    const int decodes = m.Mag->DecodeCount();
    constexpr int M = MagnifierCanvas::kMargin;

    m.Form->ComboBoxColor11->setCurrentIndex(2); // 249 becomes 19
    QTRY_COMPARE(Hex(Rgb(m.GrabCanvas(), M + 1, M + 1)), Hex(0xB7C3C3));
    m.Form->ComboBoxColor22->setCurrentIndex(-1); // 208 drawn as it stands
    QTRY_COMPARE(Hex(Rgb(m.GrabCanvas(), M + 4 + 1, M + 1)), Hex(0xDB3B8F));
    m.Form->ColorBox1->setCurrentIndex(m.Form->ColorBox1->findText("clWhite"));
    QTRY_COMPARE(Hex(Rgb(m.GrabCanvas(), 1, 1)), Hex(0xFFFFFF));
    QCOMPARE(m.Mag->DecodeCount(), decodes);
    Hover(m.Mag, { 0, 0 });
    QCOMPARE(m.Mag->ReadoutLabel->text(),
        QString("x 0, y 0 (hot spot 0, 0): byte 249, Color 1 scheme 2 makes it 19, color B7C3C3"));
}

void MagnifierTest::FollowsAScan()
{
    constexpr int kEntries = 400;
    Magnified m(MagnifierSet(kEntries));
    PaintWatch watch(*m.Form);
    bool followed = false;
    int seenAt = -1;
    // Mid-scan, from the event processing between two steps: the magnifier catches up with
    // the entry the main view shows.
    watch.AtEntry(150, [&] {
        for (int i = 0; i < 100 && !followed; ++i) {
            QTest::qWait(2);
            followed = m.Mag->ImageIndexOffset() == m.Form->IndexOffset();
        }
        seenAt = static_cast<int>(gamedata::EntryNumber(m.Form->IndexOffset()));
    });
    m.Form->SpeedButtonScanUp->click();
    QVERIFY(followed);
    QCOMPARE(seenAt, 150);
    // Every scanned entry was still painted in the main view.
    std::vector<int> all;
    for (int e = 1; e < kEntries; ++e)
        all.push_back(e);
    QCOMPARE(watch.Shown(), all);
    QTRY_COMPARE(m.Mag->ImageIndexOffset(), (kEntries - 1) * 16);
}

void MagnifierTest::CannotChangeTheEntryShown()
{
    Magnified m;
    m.Show(4);
    PaintWatch watch(*m.Form);
    const int32_t offset = m.Form->IndexOffset();
    const QString field = m.Form->MaskEdit1->text();
    m.Mag->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m.Mag));

    QWidget* canvas = m.Mag->Canvas;
    canvas->setFocus();
    for (int key : { Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Equal, Qt::Key_F, Qt::Key_Left,
             Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_0,
             Qt::Key_5, Qt::Key_Space, Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Delete })
        QTest::keyClick(canvas, static_cast<Qt::Key>(key));
    QTest::keyClicks(canvas, "12345");
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, QPoint(30, 30));
    CtrlWheel(canvas, QPointF(40, 40), 2);
    m.Mag->ZoomBox->setFocus();
    QTest::keyClick(m.Mag->ZoomBox, Qt::Key_Down);
    QTest::keyClicks(m.Mag->ZoomBox, "3");
    m.Mag->ZoomInButton->click();
    m.Mag->ZoomOutButton->click();
    m.Mag->FitButton->click();
    m.Mag->GridCheck->click();
    m.Mag->BoxCheck->click();
    m.Mag->HotSpotCheck->click();
    m.Mag->resize(500, 400);
    QApplication::processEvents();

    QCOMPARE(m.Form->IndexOffset(), offset);
    QCOMPARE(m.Form->MaskEdit1->text(), field);
    QCOMPARE(watch.Paints(), 0);
    QCOMPARE(m.Form->Memo1->toPlainText(), QString());
    QCOMPARE(m.Form->ComboBoxColor11->currentIndex(), 22);
    QCOMPARE(m.Form->ComboBoxColor22->currentIndex(), 11);
    QCOMPARE(m.Form->ColorBox1->currentText(), QString("clBlack"));
    QCOMPARE(m.Mag->ImageIndexOffset(), offset);
}

void MagnifierTest::ZoomControls()
{
    Magnified m;
    m.Show(4);
    m.Mag->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m.Mag));
    m.Mag->SetZoom(3);
    QCOMPARE(m.Mag->ZoomBox->currentText(), QString("3\u00D7"));
    QTest::keyClick(m.Mag, Qt::Key_Plus);
    QCOMPARE(m.Mag->Zoom(), 4);
    QTest::keyClick(m.Mag, Qt::Key_Minus);
    QTest::keyClick(m.Mag, Qt::Key_Minus);
    QCOMPARE(m.Mag->Zoom(), 2);
    m.Mag->ZoomInButton->click();
    QCOMPARE(m.Mag->Zoom(), 3);
    m.Mag->ZoomOutButton->click();
    QCOMPARE(m.Mag->Zoom(), 2);
    for (int i = 0; i < 20; ++i)
        m.Mag->ZoomInButton->click();
    QCOMPARE(m.Mag->Zoom(), TMagnifier::kMaxZoom);
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(m.Mag, Qt::Key_Minus);
    QCOMPARE(m.Mag->Zoom(), TMagnifier::kMinZoom);
    m.Mag->ZoomBox->setCurrentIndex(7);
    emit m.Mag->ZoomBox->activated(7);
    QCOMPARE(m.Mag->Zoom(), 8);
    CtrlWheel(m.Mag->Canvas, QPointF(50, 50), 2);
    QCOMPARE(m.Mag->Zoom(), 10);
    CtrlWheel(m.Mag->Canvas, QPointF(50, 50), -3);
    QCOMPARE(m.Mag->Zoom(), 7);
    // The canvas is the shown area times the factor, and scrolls when larger than the window.
    const render::ImageRect shown = m.Mag->Image().Shown();
    QCOMPARE(m.Mag->Canvas->size(),
        QSize(int(shown.Width) * 7 + 2 * MagnifierCanvas::kMargin,
            int(shown.Height) * 7 + 2 * MagnifierCanvas::kMargin));
    QVERIFY(m.Mag->ScrollArea->horizontalScrollBar()->maximum() > 0);
    QTest::keyClick(m.Mag, Qt::Key_F);
    QCOMPARE(m.Mag->Zoom(), m.Mag->FitZoom());
    QCOMPARE(m.Mag->ScrollArea->horizontalScrollBar()->maximum(), 0);
}

void MagnifierTest::ZoomKeepsTheSpotUnderTheMouse()
{
    Magnified m;
    m.Show(4);
    m.Mag->SetZoom(4);
    QWidget* viewport = m.Mag->ScrollArea->viewport();
    const QPoint at(viewport->width() / 3, viewport->height() / 3);
    const std::optional<ImagePixel> before
        = m.Mag->Canvas->PixelAt(m.Mag->Canvas->mapFrom(viewport, at));
    QVERIFY(before.has_value());
    CtrlWheel(m.Mag->Canvas, m.Mag->Canvas->mapFrom(viewport, at), 3);
    QCOMPARE(m.Mag->Zoom(), 7);
    QCOMPARE(m.Mag->Canvas->PixelAt(m.Mag->Canvas->mapFrom(viewport, at)), before);
    // The selector and the keys keep the centre.
    const QPoint centre(viewport->width() / 2, viewport->height() / 2);
    const std::optional<ImagePixel> middle
        = m.Mag->Canvas->PixelAt(m.Mag->Canvas->mapFrom(viewport, centre));
    m.Mag->SetZoom(12);
    const std::optional<ImagePixel> after
        = m.Mag->Canvas->PixelAt(m.Mag->Canvas->mapFrom(viewport, centre));
    QVERIFY(middle && after);
    QVERIFY(std::abs(after->X - middle->X) <= 1 && std::abs(after->Y - middle->Y) <= 1);
}

void MagnifierTest::EntriesThatDrawNothingSaySo()
{
    Magnified m;
    m.Show(2);
    QVERIFY(m.Mag->MessageLabel->isVisible());
    QVERIFY(m.Mag->ScrollArea->isHidden());
    QVERIFY(m.Mag->MessageLabel->text().contains("0001A2B0: 236 entries start at: 10"));
    // The magnifier does not add to the palette log: only the main view's paint does.
    QCOMPARE(m.Form->Memo1->toPlainText(), QString("0001A2B0: 236 entries start at: 10"));
    m.Show(6);
    QCOMPARE(m.Mag->MessageLabel->text(), QString("Flags 0002: this entry draws nothing."));
    m.Show(8); // a blank record
    QCOMPARE(m.Mag->MessageLabel->text(), QString("Flags 0000: this entry draws nothing."));
    m.Show(0);
    QVERIFY(m.Mag->MessageLabel->isHidden());
    QVERIFY(m.Mag->ScrollArea->isVisible());
    QVERIFY(m.Mag->NoteLabel->isHidden());
}

void MagnifierTest::HostileEntryIsCutAndSaysSo()
{
    spritewriter::SpriteFileWriter writer;
    writer.Add({ 0, 65535, 65535, 0, 0, gamedata::kFlagsPlain }, std::vector<uint8_t>(5000, 9));
    AddBlankEntries(writer, 3);
    Magnified m(writer);
    m.Show(0);
    QVERIFY(m.Mag->Image().DecodeCut());
    QVERIFY(m.Mag->NoteLabel->isVisible());
    QVERIFY(m.Mag->NoteLabel->text().startsWith("The image is cut"));
    QVERIFY(m.Mag->Image().MemoryBytes() <= 8u << 20);
    // Every factor lays out and paints only what the window shows (bench/MagnifierBench.cpp
    // times it).
    for (int f = 1; f <= 16; ++f) {
        m.Mag->SetZoom(f);
        m.Mag->Canvas->repaint();
        QCOMPARE(m.Mag->Canvas->DevicePixelsPerPixel(), f);
    }
    QCOMPARE(m.Mag->Canvas->size(), m.Mag->Canvas->SizeFor(16));
}

// A paint of the whole canvas (QWidget::render) on a canvas as large as a widget may be asks
// for far more memory than there is: it paints the background rather than writing through a
// null image, and the window says so until the factor changes.
void MagnifierTest::PaintTooLargeToAllocateIsANote()
{
    Magnified m;
    m.Overlays(false);
    m.Show(0);
    m.Mag->SetZoom(3);
    m.Mag->Canvas->resize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QPicture whole;
    m.Mag->Canvas->render(&whole);
    QCOMPARE(m.Mag->Canvas->FailedPaintCount(), 1);
    QTRY_VERIFY2(m.Mag->NoteLabel->text().contains("Not enough memory"),
        qPrintable(m.Mag->NoteLabel->text()));
    QVERIFY(m.Mag->NoteLabel->isVisible());

    m.Mag->SetZoom(4);
    QVERIFY(!m.Mag->NoteLabel->text().contains("Not enough memory"));
    const QString difference = CompareMagnified(m.GrabCanvas(), RendererOutput(*m.Form),
        m.Mag->Image().Shown(), 4, MagnifierCanvas::kMargin, m.Form->ViewBackground().rgb());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(m.Mag->Canvas->FailedPaintCount(), 1);
}

void MagnifierTest::EveryControlHasAnAccessibleName()
{
    Magnified m;
    m.Show(0);
    for (QWidget* w : m.Mag->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)
            || qobject_cast<QScrollArea*>(w) || w == m.Mag->Canvas;
        if (control)
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }
    QCOMPARE(m.Mag->ZoomBox->accessibleName(), QString("Zoom"));
    QCOMPARE(m.Mag->FitButton->accessibleName(), QString("Fit"));
    QCOMPARE(m.Mag->Canvas->accessibleName(), QString("Magnified image"));
}

QTEST_MAIN(MagnifierTest)
#include "MagnifierTest.moc"
