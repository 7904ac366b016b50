// What the magnifier and the contact sheet share as tool windows: where they open (on
// screens of three sizes, in either order, with and without a window manager's frame),
// Escape in one of their lists, and where the focus goes when one closes.
#include "ContactSheetFixture.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <common/ToolWindowKeys.h>
#include <common/ToolWindowPlacement.h>

using namespace sheetfixture;

class ToolWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void OpenClearOfEachOtherAndOnTheScreen();
    void EscapeInAListClosesOnlyTheList();
    void EscapeInACompleterClosesOnlyItsPopup();
    void ClosingGivesTheFocusBackToTheOpener();
};

namespace {

QString Describe(const QRect& r)
{
    return QString("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

// Escape pressed in `window`, as the keyboard gives it: to the window's focus widget.
void PressEscape(QWidget* window)
{
    QWidget* focus = window->focusWidget();
    QTest::keyClick(focus != nullptr ? focus : window, Qt::Key_Escape);
}

// Escape from the keyboard: to the open popup (its focus widget) when there is one, else to
// the focus widget, as the application routes it.
void KeyboardEscape()
{
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
}

// Makes `window` active and waits until the application has it as its active window
// (QTest::qWaitForWindowActive returns once the platform's window is, which can be before).
bool Activate(QWidget* window)
{
    window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

bool BecomesActive(QWidget* window)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

} // namespace

void ToolWindowsTest::OpenClearOfEachOtherAndOnTheScreen()
{
    // The real windows' sizes: the main window's frame, each tool's first size and least size.
    Sheeted s;
    s.Form->Magnifier1->trigger();
    TMagnifier* mag = s.Form->Magnifier();
    QVERIFY(QTest::qWaitForWindowExposed(mag));
    struct Tool {
        const char* Name;
        QSize Size;
        QSize Least;
    };
    const Tool magnifier { "magnifier",
        QSize(TMagnifier::kDefaultWidth, TMagnifier::kDefaultHeight), mag->minimumSizeHint() };
    const Tool sheet { "sheet", QSize(TContactSheet::kDefaultWidth, TContactSheet::kDefaultHeight),
        s.Sheet->minimumSizeHint() };
    const QSize mainClient = s.Form->size();

    const QSize screens[] = { { 1280, 800 }, { 1920, 1080 }, { 1024, 768 } };
    // No window manager, and one that frames each window with a title bar.
    const QMargins frames[] = { {}, { 4, 28, 4, 4 } };
    for (const QSize screen : screens) {
        for (const QMargins frame : frames) {
            for (const bool magnifierFirst : { true, false }) {
                const Tool& first = magnifierFirst ? magnifier : sheet;
                const Tool& second = magnifierFirst ? sheet : magnifier;
                const QString where = QString("%1x%2, frame top %3, %4 first")
                                          .arg(screen.width())
                                          .arg(screen.height())
                                          .arg(frame.top())
                                          .arg(first.Name);
                ToolWindowRoom room;
                // A desktop's panel takes the top of the screen; the main window is centred.
                room.Available = QRect(0, 24, screen.width(), screen.height() - 24);
                const QSize mainFrame = mainClient.grownBy(frame);
                room.Owner = QRect(
                    room.Available.center() - QPoint(mainFrame.width() / 2, mainFrame.height() / 2),
                    mainFrame);
                room.Frame = frame;
                room.Size = first.Size;
                room.Least = first.Least;
                const QRect a = PlaceToolWindow(room);
                room.Taken = { a };
                room.Size = second.Size;
                room.Least = second.Least;
                const QRect b = PlaceToolWindow(room);
                const QString placed = where + ": " + Describe(a) + " then " + Describe(b)
                    + ", main window " + Describe(room.Owner);
                for (const auto& [rect, tool] :
                    { std::pair { a, &first }, std::pair { b, &second } }) {
                    QVERIFY2(room.Available.contains(rect), qPrintable(placed));
                    QVERIFY2(!rect.intersects(room.Owner), qPrintable(placed));
                    QVERIFY2(rect.width() >= tool->Least.width() + frame.left() + frame.right()
                            && rect.height() >= tool->Least.height() + frame.top() + frame.bottom(),
                        qPrintable(placed));
                }
                QVERIFY2(!a.intersects(b), qPrintable(placed));
                // Where the screen has the room, each keeps its whole size (never less than
                // its least, which a wide face can make the larger), top-aligned with the
                // main window.
                if (screen.width() >= 1920) {
                    QCOMPARE(a.size(), first.Size.expandedTo(first.Least).grownBy(frame));
                    QCOMPARE(b.size(), second.Size.expandedTo(second.Least).grownBy(frame));
                    QVERIFY2(a.top() == room.Owner.top() && b.top() == room.Owner.top(),
                        qPrintable(placed));
                }
            }
        }
    }

    // A screen too small for both beside the main window: the second covers the first
    // rather than the main window, and both stay on the screen.
    ToolWindowRoom small;
    small.Available = QRect(0, 0, 800, 600);
    small.Owner = QRect(QPoint(210, 120), mainClient);
    small.Size = sheet.Size;
    small.Least = sheet.Least;
    const QRect a = PlaceToolWindow(small);
    small.Taken = { a };
    small.Size = magnifier.Size;
    small.Least = magnifier.Least;
    const QRect b = PlaceToolWindow(small);
    for (const QRect& r : { a, b }) {
        QVERIFY2(small.Available.contains(r), qPrintable(Describe(r)));
        QVERIFY2(!r.intersects(small.Owner), qPrintable(Describe(r)));
    }
}

void ToolWindowsTest::EscapeInAListClosesOnlyTheList()
{
    Sheeted s;
    s.Form->Magnifier1->trigger();
    TMagnifier* mag = s.Form->Magnifier();
    QVERIFY(QTest::qWaitForWindowExposed(mag));
    const struct {
        QWidget* Window;
        QComboBox* List;
    } lists[] = { { s.Sheet, s.Sheet->CellSizeBox }, { mag, mag->ZoomBox } };
    for (const auto& l : lists) {
        for (const bool byMouse : { false, true }) {
            QVERIFY2(l.Window->isVisible(), qPrintable(l.Window->objectName()));
            QVERIFY(Activate(l.Window));
            if (byMouse) {
                QTest::mouseClick(l.List, Qt::LeftButton);
            } else {
                l.List->setFocus();
                QTest::keyClick(l.List, Qt::Key_Down, Qt::AltModifier);
            }
            QTRY_VERIFY(l.List->view()->isVisible());
            QWidget* popup = QApplication::activePopupWidget();
            QVERIFY(popup != nullptr);
            KeyboardEscape();
            QTRY_VERIFY(!l.List->view()->isVisible());
            QVERIFY2(l.Window->isVisible(),
                qPrintable(l.Window->objectName() + (byMouse ? " by mouse" : " by keyboard")));
            // The offscreen platform activates the list's popup as a window of its own and
            // leaves no window active when it closes; a desktop keeps the window active.
            QVERIFY(Activate(l.Window));
            // Escape in the window itself still closes it; the menu brings it back.
            PressEscape(l.Window);
            QVERIFY(!l.Window->isVisible());
            (l.Window == mag ? s.Form->Magnifier1 : s.Form->ContactSheet1)->trigger();
            QVERIFY(QTest::qWaitForWindowExposed(l.Window));
        }
    }
}

void ToolWindowsTest::EscapeInACompleterClosesOnlyItsPopup()
{
    QWidget window(nullptr, Qt::Tool);
    auto* edit = new QLineEdit(&window);
    auto* completer = new QCompleter(QStringList { "alpha", "alpine", "beta" }, edit);
    edit->setCompleter(completer);
    CloseOnEscape(window);
    window.show();
    QVERIFY(Activate(&window));
    edit->setFocus();
    QTest::keyClicks(edit, "al");
    QTRY_VERIFY(completer->popup()->isVisible());
    KeyboardEscape();
    QTRY_VERIFY(!completer->popup()->isVisible());
    QVERIFY(window.isVisible());
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

void ToolWindowsTest::ClosingGivesTheFocusBackToTheOpener()
{
    Sheeted s;
    // The magnifier opened from the sheet (Enter on its current cell): closing it makes the
    // sheet active again, not the main window; closing the sheet then makes the main window
    // active.
    QVERIFY(Activate(s.Sheet));
    QTest::keyClick(s.Sheet->View, Qt::Key_Return);
    TMagnifier* mag = s.Form->Magnifier();
    QVERIFY(mag != nullptr);
    QVERIFY(BecomesActive(mag));
    PressEscape(mag);
    QVERIFY(!mag->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(s.Sheet));
    PressEscape(s.Sheet);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(s.Form.get()));

    // Opened from the main window, it gives the focus back to the main window even while
    // the sheet is open.
    s.Form->ContactSheet1->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(s.Sheet));
    QVERIFY(Activate(s.Form.get()));
    s.Form->Magnifier1->trigger();
    QVERIFY(BecomesActive(mag));
    PressEscape(mag);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(s.Form.get()));

    // Closed while another window is active, it leaves the focus where it is.
    s.Form->Magnifier1->trigger();
    QVERIFY(BecomesActive(mag));
    QVERIFY(Activate(s.Sheet));
    s.Form->Magnifier1->trigger(); // unchecked: hidden from the menu's shortcut
    QVERIFY(!mag->isVisible());
    QApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(s.Sheet));
}

QTEST_MAIN(ToolWindowsTest)
#include "ToolWindowsTest.moc"
