/*
 * Checks a colour-choosing combo box in three ways: the entries and their order, the colour given
 * for an entry, and the pixels painted in the closed box or laid out in its list. The tests lean
 * on one layout of the 47 entries: 0 to 19 are fixed colours and 20 to 46 are system colours
 * looked up in the application palette. That palette is shared by the whole process, so each test
 * that changes it first creates a guard that puts it back.
 */
#include "widgets/ColorBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

// The number of pixels of `color` in a grab of the closed box.
int CountPixels(const QImage& image, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Only exact matches count, so a pixel blended at an edge is left out. Alpha plays no
        // part, because rgb() gives an opaque value on both sides.
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == color.rgb() ? 1 : 0;
    }
    return count;
}

// Gives -1 for an identifier that is not in the list; passing that on to setCurrentIndex would
// clear the choice.
int IndexOf(const ColorBox& box, const char* identifier)
{
    return box.findText(QString::fromLatin1(identifier));
}

// Restores the application palette when a test ends, however it ends.
struct PaletteGuard {
    // The copy is taken when the guard is constructed, so declare the guard before the first
    // setPalette. A failed QCOMPARE or QVERIFY returns from the test function at once, which is
    // why the restoring is left to the destructor.
    QPalette saved = QApplication::palette();
    ~PaletteGuard() { QApplication::setPalette(saved); }
};

} // namespace

class ColorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void listsTheColoursInOrder();
    // Qt Test pairs a slot with the one of the same name plus _data, and runs the test once for
    // each row that one adds.
    void fixedColours_data();
    void fixedColours();
    void startsOnBlack();
    void systemColourFollowsThePalette_data();
    void systemColourFollowsThePalette();
    void closedBoxShowsTheChosenColour();
    void listShowsEightSixteenPixelItems();
};

void ColorBoxTest::listsTheColoursInOrder()
{
    const QStringList expected = {
        "clBlack",
        "clMaroon",
        "clGreen",
        "clOlive",
        "clNavy",
        "clPurple",
        "clTeal",
        "clGray",
        "clSilver",
        "clRed",
        "clLime",
        "clYellow",
        "clBlue",
        "clFuchsia",
        "clAqua",
        "clWhite",
        "clMoneyGreen",
        "clSkyBlue",
        "clCream",
        "clMedGray",
        "clScrollBar",
        "clBackground",
        "clActiveCaption",
        "clInactiveCaption",
        "clMenu",
        "clWindow",
        "clWindowFrame",
        "clMenuText",
        "clWindowText",
        "clCaptionText",
        "clActiveBorder",
        "clInactiveBorder",
        "clAppWorkSpace",
        "clHighlight",
        "clHighlightText",
        "clBtnFace",
        "clBtnShadow",
        "clGrayText",
        "clBtnText",
        "clInactiveCaptionText",
        "clBtnHighlight",
        "cl3DDkShadow",
        "cl3DLight",
        "clInfoText",
        "clInfoBk",
        "clGradientActiveCaption",
        "clGradientInactiveCaption",
    };
    ColorBox box;
    QStringList actual;
    for (int i = 0; i < box.count(); ++i)
        actual.append(box.itemText(i));
    QCOMPARE(actual, expected);
    QVERIFY(!box.isEditable());
    QCOMPARE(box.accessibleName(), QString("Background"));
    // One step outside the list at either end, -1 and 47, must give an invalid colour.
    QVERIFY(!box.ItemColor(-1).isValid());
    QVERIFY(!box.ItemColor(box.count()).isValid());
}

void ColorBoxTest::fixedColours_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("rgb");
    // The values are lower case because QColor::name() returns lower-case #rrggbb and the test
    // compares strings.
    const char* rows[][2] = {
        { "clBlack", "#000000" },
        { "clMaroon", "#800000" },
        { "clGreen", "#008000" },
        { "clOlive", "#808000" },
        { "clNavy", "#000080" },
        { "clPurple", "#800080" },
        { "clTeal", "#008080" },
        { "clGray", "#808080" },
        { "clSilver", "#c0c0c0" },
        { "clRed", "#ff0000" },
        { "clLime", "#00ff00" },
        { "clYellow", "#ffff00" },
        { "clBlue", "#0000ff" },
        { "clFuchsia", "#ff00ff" },
        { "clAqua", "#00ffff" },
        { "clWhite", "#ffffff" },
        { "clMoneyGreen", "#c0dcc0" },
        { "clSkyBlue", "#a6caf0" },
        { "clCream", "#fffbf0" },
        { "clMedGray", "#a0a0a4" },
    };
    for (const auto& row : rows)
        QTest::newRow(row[0]) << QString(row[0]) << QString(row[1]);
}

// The fixed colours do not depend on the desktop: a palette change leaves them alone.
void ColorBoxTest::fixedColours()
{
    QFETCH(QString, identifier);
    QFETCH(QString, rgb);
    PaletteGuard guard;
    ColorBox box;
    const int index = box.findText(identifier);
    QVERIFY(index >= 0 && index < 20);
    box.setCurrentIndex(index);
    QCOMPARE(box.SelectedColor().name(), rgb);
    // A palette built from a single button colour derives its other roles from it, so this changes
    // many roles at once.
    QApplication::setPalette(QPalette(QColor("#123456")));
    QCOMPARE(box.SelectedColor().name(), rgb);
}

void ColorBoxTest::startsOnBlack()
{
    ColorBox box;
    QCOMPARE(box.currentIndex(), 0);
    QCOMPARE(box.currentText(), QString("clBlack"));
    QCOMPARE(box.SelectedColor(), QColor(Qt::black));
}

void ColorBoxTest::systemColourFollowsThePalette_data()
{
    QTest::addColumn<QString>("identifier");
    // Group and role travel as plain ints, a type test data can hold without registration, and are
    // cast back to the enums when the palette is set.
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("role");
    QTest::newRow("clBtnFace") << "clBtnFace" << int(QPalette::Active) << int(QPalette::Button);
    QTest::newRow("clWindow") << "clWindow" << int(QPalette::Active) << int(QPalette::Base);
    QTest::newRow("clHighlight") << "clHighlight" << int(QPalette::Active)
                                 << int(QPalette::Highlight);
    QTest::newRow("clWindowText") << "clWindowText" << int(QPalette::Active) << int(QPalette::Text);
    QTest::newRow("clInfoBk") << "clInfoBk" << int(QPalette::Active) << int(QPalette::ToolTipBase);
    // The same role as clWindowText; only the Disabled group tells the two apart.
    QTest::newRow("clGrayText") << "clGrayText" << int(QPalette::Disabled) << int(QPalette::Text);
}

// A system colour is read from the desktop's palette when it is asked for, so a palette
// change after the choice shows, with no new choice and no signal.
void ColorBoxTest::systemColourFollowsThePalette()
{
    QFETCH(QString, identifier);
    QFETCH(int, group);
    QFETCH(int, role);
    PaletteGuard guard;
    ColorBox box;
    box.setCurrentIndex(box.findText(identifier));
    // Rules out a fixed colour, and also the -1 of an identifier that was not found.
    QVERIFY(box.currentIndex() >= 20);
    // Created after the choice, so the signal of that choice is not counted.
    QSignalSpy changes(&box, &QComboBox::currentIndexChanged);

    // Two colours in turn: a value remembered from the first round, #123456, would fail the
    // second, which expects #fedcba.
    for (const QColor colour : { QColor("#123456"), QColor("#fedcba") }) {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::ColorGroup(group), QPalette::ColorRole(role), colour);
        QApplication::setPalette(palette);
        QCOMPARE(box.SelectedColor(), colour);
        QCOMPARE(box.ItemColor(box.currentIndex()), colour);
    }
    QCOMPARE(changes.count(), 0);
}

// The square in the closed box is painted with the colour as it is at paint time.
void ColorBoxTest::closedBoxShowsTheChosenColour()
{
    PaletteGuard guard;
    ColorBox box;
    box.resize(97, 22);
    const QColor red("#ff0000");
    // A count of zero beforehand shows that the red pixels counted next come from the chosen
    // colour alone.
    QCOMPARE(CountPixels(box.grab().toImage(), red), 0);
    box.setCurrentIndex(IndexOf(box, "clRed"));
    // The square is 12 x 12 inside a one-pixel black outline.
    QCOMPARE(CountPixels(box.grab().toImage(), red), 10 * 10);

    const QColor face("#3c9a21");
    box.setCurrentIndex(IndexOf(box, "clBtnFace"));
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Button, face);
    QApplication::setPalette(palette);
    // A lower bound, since the style may paint other parts of the box in the Button colour too.
    QVERIFY(CountPixels(box.grab().toImage(), face) >= 10 * 10);
}

// The dropped-down list shows eight 16-pixel items at a time, wide enough for the longest
// identifier.
void ColorBoxTest::listShowsEightSixteenPixelItems()
{
    ColorBox box;
    box.resize(97, 22);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.showPopup();
    QAbstractItemView* list = box.view();
    QTRY_VERIFY(list->isVisible());
    // The first fixed colour, the first system colour and the last entry.
    for (int row : { 0, 20, 46 })
        QCOMPARE(list->sizeHintForRow(row), ColorBox::kItemHeight);
    QCOMPARE(list->visualRect(box.model()->index(0, 0)).height(), ColorBox::kItemHeight);
    // Whole-number division lets a partly filled row pass: with 16-pixel items, heights from 128
    // to 143 all give 8.
    QCOMPARE(list->viewport()->height() / ColorBox::kItemHeight, ColorBox::kVisibleItems);
    QVERIFY(list->viewport()->width() >= list->sizeHintForColumn(0));
    box.hidePopup();
}

QTEST_MAIN(ColorBoxTest)
#include "ColorBoxTest.moc"
