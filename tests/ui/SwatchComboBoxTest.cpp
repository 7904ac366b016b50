#include "widgets/SwatchComboBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

namespace {

constexpr int kItems = 32;

QColor SwatchOf(int item)
{
    return QColor::fromHsv(item * 11, 200, 220);
}

// What DrawColorSwatch leaves in a rectangle of the item's size: the one-pixel frame
// untouched, a one-pixel outline in `pen`, the rest in `fill`.
enum class Expect { Untouched, Outline, Fill };

Expect Expected(const QRect& item, int x, int y)
{
    const QRect swatch = item.adjusted(1, 1, -1, -1);
    if (!swatch.contains(x, y))
        return Expect::Untouched;
    if (x == swatch.left() || x == swatch.right() || y == swatch.top() || y == swatch.bottom())
        return Expect::Outline;
    return Expect::Fill;
}

// Compares every pixel of `region` in `image` with a swatch drawn over `background`; on a
// mismatch names the first differing pixel and both colours.
void CheckSwatch(const QImage& image, const QRect& item, const QColor& background,
    const QColor& pen, const QColor& fill)
{
    for (int y = item.top(); y <= item.bottom(); ++y) {
        for (int x = item.left(); x <= item.right(); ++x) {
            const Expect expect = Expected(item, x, y);
            const QColor wanted = expect == Expect::Fill ? fill
                : expect == Expect::Outline              ? pen
                                                         : background;
            const QColor actual = image.pixelColor(x, y);
            QVERIFY2(actual.rgb() == wanted.rgb(),
                qPrintable(QString("pixel %1,%2 is %3, expected %4")
                               .arg(x)
                               .arg(y)
                               .arg(actual.name(), wanted.name())));
        }
    }
}

struct Fixture {
    SwatchComboBox box;
    QList<int> drawn;

    Fixture()
    {
        for (int i = 0; i < kItems; ++i)
            box.addItem(QString());
        box.SetDrawItem([this](QPainter& painter, int item, const QRect& rect) {
            drawn.append(item);
            DrawColorSwatch(painter, rect, SwatchOf(item));
        });
        box.resize(41, 19);
    }
};

} // namespace

class SwatchComboBoxTest : public QObject {
    Q_OBJECT

private slots:
    void drawColorSwatch_data();
    void drawColorSwatch();
    void closedBoxDrawsOnlyTheCallback();
    void listDrawsEveryItemTheSameWay();
    void namesTheSchemes();
};

void SwatchComboBoxTest::drawColorSwatch_data()
{
    QTest::addColumn<QRect>("item");
    QTest::addColumn<QColor>("pen");
    QTest::newRow("selector item") << QRect(3, 2, 24, 13) << QColor(Qt::black);
    QTest::newRow("at the origin") << QRect(0, 0, 10, 6) << QColor(Qt::black);
    QTest::newRow("coloured pen") << QRect(3, 2, 24, 13) << QColor("#1040c0");
    QTest::newRow("swatch only outline") << QRect(5, 5, 4, 4) << QColor(Qt::black);
    QTest::newRow("single pixel swatch") << QRect(5, 5, 3, 3) << QColor(Qt::black);
    QTest::newRow("no room for a swatch") << QRect(5, 5, 2, 7) << QColor(Qt::black);
}

void SwatchComboBoxTest::drawColorSwatch()
{
    QFETCH(QRect, item);
    QFETCH(QColor, pen);
    const QColor background("#5a5a5a");
    const QColor fill("#e0a010");
    QImage image(32, 20, QImage::Format_RGB32);
    image.fill(background);
    {
        QPainter painter(&image);
        painter.setPen(pen);
        painter.setBrush(Qt::red);
        DrawColorSwatch(painter, item, fill);
        // The painter is left as it was given.
        QCOMPARE(painter.pen().color(), pen);
        QCOMPARE(painter.brush().color(), QColor(Qt::red));
    }
    CheckSwatch(image, item, background, pen, fill);
    // Nothing outside the item's rectangle changes.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!item.contains(x, y))
                QCOMPARE(image.pixelColor(x, y), background);
        }
    }
}

// The closed box shows the current item through the callback, on the list's background,
// with no text, focus or selection marks inside the item.
void SwatchComboBoxTest::closedBoxDrawsOnlyTheCallback()
{
    Fixture fixture;
    SwatchComboBox& box = fixture.box;
    QVERIFY(!box.isEditable());
    const QRect item = box.CurrentItemRect();
    QCOMPARE(item.height(), SwatchComboBox::kItemHeight);
    QVERIFY(item.width() > 2);
    QVERIFY(QRect(QPoint(0, 0), box.size()).contains(item));
    const QColor base = box.palette().color(QPalette::Base);

    for (int current : { 22, 11, 0 }) {
        box.setCurrentIndex(current);
        box.setFocus();
        fixture.drawn.clear();
        const QImage image = box.grab().toImage();
        QCOMPARE(fixture.drawn, QList<int> { current });
        CheckSwatch(image, item, base, Qt::black, SwatchOf(current));
    }

    // With no current item nothing is drawn through the callback.
    box.setCurrentIndex(-1);
    fixture.drawn.clear();
    const QImage empty = box.grab().toImage();
    QVERIFY(fixture.drawn.isEmpty());
    QCOMPARE(empty.pixelColor(item.center()), base);
}

// The dropped-down list holds 13-pixel items, 16 of them in view, each drawn by the
// callback alone: the current item looks like every other one.
void SwatchComboBoxTest::listDrawsEveryItemTheSameWay()
{
    Fixture fixture;
    SwatchComboBox& box = fixture.box;
    box.setCurrentIndex(22);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.showPopup();
    QAbstractItemView* list = box.view();
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(box.maxVisibleItems(), SwatchComboBox::kVisibleItems);

    const QModelIndex current = box.model()->index(22, 0);
    QCOMPARE(list->visualRect(current).height(), SwatchComboBox::kItemHeight);
    QCOMPARE(list->sizeHintForRow(0), SwatchComboBox::kItemHeight);
    const int rowsInView = list->viewport()->height() / SwatchComboBox::kItemHeight;
    QCOMPARE(rowsInView, SwatchComboBox::kVisibleItems);
    QVERIFY(list->verticalScrollBar()->maximum() > 0);

    list->scrollTo(current);
    fixture.drawn.clear();
    const QImage image = list->viewport()->grab().toImage();
    QVERIFY(fixture.drawn.contains(22));
    const QColor base = list->palette().color(QPalette::Base);
    const int firstRow = list->indexAt(QPoint(0, 0)).row();
    for (int row = firstRow; row < firstRow + SwatchComboBox::kVisibleItems; ++row) {
        const QRect rect = list->visualRect(box.model()->index(row, 0));
        CheckSwatch(image, rect, base, Qt::black, SwatchOf(row));
    }
    box.hidePopup();
}

// The swatches alone do not say which scheme is which: the tooltips and accessible names
// do, following the current item, while the items keep no text (typing chooses nothing).
void SwatchComboBoxTest::namesTheSchemes()
{
    Fixture fixture;
    SwatchComboBox& box = fixture.box;
    box.setCurrentIndex(22);
    box.NameSchemes(QStringLiteral("Color 1"));
    QCOMPARE(box.toolTip(), QString("Color 1, scheme 22"));
    QCOMPARE(box.accessibleName(), QString("Color 1, scheme 22"));
    box.setCurrentIndex(3);
    QCOMPARE(box.toolTip(), QString("Color 1, scheme 3"));
    QCOMPARE(box.accessibleName(), QString("Color 1, scheme 3"));
    for (int item : { 0, 11, kItems - 1 }) {
        const QString name = QString("scheme %1").arg(item);
        QCOMPARE(box.itemData(item, Qt::ToolTipRole).toString(), name);
        QCOMPARE(box.itemData(item, Qt::AccessibleTextRole).toString(), name);
        QVERIFY(box.itemText(item).isEmpty());
    }
}

QTEST_MAIN(SwatchComboBoxTest)
#include "SwatchComboBoxTest.moc"
