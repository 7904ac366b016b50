// The program's one table of keys against what its windows answer to: every QAction and
// QShortcut with keys, found by walking each window's objects, is a row of that window's;
// every row of a command is answered there, once; the Keyboard Shortcuts window, from F1 or
// Ctrl+? in any window, shows every row; File > Quit ends the program; and the guide's page
// of keys holds the table as it stands.
#include "MainFixture.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTreeWidget>
#include <about/About.h>
#include <common/Shortcuts.h>
#include <help/KeyboardShortcuts.h>
#include <magnifier/Magnifier.h>
#include <optional>
#include <sheet/ContactSheet.h>
#ifndef Q_OS_WIN
#include <folders/FolderDialog.h>
#endif

using namespace fixture;
using shortcuts::Command;
using shortcuts::Window;

namespace {

// One key that a window answers to, and what answers it.
struct Answer {
    Window window;
    QKeySequence key;
    QString source;
};

QString Describe(const QObject* object)
{
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(object->metaObject()->className()), object->objectName());
}

// The table's window a top-level widget is, if it is one of the table's.
std::optional<Window> TableWindow(const QWidget* widget)
{
    if (qobject_cast<const TMainForm*>(widget))
        return Window::Main;
    if (qobject_cast<const TMagnifier*>(widget))
        return Window::Magnifier;
    if (qobject_cast<const TContactSheet*>(widget))
        return Window::ContactSheet;
#ifndef Q_OS_WIN
    if (qobject_cast<const FolderDialog*>(widget))
        return Window::FolderDialog;
#endif
    return std::nullopt;
}

// The keys answered below `object`, without going into another window (a menu belongs to
// the window whose menu bar holds it). A key that works from every window belongs to
// Window::Every whichever window holds it.
void Collect(const QObject* object, std::optional<Window> window, const QString& windowName,
    QList<Answer>& answers, QStringList& strays)
{
    for (const QObject* child : object->children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget && widget->isWindow() && !qobject_cast<const QMenu*>(widget))
            continue;
        QList<QKeySequence> keys;
        Qt::ShortcutContext context = Qt::WindowShortcut;
        if (const auto* shortcut = qobject_cast<const QShortcut*>(child)) {
            keys = shortcut->keys();
            context = shortcut->context();
        } else if (const auto* action = qobject_cast<const QAction*>(child)) {
            keys = action->shortcuts();
            context = action->shortcutContext();
        }
        for (const QKeySequence& key : keys) {
            if (!window) {
                strays << QStringLiteral("%1 in %2: %3")
                              .arg(key.toString(), windowName, Describe(child));
                continue;
            }
            answers.push_back({ context == Qt::ApplicationShortcut ? Window::Every : *window, key,
                Describe(child) });
        }
        Collect(child, window, windowName, answers, strays);
    }
}

// Whether a key of `a` and the same key of `b` would both be live at once: a key of every
// window is live everywhere, and the main window's own keys also work while one of its
// tool windows (the magnifier, the contact sheet) is active.
bool ShareKeys(Window a, Window b)
{
    if (a == b || a == Window::Every || b == Window::Every)
        return true;
    const auto toolOfMain
        = [](Window w) { return w == Window::Magnifier || w == Window::ContactSheet; };
    return (a == Window::Main && toolOfMain(b)) || (b == Window::Main && toolOfMain(a));
}

// Every window the program has, each open, with its keys.
struct Everything {
    testsupport::TempDir Dir;
    TMainForm Form { InstallGame(Dir, SmallSet(4)) };
    TAboutBox About { &Form };
#ifndef Q_OS_WIN
    FolderDialog Folders { &Form, QStringLiteral("Open Game Folder"), QString() };
#endif

    Everything()
    {
        Form.show();
        Form.Magnifier1->trigger();
        Form.ContactSheet1->trigger();
        Form.KeyboardShortcuts1->trigger();
    }

    QList<Answer> Answers(QStringList& strays) const
    {
        QList<Answer> answers;
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            // Menus and lists that drop down are walked with the window they belong to.
            if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
                continue;
            Collect(window, TableWindow(window), Describe(window), answers, strays);
        }
        return answers;
    }
};

TKeyboardShortcuts* ShortcutsWindow(const TMainForm& form)
{
    return form.findChild<TKeyboardShortcuts*>();
}

} // namespace

class ShortcutsTest : public QObject {
    Q_OBJECT

private slots:
    void EveryKeyIsARowOfItsWindow();
    void EveryCommandIsAnsweredOnce();
    void TheTableOpensFromEveryWindow_data();
    void TheTableOpensFromEveryWindow();
    void QuitEndsTheProgram();
    void TheGuideHoldsTheTable();
};

void ShortcutsTest::EveryKeyIsARowOfItsWindow()
{
    Everything all;
    QStringList strays;
    const QList<Answer> answers = all.Answers(strays);
    QVERIFY2(strays.isEmpty(),
        qPrintable(
            "keys in a window the table does not know: " + strays.join(QStringLiteral("; "))));
    QVERIFY(!answers.isEmpty());
    for (const Answer& answer : answers) {
        bool inTable = false;
        for (const shortcuts::Row& row : shortcuts::Rows())
            inTable = inTable || (row.window == answer.window && row.keys.contains(answer.key));
        QVERIFY2(inTable,
            qPrintable(QStringLiteral("%1 answers %2 (%3), which the table does not list there")
                           .arg(shortcuts::WindowName(answer.window), answer.key.toString(),
                               answer.source)));
    }
}

void ShortcutsTest::EveryCommandIsAnsweredOnce()
{
    Everything all;
    QStringList strays;
    const QList<Answer> answers = all.Answers(strays);
    for (const shortcuts::Row& row : shortcuts::Rows()) {
        if (row.command == Command::None)
            continue;
        QVERIFY2(!row.keys.isEmpty(), qPrintable(row.action));
        for (const QKeySequence& key : row.keys) {
            QStringList answeredBy;
            QStringList alsoBy;
            for (const Answer& answer : answers) {
                if (answer.key != key)
                    continue;
                if (answer.window == row.window)
                    answeredBy << answer.source;
                else if (ShareKeys(answer.window, row.window))
                    alsoBy << shortcuts::WindowName(answer.window) + ": " + answer.source;
            }
            const QString what
                = QStringLiteral("%1 in the %2 table (%3)")
                      .arg(key.toString(), shortcuts::WindowName(row.window), row.action);
            QVERIFY2(!answeredBy.isEmpty(), qPrintable(what + " is answered by nothing"));
            // Two shortcuts live at once on one key: Qt runs neither.
            QVERIFY2(answeredBy.size() == 1 && alsoBy.isEmpty(),
                qPrintable(what + " is answered more than once: "
                    + (answeredBy + alsoBy).join(QStringLiteral(", "))));
        }
    }
}

void ShortcutsTest::TheTableOpensFromEveryWindow_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F1 in the main window") << 0 << int(Qt::Key_F1) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+? in the main window")
        << 0 << int(Qt::Key_Question) << int(Qt::ControlModifier);
    QTest::newRow("F1 in the magnifier") << 1 << int(Qt::Key_F1) << int(Qt::NoModifier);
    QTest::newRow("F1 in the contact sheet") << 2 << int(Qt::Key_F1) << int(Qt::NoModifier);
}

void ShortcutsTest::TheTableOpensFromEveryWindow()
{
    QFETCH(int, window);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    testsupport::TempDir dir;
    TMainForm form(InstallGame(dir, SmallSet(4)));
    form.show();
    QWidget* active = &form;
    if (window == 1) {
        form.Magnifier1->trigger();
        active = form.Magnifier();
    } else if (window == 2) {
        form.ContactSheet1->trigger();
        active = form.ContactSheet();
    }
    active->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(active));
    QTest::keyClick(active, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    TKeyboardShortcuts* table = ShortcutsWindow(form);
    QVERIFY(table != nullptr);
    QTRY_VERIFY(table->isVisible());
    QVERIFY(!table->isModal());
    QCOMPARE(table->windowTitle(), QString("Keyboard Shortcuts"));

    // A group a window, in the table's order, with the window's rows in order.
    QTreeWidget* tree = table->ShortcutsTable;
    int group = 0;
    for (Window w : shortcuts::Windows()) {
        QList<const shortcuts::Row*> rows;
        for (const shortcuts::Row& row : shortcuts::Rows()) {
            if (row.window == w)
                rows << &row;
        }
        if (rows.isEmpty())
            continue;
        QVERIFY(group < tree->topLevelItemCount());
        const QTreeWidgetItem* item = tree->topLevelItem(group++);
        QCOMPARE(item->text(0), shortcuts::WindowName(w));
        QVERIFY(item->isExpanded());
        QCOMPARE(item->childCount(), rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(
                item->child(i)->text(0), shortcuts::KeysText(*rows[i], QKeySequence::NativeText));
            QCOMPARE(item->child(i)->text(1), rows[i]->action);
        }
    }
    QCOMPARE(tree->topLevelItemCount(), group);
}

void ShortcutsTest::QuitEndsTheProgram()
{
    testsupport::TempDir dir;
    TMainForm form(InstallGame(dir, SmallSet(4)));
    form.show();
    const QList<QAction*> items = form.menuBar()->actions().at(0)->menu()->actions();
    QCOMPARE(items.last(), form.Quit1);
    QVERIFY(items.at(items.size() - 2)->isSeparator());
    QCOMPARE(form.Quit1->text(), QString("&Quit"));
    // From a tool window too.
    form.Magnifier1->trigger();
    form.Magnifier()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.Magnifier()));
    QTest::keyClick(form.Magnifier(), Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!form.isVisible());
}

// The page's table lies between two marks; a test run that finds it out of date writes the
// table as it stands beside the test program, to be copied over.
void ShortcutsTest::TheGuideHoldsTheTable()
{
#ifndef SPRITEGLASS_KEYS_PAGE
    QSKIP("the guide's page is checked by the Linux build");
#else
    QFile page(QStringLiteral(SPRITEGLASS_KEYS_PAGE));
    QVERIFY2(page.open(QIODevice::ReadOnly), SPRITEGLASS_KEYS_PAGE);
    const QString text = QString::fromUtf8(page.readAll());
    const QString begin = QStringLiteral("<!-- keys: made from ui/common/Shortcuts.cpp -->\n");
    const QString end = QStringLiteral("<!-- end of keys -->");
    const qsizetype from = text.indexOf(begin);
    const qsizetype to = text.indexOf(end);
    QVERIFY2(from >= 0 && to > from, "the page's table marks are missing");
    const QString table = text.mid(from + begin.size(), to - from - begin.size());
    const QString expected = QLatin1Char('\n') + shortcuts::Markdown() + QLatin1Char('\n');
    if (table != expected) {
        QFile out(QStringLiteral("keys-table.md"));
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(expected.toUtf8());
        QFAIL(qPrintable(
            QStringLiteral("%1 does not hold the table as it stands; it is in %2, to "
                           "put between the page's marks")
                .arg(QStringLiteral(SPRITEGLASS_KEYS_PAGE), QFileInfo(out).absoluteFilePath())));
    }
#endif
}

QTEST_MAIN(ShortcutsTest)
#include "ShortcutsTest.moc"
