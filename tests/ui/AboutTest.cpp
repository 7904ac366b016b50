/*
 * Checks the About box against fixed positions, sizes and texts, then uses it as a user would. The
 * layout tests read the widgets of a box that is never shown, one table row per control. The tests
 * that close it must act from inside its modal loop, so they hand their clicks and keys to a
 * helper that queues them before the loop starts. Each test makes its own box, so typed text does
 * not carry over from one to the next.
 */
#include "about/About.h"

#include "widgets/Icons.h"

#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>

namespace {

// Runs `action` on the dialog once its modal loop is running.
template<typename Action> int ExecWith(TAboutBox& box, Action action)
{
    // A timer of zero fires only once an event loop runs, and exec, called below, is what starts
    // it. Should the box never become visible, the check leaves this lambda without running the
    // action, and the second timer ends the loop.
    QTimer::singleShot(0, &box, [&box, action] {
        QTRY_VERIFY(box.isVisible());
        action();
    });
    // A dialog that does not close fails the test instead of hanging it.
    QTimer::singleShot(5000, &box, [&box] {
        // -1 is neither Accepted nor Rejected, so a caller that compares the result sees that the
        // time ran out.
        if (box.isVisible())
            box.done(-1);
    });
    return box.exec();
}

} // namespace

class AboutTest : public QObject {
    Q_OBJECT

private slots:
    void dialogFrame();
    void controls_data();
    void controls();
    void labelsFitTheirPanel();
    void pictureIsStretchedWithoutSmoothing();
    void memoStartsWithTheHelpText();
    void okClosesWithAccepted_data();
    void okClosesWithAccepted();
    void typedTextStaysWhenShownAgain();
    void centredOnTheScreen();
};

void AboutTest::dialogFrame()
{
    TAboutBox box;
    QCOMPARE(box.objectName(), QString("AboutBox"));
    QCOMPARE(box.windowTitle(), QString("About"));
    QCOMPARE(box.size(), QSize(298, 252));
    // The smallest and the largest size both equal the size itself, so the user cannot resize the
    // box.
    QCOMPARE(box.minimumSize(), QSize(298, 252));
    QCOMPARE(box.maximumSize(), QSize(298, 252));
    QVERIFY(!box.isSizeGripEnabled());
    QVERIFY(!(box.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(box.windowFlags() & Qt::WindowContextHelpButtonHint));
    // The font is set in pixels, not points, so the fixed positions still suit the text at another
    // screen resolution.
    QCOMPARE(box.font().pixelSize(), 11);
}

// One row per control, with positions relative to its parent. An empty text means that the row
// does not pin the wording, not that the control must be blank.
void AboutTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry"); // an empty size: the label's own size
    QTest::addColumn<QString>("text");
    const QString dialog = "AboutBox";
    const QString panel = "Panel1";
    QTest::newRow("Panel1") << "Panel1" << dialog << QRect(8, 8, 281, 105) << QString();
    QTest::newRow("ProgramIcon") << "ProgramIcon" << panel << QRect(8, 8, 65, 57) << QString();
    QTest::newRow("ProductName") << "ProductName" << panel << QRect(128, 12, 0, 0) << "Spriteglass";
    // The version is joined to the word before it by the preprocessor, so the macro has to be a
    // string literal.
    QTest::newRow("Version") << "Version" << panel << QRect(160, 32, 0, 0)
                             << "Version " SPRITEGLASS_PROJECT_VERSION;
    QTest::newRow("Copyright") << "Copyright" << panel << QRect(120, 50, 0, 0) << QString();
    QTest::newRow("Label1") << "Label1" << panel << QRect(40, 72, 0, 0)
                            << "NOTE: images displayed by this program are";
    QTest::newRow("Label2") << "Label2" << panel << QRect(80, 88, 0, 0) << QString();
    QTest::newRow("OKButton") << "OKButton" << dialog << QRect(118, 220, 75, 25) << "OK";
    QTest::newRow("Memo1") << "Memo1" << dialog << QRect(8, 120, 281, 89) << QString();
}

void AboutTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    TAboutBox box;
    // The search goes through all levels below the box, so finding the control does not prove that
    // it sits in the right parent; that is compared next.
    auto* widget = box.findChild<QWidget*>(name);
    QVERIFY2(widget != nullptr, qPrintable(name));
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->pos(), geometry.topLeft());
    if (!geometry.size().isEmpty())
        QCOMPARE(widget->size(), geometry.size());

    // Stays empty for the panel, the picture and the memo, which skips the accessible name and
    // font checks for them.
    QString shown;
    if (auto* label = qobject_cast<QLabel*>(widget))
        shown = label->text();
    else if (auto* button = qobject_cast<QPushButton*>(widget))
        shown = button->text();
    if (!text.isEmpty())
        QCOMPARE(shown, text);
    if (!shown.isEmpty()) {
        // Compared with what is on screen, not with the table, so it also covers labels whose
        // wording the table leaves open.
        QCOMPARE(widget->accessibleName(), shown);
        QVERIFY(widget->font().pixelSize() == 11);
    }
}

// Every line inside the panel is drawn whole: none runs under the panel's frame.
void AboutTest::labelsFitTheirPanel()
{
    if (QFontDatabase::families().isEmpty())
        QSKIP("No fonts on this platform (Qt's offscreen one on Windows): text cannot be "
              "measured as a desktop draws it.");
    TAboutBox box;
    // The contents rectangle leaves out the frame and uses the panel's own coordinates, as the
    // label positions do, so the two can be compared directly.
    const QRect inside = box.Panel1->contentsRect();
    for (QLabel* label : { box.ProductName, box.Version, box.Copyright, box.Label1, box.Label2 }) {
        QVERIFY(!label->text().isEmpty());
        // The label is as tall as its line, so its text's ink lies at the line's baseline.
        QCOMPARE(label->size(), label->sizeHint());
        const QFontMetrics metrics = label->fontMetrics();
        // The ink rectangle is measured from the baseline, so its top is usually negative. Adding
        // the label's position and the ascent moves it into the panel: ink from -8 in a label at y
        // 12 with an ascent of 10 starts at 12 + 10 - 8 = 14.
        const QRect text = metrics.tightBoundingRect(label->text())
                               .translated(label->x(), label->y() + metrics.ascent());
        QVERIFY2(inside.contains(text),
            qPrintable(QString("%1 needs %2 x %3 pixels at %4,%5 inside %6,%7 - %8,%9")
                           .arg(label->objectName())
                           .arg(text.width())
                           .arg(text.height())
                           .arg(text.left())
                           .arg(text.top())
                           .arg(inside.left())
                           .arg(inside.top())
                           .arg(inside.right())
                           .arg(inside.bottom())));
    }
    // The note's second half speaks of the game's makers in general words.
    QVERIFY(box.Label2->text().contains("game"));
}

void AboutTest::pictureIsStretchedWithoutSmoothing()
{
    TAboutBox box;
    // Both sides are compared as plain color values, so the shown picture is first brought to a
    // format that stores them directly.
    const QImage shown = box.ProgramIcon->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown.size(), QSize(65, 57));
    const QImage original = ProgramIconImage();
    // Without smoothing every shown pixel is a copy of one of the picture's own pixels.
    QSet<QRgb> allowed;
    for (int y = 0; y < original.height(); ++y) {
        for (int x = 0; x < original.width(); ++x)
            allowed.insert(original.pixel(x, y));
    }
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            QVERIFY2(allowed.contains(shown.pixel(x, y)),
                qPrintable(QString("blended pixel at %1,%2").arg(x).arg(y)));
    }
    // The corners show that the whole picture is stretched, not cropped. With 32 pixels each way,
    // column 64 of 65 comes from 64 x 32 / 65 = 31.5 and row 56 of 57 from 31.4, both cut to 31.
    QCOMPARE(shown.pixel(0, 0), original.pixel(0, 0));
    QCOMPARE(shown.pixel(64, 56), original.pixel(31, 31));
}

void AboutTest::memoStartsWithTheHelpText()
{
    TAboutBox box;
    QPlainTextEdit* memo = box.Memo1;
    QVERIFY(!memo->isReadOnly());
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);

    // The plain text breaks only at real line ends, not where the widget wraps, so the count does
    // not depend on the font or the width.
    const QStringList lines = memo->toPlainText().split('\n');
    QCOMPARE(lines.size(), 6);
    const QString first = "This utility program displays the graphics images used within the "
                          "commercial game: ";
    QVERIFY(lines[0].startsWith(first));
    QVERIFY(lines[0].mid(first.size()).startsWith("RollerCoaster Tycoon"));
    QCOMPARE(lines[1],
        QString("You can enter an index number or click on the arrow buttons to move through "
                "the images. The color assignment can be modified with the color selection "
                "boxes. There is no provision for saving images."));
    QCOMPARE(lines[2], QString());
    const QString fourthStart
        = "This utility program was written to promote enjoyment of the commercial game. You "
          "must have a legitimate installation of the game in order to use this utility. This "
          "utility program is in no way ";
    const QString fourthEnd = " You should NOT bother them with any questions/complaints/etc "
                              "regarding this utility!";
    QVERIFY(lines[3].startsWith(fourthStart));
    QVERIFY(lines[3].endsWith(fourthEnd));
    // The words between the two known ends are cut out, so that their exact wording stays free and
    // only their sense is checked.
    const QString disclaimer
        = lines[3].mid(fourthStart.size(), lines[3].size() - fourthStart.size() - fourthEnd.size());
    QVERIFY2(
        disclaimer.contains("not") || disclaimer.startsWith("supported"), qPrintable(disclaimer));
    QCOMPARE(lines[4], QString());
    QCOMPARE(lines[5],
        QString("This utility is provided \"as-is\" and is not warranted in any way. It was "
                "tested only with the US version of the Loopy Landscapes expansion."));
}

void AboutTest::okClosesWithAccepted_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("click") << false;
    QTest::newRow("Enter on the default button") << true;
}

void AboutTest::okClosesWithAccepted()
{
    QFETCH(bool, byKey);
    TAboutBox box;
    // The Enter case below sends its key to the box and not to the button, so it depends on this
    // button being the default one.
    QVERIFY(box.OKButton->isDefault());
    const int result = ExecWith(box, [&box, byKey] {
        if (byKey)
            QTest::keyClick(&box, Qt::Key_Return);
        else
            QTest::mouseClick(box.OKButton, Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    // A box that accepted but stayed open would pass the result check alone.
    QVERIFY(!box.isVisible());
}

// The box is made once and reused: showing it again keeps what the user typed.
void AboutTest::typedTextStaysWhenShownAgain()
{
    TAboutBox box;
    ExecWith(box, [&box] {
        box.Memo1->setFocus();
        // Without this the text would go in at the cursor's place, which need not be the end of
        // the memo.
        box.Memo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(box.Memo1, " typed");
        box.OKButton->click();
    });
    QVERIFY(box.Memo1->toPlainText().endsWith("expansion. typed"));
    // The same object is shown a second time, and this time nothing is typed.
    QCOMPARE(ExecWith(box, [&box] { box.OKButton->click(); }), int(QDialog::Accepted));
    QVERIFY(box.Memo1->toPlainText().endsWith("expansion. typed"));
    // Still six lines: showing the box again has not added the help text a second time.
    QCOMPARE(box.Memo1->toPlainText().split('\n').size(), 6);
}

void AboutTest::centredOnTheScreen()
{
    TAboutBox box;
    box.show();
    // The window system may place the window only as it appears, so its position is read after
    // that.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The available area leaves out task bars and docks, so this centre can differ from that of
    // the full screen.
    const QPoint screenCentre = box.screen()->availableGeometry().center();
    const QPoint boxCentre = box.frameGeometry().center();
    // Two pixels are allowed because halving odd sizes rounds, once across and once down.
    QVERIFY2((boxCentre - screenCentre).manhattanLength() <= 2,
        qPrintable(QString("centre %1,%2, screen centre %3,%4")
                       .arg(boxCentre.x())
                       .arg(boxCentre.y())
                       .arg(screenCentre.x())
                       .arg(screenCentre.y())));
    // Moved away and shown again, it is centred again.
    box.hide();
    // Far enough from the centre that a box which merely kept its last position would fail below.
    box.move(0, 0);
    box.show();
    // Retried because the new position may arrive some events after the call that shows the box.
    QTRY_VERIFY((box.frameGeometry().center() - screenCentre).manhattanLength() <= 2);
}

// The class is declared in a source file, so the code moc makes for its signals and slots has to
// be included here as well, or the test does not link.
QTEST_MAIN(AboutTest)
#include "AboutTest.moc"
