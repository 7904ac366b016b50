/*
 * Builds the main window on a fake game host and checks its state before the user opens anything:
 * entry 0 on show, control positions, accessible names, label clearances, the message box after a
 * failed lookup, and the About box. A test makes its own TempDir and form, so no state passes
 * between tests. InstallGame puts a small sprite set in the directory and returns the host, which
 * a test may alter until the form takes ownership of it. The directory is declared first and so
 * outlives the form.
 */
#include "MainFixture.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>
#include <about/About.h>
#include <widgets/ColorBox.h>
#include <widgets/IndexField.h>
#include <widgets/SwatchComboBox.h>
#include <widgets/ViewBox.h>

using namespace fixture;

// Lets a QVariant carry the enum, which addColumn and QFETCH in NotLoaded need. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(gamedata::LocateProblem)

namespace {

// Looks the button up by object name, so one string from kArrowButtons serves both the lookup and
// the failure message. An unknown name gives null, so the table and the form's object names must
// change together.
QToolButton* Button(TMainForm& form, const char* name)
{
    return form.findChild<QToolButton*>(name);
}

// In their order from left to right, as the x positions 280, 304, 328 and 352 in Layout_data show.
const char* const kArrowButtons[]
    = { "SpeedButtonScanDown", "SpeedButtonStepDown", "SpeedButtonStepUp", "SpeedButtonScanUp" };

// The order is fixed: the expected lists in OpensOnEntryZero and NotLoaded are compared item by
// item. The comparison is on text, so leading zeros count: "0001" is not "1".
QStringList InfoTexts(TMainForm& form)
{
    return { form.LabeledEditStartAddress->text(), form.LabeledEditWidth->text(),
        form.LabeledEditHeight->text(), form.LabeledEditXoff->text(), form.LabeledEditYoff->text(),
        form.LabeledEditFlags->text() };
}

} // namespace

// Qt Test runs each private slot as a test, except those ending in _data: these fill the table for
// the slot of the same name, which then runs once per row.
class MainStartupTest : public QObject {
    Q_OBJECT

private slots:
    void OpensOnEntryZero();
    void Layout_data();
    void Layout();
    void AccessibleNames();
    void LabelsClearOfOtherControls();
    void NotLoaded_data();
    void NotLoaded();
    void HelpAboutShowsTheAboutBox();
};

void MainStartupTest::OpensOnEntryZero()
{
    testsupport::TempDir dir;
    // Must exist before the form, since a failed lookup already shows its box while the form is
    // being built.
    MessageBoxWatch messages;
    TMainForm form(InstallGame(dir, SmallSet(8)));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QVERIFY(messages.Boxes.empty());
    QVERIFY(form.FilesLoaded());
    // These are the names the host gives the files, not their places in the temporary directory.
    QCOMPARE(form.IndexPath(), std::string("C:\\Park\\Data\\csg1i.dat"));
    QCOMPARE(form.GraphicsPath(), std::string("C:\\Park\\Data\\csg1.dat"));
    QCOMPARE(form.MaskEdit1->text(), QString("00000"));
    QVERIFY(form.MaskEdit1->isEnabled());
    // Entry 0 of the small set: 3 wide, 2 high, with both offsets -1.
    QCOMPARE(InfoTexts(form), QStringList({ "00000000", "3", "2", "-1", "-1", "0001" }));
    for (const char* name : kArrowButtons) {
        QVERIFY2(Button(form, name)->isEnabled(), name);
        QVERIFY2(!Button(form, name)->isChecked(), name);
    }
    QCOMPARE(form.IndexOffset(), 0);
    QCOMPARE(form.RefreshedIndexOffset(), 0);
    QVERIFY(!form.ScanningUp() && !form.ScanningDown());

    // The client area is what lies below the menu bar.
    QCOMPARE(form.centralWidget()->size(), QSize(380, 270));
    // The menu bar's height depends on style and font, so it is read from the widget; only the 270
    // below it is fixed.
    QCOMPARE(form.height(), form.menuBar()->height() + 270);
    QVERIFY(form.Panel2->isHidden());
    QVERIFY(form.Memo1->isHidden());
    QVERIFY(!form.IndexInfo1->isChecked() && !form.PaletteEncounter1->isChecked());

    QCOMPARE(form.windowTitle(), QString("Spriteglass"));
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    // Equal limits mean that the window cannot be resized.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    const QPoint screenCentre = form.screen()->availableGeometry().center();
    // Centres are rounded to whole pixels, so a small distance is allowed, counted across plus
    // down: 2 and 2 passes, 3 and 2 fails.
    QVERIFY2((form.frameGeometry().center() - screenCentre).manhattanLength() <= 4,
        "the window is centred on the screen");
    // Set in pixels, because the fixed layout would not follow a font that grows with the screen's
    // resolution. For a font set in points, pixelSize() would give -1.
    QCOMPARE(form.font().pixelSize(), 11);

    QCOMPARE(form.ComboBoxColor11->count(), 32);
    QCOMPARE(form.ComboBoxColor11->currentIndex(), 22);
    QCOMPARE(form.ComboBoxColor22->count(), 32);
    QCOMPARE(form.ComboBoxColor22->currentIndex(), 11);
    QCOMPARE(form.ColorBox1->currentText(), QString("clBlack"));
}

void MainStartupTest::Layout_data()
{
    QTest::addColumn<QString>("name");
    // An empty rectangle means that only its top-left corner is compared.
    QTest::addColumn<QRect>("rect"); // in the client area, with the information panel shown

    const struct {
        const char* name;
        QRect rect;
    } rows[] = {
        { "Panel1", { 8, 0, 265, 265 } },
        { "PaintBox1", { 10, 2, 261, 261 } },
        { "MaskEdit1", { 304, 0, 46, 21 } },
        { "SpeedButtonScanDown", { 280, 24, 23, 22 } },
        { "SpeedButtonStepDown", { 304, 24, 23, 22 } },
        { "SpeedButtonStepUp", { 328, 24, 23, 22 } },
        { "SpeedButtonScanUp", { 352, 24, 23, 22 } },
        { "ComboBoxColor11", { 280, 72, 41, 19 } },
        { "ComboBoxColor22", { 336, 72, 41, 19 } },
        { "ColorBox1", { 280, 120, 97, 22 } },
        { "Memo1", { 280, 152, 97, 113 } },
        { "Panel2", { 0, 270, 380, 60 } },
        { "LabeledEditStartAddress", { 24, 297, 121, 21 } },
        { "LabeledEditWidth", { 152, 297, 33, 21 } },
        { "LabeledEditHeight", { 192, 297, 33, 21 } },
        { "LabeledEditXoff", { 240, 297, 33, 21 } },
        { "LabeledEditYoff", { 280, 297, 33, 21 } },
        { "LabeledEditFlags", { 328, 297, 33, 21 } },
    };
    for (const auto& row : rows)
        QTest::newRow(row.name) << row.name << row.rect;
    // Labels: only their top-left corner is fixed.
    const struct {
        const char* name;
        QPoint at;
    } labels[] = {
        { "Label4", { 275, 3 } },
        { "Label3", { 280, 56 } },
        { "Label2", { 336, 56 } },
        { "Label1", { 296, 104 } },
    };
    // A default QSize is -1 by -1, which makes the rectangle empty while keeping its corner.
    // Layout takes that as the sign to leave the label's size, which depends on the font,
    // unchecked.
    for (const auto& label : labels)
        QTest::newRow(label.name) << label.name << QRect(label.at, QSize());
}

void MainStartupTest::Layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);

    testsupport::TempDir dir;
    TMainForm form(InstallGame(dir, SmallSet(4)));
    // Both panels start hidden; without these two triggers the rows for Memo1, Panel2 and the
    // fields in Panel2 would fail the visibility check.
    form.IndexInfo1->trigger();
    form.PaletteEncounter1->trigger();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    auto* widget = form.findChild<QWidget*>(name);
    QVERIFY(widget);
    QVERIFY(widget->isVisible());
    // A nested widget's own position is relative to its parent, so it is mapped to the client
    // area, where the table's numbers are. The central widget must be an ancestor for this to
    // work.
    const QRect actual(widget->mapTo(form.centralWidget(), QPoint(0, 0)), widget->size());
    if (rect.isEmpty())
        QCOMPARE(actual.topLeft(), rect.topLeft());
    else
        QCOMPARE(actual, rect);
}

// The layout's positions are fixed, so a wider face than planned would run a label's text
// under the control beside it: each label's ink must stay inside its parent and clear of
// every other control there.
void MainStartupTest::LabelsClearOfOtherControls()
{
    if (QFontDatabase::families().isEmpty())
        QSKIP("No fonts on this platform (Qt's offscreen one on Windows): text cannot be "
              "measured as a desktop draws it.");
    testsupport::TempDir dir;
    MessageBoxWatch messages;
    TMainForm form(InstallGame(dir, SmallSet(8)));
    form.IndexInfo1->trigger(); // the information panel's labels too
    const QList<QLabel*> labels = form.findChildren<QLabel*>();
    // Four labels from Layout_data and one for each of the six information fields. The check keeps
    // the loop below from passing with hardly anything to look at.
    QVERIFY(labels.size() >= 10);
    for (QLabel* label : labels) {
        QWidget* parent = label->parentWidget();
        const QFontMetrics metrics = label->fontMetrics();
        // The tight rectangle is measured from the text's baseline, so its top is negative; adding
        // the label's position and the ascent brings it into the parent's coordinates. With a top
        // of -8, an ascent of 10 and a label at y 56, the ink starts at 58.
        const QRect ink = metrics.tightBoundingRect(label->text())
                              .translated(label->x(), label->y() + metrics.ascent());
        QVERIFY2(parent->rect().contains(ink), qPrintable(label->objectName()));
        // Direct children only: their geometry() is in the same coordinates as the ink.
        for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // The form is not shown in this test, so isVisible() would be false for all of them.
            // isHidden() singles out those that are hidden themselves, such as the palette log,
            // which may overlap nothing the user sees.
            if (other == label || other->isHidden())
                continue;
            QVERIFY2(!other->geometry().intersects(ink),
                qPrintable(QString("%1's text (%2 pixels wide from %3) runs into %4 at %5")
                               .arg(label->objectName())
                               .arg(ink.width())
                               .arg(ink.left())
                               .arg(other->objectName())
                               .arg(other->x())));
        }
    }
}

void MainStartupTest::AccessibleNames()
{
    testsupport::TempDir dir;
    TMainForm form(InstallGame(dir, SmallSet(4)));
    // The expected names are spelt out here; the two loops at the end then tie them to the
    // tooltips and labels on screen.
    const struct {
        QWidget* widget;
        const char* name;
        const char* label = nullptr; // when the name is more than its label's text
    } rows[] = {
        { form.MaskEdit1, "Index" },
        { form.SpeedButtonScanDown, "Scan Down" },
        { form.SpeedButtonStepDown, "Step Down" },
        { form.SpeedButtonStepUp, "Step Up" },
        { form.SpeedButtonScanUp, "Scan Up" },
        { form.ComboBoxColor11, "Color 1, scheme 22", "Color 1" },
        { form.ComboBoxColor22, "Color 2, scheme 11", "Color 2" },
        { form.ColorBox1, "Background" },
        { form.Memo1, "Palette Encounter" },
        { form.LabeledEditStartAddress, "Start Address" },
        { form.LabeledEditWidth, "Width" },
        { form.LabeledEditHeight, "Height" },
        { form.LabeledEditXoff, "Xoff" },
        { form.LabeledEditYoff, "Yoff" },
        { form.LabeledEditFlags, "Flags" },
    };
    for (const auto& row : rows) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(row.widget);
        QVERIFY2(accessible, row.name);
        QCOMPARE(row.widget->accessibleName(), QString(row.name));
        if (!qobject_cast<QComboBox*>(row.widget)) {
            QCOMPARE(accessible->text(QAccessible::Name), QString(row.name));
            continue;
        }
        // Qt names a combo box after its current item on Linux, and tells its label
        // through a relation instead.
        bool labelled = false;
        // Without a label of its own a row falls back to its name. "Color 1, scheme 22" has one,
        // because the related label reads just "Color 1".
        const QString label = row.label ? row.label : row.name;
        for (const auto& [other, relation] : accessible->relations(QAccessible::Label))
            labelled = labelled || other->text(QAccessible::Name) == label;
        QVERIFY2(labelled, row.name);
    }
    // The visible words are the same: each button's tooltip, each field's label.
    for (const char* name : kArrowButtons)
        QCOMPARE(Button(form, name)->toolTip(), Button(form, name)->accessibleName());
    // A colour list's name goes on with its scheme.
    for (QLabel* label : form.findChildren<QLabel*>()) {
        // A buddy is the control a label belongs to; a label without one names nothing to compare.
        if (!label->buddy())
            continue;
        const QString name = label->buddy()->accessibleName();
        QVERIFY2(name == label->text() || name.startsWith(label->text() + ", scheme "),
            qPrintable(name));
    }
}

void MainStartupTest::NotLoaded_data()
{
    using gamedata::LocateProblem;
    QTest::addColumn<LocateProblem>("problem");
    QTest::addColumn<QString>("detail"); // the reason the file layer gives, if any
    // True where the lookup fails only after the index was read: the bytes stay in the stream
    // although the files do not count as loaded.
    QTest::addColumn<bool>("indexInMemory");

    QTest::newRow("registry key missing") << LocateProblem::RegistryKeyMissing << "" << false;
    QTest::newRow("setup path missing") << LocateProblem::SetupPathMissing << "" << false;
    QTest::newRow("index file missing") << LocateProblem::IndexFileMissing << "" << false;
    QTest::newRow("data path missing") << LocateProblem::DataPathMissing << "" << true;
    QTest::newRow("graphics file missing") << LocateProblem::GraphicsFileMissing << "" << true;
    QTest::newRow("setup path not text") << LocateProblem::SetupPathNotString << "" << false;
    QTest::newRow("index file unreadable")
        << LocateProblem::IndexFileUnreadable << "it is a folder, not a file" << false;
}

// Starts from a complete installation and breaks one thing per row, so that the box can only come
// from that problem.
void MainStartupTest::NotLoaded()
{
    using gamedata::LocateProblem;
    QFETCH(LocateProblem, problem);
    QFETCH(QString, detail);
    QFETCH(bool, indexInMemory);

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::FakeGameHost> host = InstallGame(dir, SmallSet(8));
    const std::string indexName = std::string(kGameFolder) + "\\Data\\csg1i.dat";
    const std::string graphicsName = std::string(kGameFolder) + "\\Data\\csg1.dat";
    switch (problem) {
    case LocateProblem::RegistryKeyMissing:
        host->KeyExists = false;
        break;
    case LocateProblem::SetupPathMissing:
        // Takes away all values, whereas the DataPathMissing case below removes just "Path", so
        // that the index is still found and read.
        host->Values.clear();
        break;
    case LocateProblem::IndexFileMissing:
        host->Files.erase(indexName);
        break;
    case LocateProblem::DataPathMissing:
        host->Values.erase("Path");
        break;
    case LocateProblem::GraphicsFileMissing:
        host->Files.erase(graphicsName);
        break;
    case LocateProblem::SetupPathNotString:
        host->Values["SetupPath"] = { gamedata::RegistryValueKind::NotString, {} };
        break;
    case LocateProblem::IndexFileUnreadable:
        // Points the index file's name at the temporary directory itself, which exists but is a
        // folder, hence the detail in that row.
        host->Files[indexName] = dir.Path();
        break;
    default:
        // QFAIL also returns, so a new row without a case here fails instead of running on an
        // intact installation.
        QFAIL("no way to cause this problem here");
    }

    MessageBoxWatch messages;
    TMainForm form(std::move(host));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // Exactly one box: a failure must not be reported a second time when the window is shown.
    QCOMPARE(messages.Boxes.size(), size_t(1));
    const MessageBoxWatch::Seen& box = messages.Boxes.front();
    QCOMPARE(box.Title, QString("Information"));
    QCOMPARE(box.Icon, QMessageBox::Information);
    QCOMPARE(box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The box shows the located problem's message; the texts are GameFiles' to test.
    QCOMPARE(
        box.Text, QString::fromStdString(gamedata::ProblemMessage(problem, detail.toStdString())));

    QVERIFY(!form.FilesLoaded());
    QCOMPARE(form.IndexStream().Size() > 0, indexInMemory);
    QCOMPARE(form.MaskEdit1->text(), QString("00000"));
    QVERIFY(!form.MaskEdit1->isEnabled());
    for (const char* name : kArrowButtons)
        QVERIFY2(!Button(form, name)->isEnabled(), name);
    // All zeros, not entry 0's 3 by 2, even in the rows where the index was read.
    QCOMPARE(InfoTexts(form), QStringList({ "00000000", "0", "0", "0", "0", "0000" }));

    // Nothing moves and nothing but the background is drawn, even with entry 0's image
    // in the index that sits in memory.
    QTest::keyClick(&form, Qt::Key_PageDown);
    QCOMPARE(form.IndexOffset(), 0);
    const QImage view = GrabView(form);
    for (int y = 0; y < view.height(); ++y) {
        for (int x = 0; x < view.width(); ++x) {
            // The background starts as black, so any other value means that something was drawn.
            if (Rgb(view, x, y) != 0)
                QFAIL(qPrintable(QString("pixel %1, %2 is drawn").arg(x).arg(y)));
        }
    }
    QCOMPARE(form.centralWidget()->size(), QSize(380, 270));
}

void MainStartupTest::HelpAboutShowsTheAboutBox()
{
    testsupport::TempDir dir;
    TMainForm form(InstallGame(dir, SmallSet(4)));
    // Declared after the form and so destroyed before it, which takes it off its parent's list of
    // children. In the other order the form would delete an object that lives on the stack.
    TAboutBox aboutBox(&form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    int shown = 0;
    QTimer answer;
    // Triggering the menu item blocks while the modal box is open, so the answer has to come from
    // a timer running in the box's own event loop. Comparing with aboutBox counts this box and no
    // other.
    connect(&answer, &QTimer::timeout, &answer, [&] {
        if (QApplication::activeModalWidget() == &aboutBox) {
            ++shown;
            aboutBox.accept();
        }
    });
    // Started before the first trigger, which would otherwise never return. The timer repeats, so
    // it answers both openings.
    answer.start(5);
    form.About1->trigger();
    // A second time, to show that the same box can be opened again after it was closed.
    form.About1->trigger();
    QCOMPARE(shown, 2);
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainStartupTest)
#include "MainStartupTest.moc"
