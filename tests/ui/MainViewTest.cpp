/*
 * Drives a shown main form through its own controls and checks the pixels, log lines and layout
 * that result. Each test builds its own Viewer, so no entry, colour or scheme chosen in one test
 * reaches the next. The usual path is to type an entry, change one control, then grab the view and
 * compare single pixels as hex text. Where a test counts paints, it clears the watch just before
 * the change, so that earlier paints are left out. The application palette is the one state shared
 * between tests, and the test that changes it puts it back.
 */
#include "MainFixture.h"

#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <widgets/ColorBox.h>
#include <widgets/IndexField.h>
#include <widgets/SwatchComboBox.h>

using namespace fixture;

namespace {

// Compared whole against the log, so a change in the wording or number format of the line fails
// PaletteLogFillsWhileHidden.
constexpr const char* kPaletteLine = "0001A2B0: 236 entries start at: 10";

// The members are destroyed in reverse order: the watch goes before the form it refers to, and the
// form before the folder its game was installed in. Keep the declarations in this order.
struct Viewer {
    testsupport::TempDir Dir;
    std::unique_ptr<TMainForm> Form;
    std::unique_ptr<PaintWatch> Watch;

    Viewer()
    {
        Form = std::make_unique<TMainForm>(InstallGame(Dir, SmallSet(8)));
        Form->show();
        // The wait comes before the watch is made, so a test starts with a window already on
        // screen. Without one no test can go on, and qFatal ends the whole run.
        if (!QTest::qWaitForWindowExposed(Form.get()))
            qFatal("the window is not shown");
        Watch = std::make_unique<PaintWatch>(*Form);
    }

    // Selects an entry by way of the index field, as 16 bytes of index per entry: entry 3 must
    // give offset 48. A failed QCOMPARE returns from this helper only, so the calling test still
    // runs on, though it is marked as failed.
    void Show(int entry)
    {
        Form->MaskEdit1->SetText(QString::number(entry));
        QCOMPARE(Form->IndexOffset(), entry * 16);
    }

    // Empty parts are dropped, so a trailing line break adds no line and an empty log gives an
    // empty list.
    QStringList LogLines() const
    {
        return Form->Memo1->toPlainText().split('\n', Qt::SkipEmptyParts);
    }
};

// Drops the alpha byte and pads to six lower-case digits, so 0 becomes "000000" and a failed
// comparison prints readable colours.
QString Hex(QRgb rgb)
{
    return QString::number(rgb & 0xFFFFFF, 16).rightJustified(6, u'0');
}

// Counts exact matches only; a pixel blended with its neighbour is not counted.
int CountPixels(const QImage& image, QRgb rgb)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += Rgb(image, x, y) == rgb ? 1 : 0;
    }
    return count;
}

} // namespace

class MainViewTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with EntryPixels by the _data suffix, so the two must be renamed
    // together.
    void EntryPixels_data();
    void EntryPixels();
    void BackgroundRedrawsTheEntryOnTheNewColour();
    void DesktopColoursFollowAPaletteChange();
    void SchemesRepaintAtOnce();
    void PaletteLogFillsWhileHidden();
    void InformationPanelTogglesTheHeight();
    void SelectorsDrawTheirSchemesSwatches();
};

void MainViewTest::EntryPixels_data()
{
    // The column types must match the QFETCH types exactly, which is why the colours below are
    // cast to uint and zero is written 0u.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<uint>("rgb");

    // The view is 261 pixels wide and high, so its centre is (130, 130). Entry 0's hot spot lies
    // there, which puts its top-left pixel at (129, 129).
    QTest::newRow("plain, top-left") << 0 << QPoint(129, 129) << uint(kColor226);
    QTest::newRow("plain, transparent 0") << 0 << QPoint(130, 129) << 0u;
    QTest::newRow("plain, top-right") << 0 << QPoint(131, 129) << uint(kColor10);
    QTest::newRow("plain, bottom-right") << 0 << QPoint(131, 130) << uint(kColor20);
    QTest::newRow("plain, hot spot is transparent") << 0 << QPoint(130, 130) << 0u;
    QTest::newRow("Color 1, start-up scheme") << 1 << QPoint(130, 130) << uint(kColor64);
    QTest::newRow("Color 2, start-up scheme") << 1 << QPoint(131, 130) << uint(kColor100);
    QTest::newRow("palette draws nothing") << 2 << QPoint(130, 130) << 0u;
    QTest::newRow("run-length") << 3 << QPoint(130, 130) << uint(kColor226);
    QTest::newRow("run-length, second row") << 3 << QPoint(131, 131) << uint(kColor10);
    QTest::newRow("run-length, uncovered") << 3 << QPoint(131, 130) << 0u;
    QTest::newRow("blank record") << 4 << QPoint(130, 130) << 0u;
}

void MainViewTest::EntryPixels()
{
    QFETCH(int, entry);
    QFETCH(QPoint, at);
    QFETCH(uint, rgb);

    Viewer viewer;
    viewer.Show(entry);
    const QImage view = GrabView(*viewer.Form);
    QCOMPARE(view.size(), QSize(261, 261));
    QCOMPARE(Hex(Rgb(view, at.x(), at.y())), Hex(rgb));
    // Outside the entry's image the view shows the background only.
    QCOMPARE(Rgb(view, 0, 0), 0u);
    QCOMPARE(Rgb(view, 260, 260), 0u);
}

void MainViewTest::BackgroundRedrawsTheEntryOnTheNewColour()
{
    Viewer viewer;
    viewer.Show(0);
    viewer.Watch->Clear();

    // White is used because a transparent pixel is 0 on the start-up background and could not show
    // that the colour had changed.
    viewer.Form->ColorBox1->setCurrentIndex(viewer.Form->ColorBox1->findText("clWhite"));
    // No events are processed between the change and this check, so a paint that was merely queued
    // would not be counted.
    QVERIFY2(viewer.Watch->Paints() > 0, "the view is repainted at once");

    const QImage view = GrabView(*viewer.Form);
    QCOMPARE(Hex(Rgb(view, 130, 129)), Hex(0xFFFFFF));
    QCOMPARE(Hex(Rgb(view, 0, 0)), Hex(0xFFFFFF));
    QCOMPARE(Hex(Rgb(view, 129, 129)), Hex(kColor226));
    QCOMPARE(Hex(Rgb(view, 131, 130)), Hex(kColor20));
    // The panel's bevel around the view is drawn on the same colour.
    QCOMPARE(viewer.Form->Panel1->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(viewer.Form->IndexOffset(), 0);
}

void MainViewTest::DesktopColoursFollowAPaletteChange()
{
    Viewer viewer;
    viewer.Show(0);
    viewer.Form->ColorBox1->setCurrentIndex(viewer.Form->ColorBox1->findText("clBtnFace"));

    // Kept so that the application-wide palette can be put back for the tests that follow.
    const QPalette before = QApplication::palette();
    QPalette desktop = before;
    desktop.setColor(QPalette::Button, QColor(0x12, 0x34, 0x56));
    QApplication::setPalette(desktop);
    QApplication::processEvents();

    // Grabbed while the changed palette is still in force. The restore then comes before the
    // comparisons, because a failing QCOMPARE returns at once and would skip it.
    const QImage view = GrabView(*viewer.Form);
    QApplication::setPalette(before);
    QCOMPARE(Hex(Rgb(view, 0, 0)), Hex(0x123456));
    QCOMPARE(Hex(Rgb(view, 129, 129)), Hex(kColor226));
    // Read after the restore with no events processed in between; the widget is expected to hold
    // the changed colour still.
    QCOMPARE(
        viewer.Form->centralWidget()->palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));
}

void MainViewTest::SchemesRepaintAtOnce()
{
    Viewer viewer;
    viewer.Show(1);

    // Scheme 2 puts the centre of Color 1 on palette index 19.
    viewer.Watch->Clear();
    viewer.Form->ComboBoxColor11->setCurrentIndex(2);
    // Exactly one paint: none would leave the old colour on screen, and two would mean the entry
    // is drawn twice for one choice.
    QCOMPARE(viewer.Watch->Paints(), 1);
    QImage view = GrabView(*viewer.Form);
    QCOMPARE(Hex(Rgb(view, 130, 130)), Hex(0xB7C3C3));
    // Color 2 keeps its start-up colour, so the two selectors work independently.
    QCOMPARE(Hex(Rgb(view, 131, 130)), Hex(kColor100));

    // With no scheme chosen, Color 2's index is drawn as it stands.
    viewer.Watch->Clear();
    viewer.Form->ComboBoxColor22->setCurrentIndex(-1);
    QCOMPARE(viewer.Watch->Paints(), 1);
    view = GrabView(*viewer.Form);
    QCOMPARE(Hex(Rgb(view, 131, 130)), Hex(0xDB3B8F));
}

void MainViewTest::PaletteLogFillsWhileHidden()
{
    Viewer viewer;
    viewer.Show(2);
    QVERIFY(viewer.Form->Memo1->isHidden());
    // One line shows that the entry was painted once and that the hidden log still received it.
    QCOMPARE(viewer.LogLines(), QStringList({ kPaletteLine }));

    viewer.Form->PaletteEncounter1->trigger();
    QVERIFY(viewer.Form->Memo1->isVisible());
    QVERIFY(viewer.Form->PaletteEncounter1->isChecked());
    QCOMPARE(viewer.LogLines(), QStringList({ kPaletteLine }));

    // Every paint of the entry adds its line again; leaving it adds nothing.
    viewer.Form->PaintBox1->repaint();
    viewer.Show(3);
    QCOMPARE(viewer.LogLines(), QStringList({ kPaletteLine, kPaletteLine }));
    QVERIFY(viewer.Form->Memo1->isReadOnly());

    viewer.Form->PaletteEncounter1->trigger();
    QVERIFY(viewer.Form->Memo1->isHidden());
    // Hiding the log does not clear it.
    QCOMPARE(viewer.LogLines().size(), 2);
}

void MainViewTest::InformationPanelTogglesTheHeight()
{
    Viewer viewer;
    TMainForm& form = *viewer.Form;
    // Measured once, before the first toggle, so the second round also catches a height that
    // drifts by a little each time.
    const int windowHeight = form.height();
    const QPoint viewAt = form.PaintBox1->mapTo(&form, QPoint(0, 0));

    for (int round = 0; round < 2; ++round) {
        form.IndexInfo1->trigger();
        QVERIFY(form.IndexInfo1->isChecked());
        QVERIFY(form.Panel2->isVisible());
        // The panel's 60 pixels are added below the 270 already there, giving 330, and the view
        // above must not move.
        QCOMPARE(form.centralWidget()->size(), QSize(380, 330));
        QCOMPARE(form.height(), windowHeight + 60);
        QCOMPARE(form.Panel2->geometry(), QRect(0, 270, 380, 60));
        QCOMPARE(form.PaintBox1->mapTo(&form, QPoint(0, 0)), viewAt);

        form.IndexInfo1->trigger();
        QVERIFY(!form.IndexInfo1->isChecked());
        QVERIFY(form.Panel2->isHidden());
        QCOMPARE(form.centralWidget()->size(), QSize(380, 270));
        QCOMPARE(form.height(), windowHeight);
    }
    // The fields were kept current while the panel was hidden.
    viewer.Show(3);
    form.IndexInfo1->trigger();
    QCOMPARE(form.LabeledEditFlags->text(), QString("0005"));
    QCOMPARE(form.LabeledEditWidth->text(), QString("2"));
}

void MainViewTest::SelectorsDrawTheirSchemesSwatches()
{
    Viewer viewer;
    TMainForm& form = *viewer.Form;

    const struct {
        // A member pointer lets one loop call the draw handlers of both selectors.
        void (TMainForm::*draw)(QPainter&, int, const QRect&);
        int item;
        QRgb swatch;
    } rows[] = {
        { &TMainForm::ComboBoxColor11DrawItem, 5, 0x0F40B0 },
        { &TMainForm::ComboBoxColor11DrawItem, 0, 0x2F403F },
        { &TMainForm::ComboBoxColor22DrawItem, 31, 0x8FD0EF },
        { &TMainForm::ComboBoxColor22DrawItem, 22, 0x9F3830 },
    };
    for (const auto& row : rows) {
        // The odd sizes give the item a true centre pixel, (20, 6), where the swatch is sampled.
        QImage item(41, 13, QImage::Format_RGB32);
        item.fill(Qt::white);
        QPainter painter(&item);
        painter.setPen(Qt::black);
        (form.*row.draw)(painter, row.item, item.rect());
        // Painting is ended before the image is read.
        painter.end();
        QCOMPARE(Hex(Rgb(item, 20, 6)), Hex(row.swatch));
        QCOMPARE(Hex(Rgb(item, 0, 0)), Hex(0xFFFFFF)); // the frame is left as it was
        QCOMPARE(Hex(Rgb(item, 1, 1)), Hex(0x000000)); // the outline
    }

    // The closed boxes show their start-up schemes: 22 for Color 1, 11 for Color 2.
    const QImage color1 = form.ComboBoxColor11->grab().toImage();
    const QImage color2 = form.ComboBoxColor22->grab().toImage();
    // Asks for a number of matching pixels and not a position, so the test does not depend on
    // where the box places its swatch.
    QVERIFY(CountPixels(color1, 0x9F3830) > 20);
    QVERIFY(CountPixels(color2, 0x40AF20) > 20);
}

// No scale factor is set here, and the 261 x 261 grabs hold for a device pixel ratio of 1. The
// scale of 2 needs a program of its own.
QTEST_MAIN(MainViewTest)
#include "MainViewTest.moc"
