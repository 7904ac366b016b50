/*
 * Holds the key table and serves it in two ways: as text to show, and as bindings for actions and
 * shortcuts. MakeRows builds the table once, Rows hands it out by reference, and RowOf searches it
 * for one command. Set and Add both go through RowOf, so they take their keys and their context
 * from the same row. Markdown walks Windows and Rows together and writes each row through
 * KeysText.
 */
#include "common/Shortcuts.h"

#include <QAction>
#include <QStringList>
#include <QWidget>
#include <stdexcept>

namespace shortcuts {

namespace {

// Row order matters within a window, since the table is shown in that order. Two active shortcuts
// on the same key in overlapping contexts are ambiguous to Qt, which then does not emit activated
// for either, so compare a new key with the rows of its window and with those of Window::Every.
QList<Row> MakeRows()
{
    using K = QKeySequence;
    // Makes a row that the program binds. The described field stays empty, because KeysText
    // derives the wording from the key sequences.
    const auto key
        = [](Window window, Command command, QList<QKeySequence> keys, const char* action) {
              return Row { window, command, std::move(keys), QString(), QString::fromUtf8(action) };
          };
    // Makes a row that is only shown: Command::None keeps RowOf from finding it, and its key list
    // is empty, so the words in keys are not checked against any binding.
    const auto described = [](Window window, const char* keys, const char* action) {
        return Row { window, Command::None, {}, QString::fromUtf8(keys),
            QString::fromUtf8(action) };
    };
    // A new key goes here, under its window (see Shortcuts.h).
    QList<Row> rows {
        key(Window::Every, Command::KeyboardShortcuts,
            { K(Qt::Key_F1), K(Qt::CTRL | Qt::Key_Question) },
            "Help > Keyboard Shortcuts: this table of every key"),
        key(Window::Every, Command::Magnifier, { K(Qt::Key_F2) },
            "View > Magnifier: opens and closes the magnifier"),
        key(Window::Every, Command::ContactSheet, { K(Qt::Key_F3) },
            "View > Contact Sheet: opens and closes the contact sheet"),
        key(Window::Every, Command::Quit, { K(Qt::CTRL | Qt::Key_Q) },
            "File > Quit: closes the main window, which ends the program"),

        key(Window::Main, Command::StepUp, { K(Qt::Key_PageDown), K(Qt::CTRL | Qt::Key_Right) },
            "Step Up: the next entry"),
        key(Window::Main, Command::StepDown, { K(Qt::Key_PageUp), K(Qt::CTRL | Qt::Key_Left) },
            "Step Down: the entry before"),
        key(Window::Main, Command::OpenGameFolder, { K(Qt::CTRL | Qt::Key_O) },
            "File > Open Game Folder: choose the game's folder in the platform's folder dialog"),
        described(Window::Main, "digits", "typed over the index field's five positions"),
        described(Window::Main, "Backspace, Delete",
            "blank the position before / after the cursor (or the selection) in the index "
            "field"),
        described(Window::Main, "Ctrl+X, Ctrl+C, Ctrl+V, Ctrl+A",
            "in the index field: cut (blank) the selected positions, copy them, paste the "
            "clipboard's digits, select all"),
        described(Window::Main, "Home, End, Left, Right, Shift+arrows",
            "move the cursor and the selection in the index field (Ctrl+Left and Ctrl+Right "
            "step only outside it)"),
        described(Window::Main, "Tab, Shift+Tab", "move between the controls"),
        described(Window::Main, "Space", "presses the arrow button that has the focus"),
        described(Window::Main, "Up, Down", "choose in the colour list that has the focus"),
        described(Window::Main, "Alt+F, Alt+V, Alt+H",
            "open the File, View and Help menus; then O (Open Game Folder), M (Compare With "
            "Folder), C (Close Comparison), Q (Quit), I (Index Info), P (Palette Encounter), M "
            "(Magnifier), C (Contact Sheet), K (Keyboard "
            "Shortcuts)"),

        key(Window::Magnifier, Command::MagnifierZoomIn,
            { K(Qt::Key_Plus), K(Qt::Key_Equal), K(QKeySequence::ZoomIn) },
            "zoom in by one factor (as the + button does)"),
        key(Window::Magnifier, Command::MagnifierZoomOut,
            { K(Qt::Key_Minus), K(QKeySequence::ZoomOut) },
            "zoom out by one factor (as the - button does)"),
        described(Window::Magnifier, "Ctrl+mouse wheel",
            "zoom in or out, keeping the pixel under the mouse in place"),
        key(Window::Magnifier, Command::MagnifierFit, { K(Qt::Key_F) },
            "Fit: the largest factor at which the picture fits, and the picture brought into "
            "view"),
        described(Window::Magnifier, "arrows, Shift+arrows",
            "move the pixel cursor by 1 or 10 pixels (the first press puts it on the hot "
            "spot); the readout follows it"),
        described(Window::Magnifier, "PgDown, PgUp, Ctrl+Right, Ctrl+Left",
            "step, through the main window's own step keys"),
        key(Window::Magnifier, Command::MagnifierPlay, { K(Qt::Key_P) },
            "Play: play the run from the main window's entry, or pause it"),
        key(Window::Magnifier, Command::MagnifierFrameBack, { K(Qt::Key_Comma) },
            "paused, one frame back within the run (the first press begins a run from the "
            "main window's entry)"),
        key(Window::Magnifier, Command::MagnifierFrameForward, { K(Qt::Key_Period) },
            "paused, one frame forward within the run (the first press begins a run from the "
            "main window's entry)"),
        key(Window::Magnifier, Command::MagnifierOtherInstallation, { K(Qt::Key_B) },
            "while comparing, flips between this installation's picture of the entry and the "
            "other's, at the same place (the readout names the one shown)"),
        described(Window::Magnifier, "Alt+Z, Alt+T, Alt+B, Alt+I, Alt+F",
            "the zoom selector, the Hot spot, Box and Grid check boxes, Fit"),
        described(Window::Magnifier, "Alt+P, Alt+R, Alt+S, Alt+G, Alt+D",
            "Play, the Frames and Speed boxes, the Ghost and Differences check boxes"),
        // Escape is the window's own key filter (CloseOnEscape), so that an open list or
        // completer takes it first.
        described(Window::Magnifier, "Esc",
            "close the magnifier (as F2 does); in an open list, closes only the list"),

        described(Window::ContactSheet, "click", "makes the entry current"),
        described(Window::ContactSheet, "double click, Enter",
            "makes the entry current and opens the magnifier"),
        described(
            Window::ContactSheet, "arrows", "the entry beside, above or below the current one"),
        described(Window::ContactSheet, "PgUp, PgDown",
            "a screenful back or forward (not the main window's step keys here)"),
        described(Window::ContactSheet, "Home, End", "the first and the last entry"),
        described(Window::ContactSheet,
            "Shift+click, Shift+arrows, Shift+PgUp, Shift+PgDown, "
            "Shift+Home, Shift+End",
            "select the cells from the one chosen last without Shift to the one reached, "
            "which the main window shows"),
        described(Window::ContactSheet, "Ctrl+click",
            "adds the cell to the selection, or "
            "takes it out"),
        described(Window::ContactSheet, "digits",
            "in the grid: go to that entry by its number (1, 2, 3 then a short pause or Enter: "
            "entry 123); Backspace takes a digit back, Esc forgets them"),
        key(Window::ContactSheet, Command::SheetCopyNumbers, { K(QKeySequence::Copy) },
            "in the grid: copy the selected cells' entry numbers as text, runs as ranges "
            "(1200-1231, 1240), or the current entry's number"),
        key(Window::ContactSheet, Command::SheetFilter, { K(QKeySequence::Find) },
            "the filter field, its text selected"),
        described(Window::ContactSheet, "Esc (in the filter field)",
            "clears the filter and goes back to the grid"),
        key(Window::ContactSheet, Command::SheetSameSize, { K(Qt::Key_S) },
            "in the grid: filter for images of the current entry's size (also in the cell's "
            "context menu)"),
        key(Window::ContactSheet, Command::SheetCellLarger,
            { K(Qt::CTRL | Qt::Key_Plus), K(Qt::CTRL | Qt::Key_Equal) },
            "larger cells (the current cell stays in view)"),
        key(Window::ContactSheet, Command::SheetCellSmaller, { K(Qt::CTRL | Qt::Key_Minus) },
            "smaller cells (the current cell stays in view)"),
        described(Window::ContactSheet, "Ctrl+mouse wheel", "larger or smaller cells"),
        described(Window::ContactSheet, "Ctrl+Right, Ctrl+Left",
            "step, through the main window's own step keys"),
        described(Window::ContactSheet, "Alt+F, Alt+S", "the filter field, the cell size selector"),
        described(Window::ContactSheet, "Esc",
            "close the contact sheet (as F3 does); in an open list, closes only the list"),

#ifndef Q_OS_WIN
        // Windows has the shell's own folder picker, with its own keys.
        key(Window::FolderDialog, Command::FolderDialogShowHidden, { K(Qt::CTRL | Qt::Key_H) },
            "show or hide the hidden folders (the \"Show hidden folders\" check box, Alt+H)"),
        key(Window::FolderDialog, Command::FolderDialogUp, { K(Qt::ALT | Qt::Key_Up) },
            "the parent folder (as the Up button does)"),
        described(Window::FolderDialog, "Backspace", "in the folder tree, the parent folder"),
        key(Window::FolderDialog, Command::FolderDialogPath, { K(Qt::CTRL | Qt::Key_L) },
            "the path field, its text selected"),
        described(Window::FolderDialog, "Tab", "in the path field, takes the completion shown"),
        described(Window::FolderDialog, "Enter", "chooses the folder the path field holds"),
        described(Window::FolderDialog, "Esc", "closes the dialog, choosing nothing"),
#endif
    };
    return rows;
}

// A bare | would end the cell early in a Markdown table, so a|b is written as a\|b. The text is
// taken by value because replace changes it in place.
QString MarkdownCell(QString text)
{
    return text.replace(QLatin1Char('|'), QStringLiteral("\\|"));
}

} // namespace

// Markdown visits only the windows listed here, so a window added to the enum but not to this list
// would have its rows left out of the text.
QList<Window> Windows()
{
    return { Window::Every, Window::Main, Window::Magnifier, Window::ContactSheet,
        Window::FolderDialog };
}

const QList<Row>& Rows()
{
    // Built on the first call and kept until the program ends, so references to its rows stay
    // valid. Standard keys such as Copy and Find are looked up for the platform at that moment, so
    // the first call belongs after the QApplication is made.
    static const QList<Row> rows = MakeRows();
    return rows;
}

// A linear search that returns the first match: if two rows carried the same command, the keys of
// the second would never be bound.
const Row& RowOf(Command command)
{
    for (const Row& row : Rows()) {
        // Many rows carry Command::None. Without this test, asking for it would return the first
        // of them, the main window's "digits" row, instead of failing.
        if (command != Command::None && row.command == command)
            return row;
    }
    // Reached for Command::None and for a command whose row is not built on this platform: on
    // Windows, for example, FolderDialogUp has no row and ends here.
    throw std::logic_error("a command without a row in the shortcut table");
}

// The switch has no default case, so a compiler that checks enum switches can report a window
// without a name.
QString WindowName(Window window)
{
    switch (window) {
    case Window::Every:
        return QStringLiteral("Every window");
    case Window::Main:
        return QStringLiteral("Main window");
    case Window::Magnifier:
        return QStringLiteral("Magnifier");
    case Window::ContactSheet:
        return QStringLiteral("Contact sheet");
    case Window::FolderDialog:
        return QStringLiteral("Folder dialog");
    }
    // Reached only by a value outside the enum.
    return QString();
}

// With PortableText the Step Up row gives "PgDown, Ctrl+Right" on every platform; NativeText
// follows the platform's own way of writing keys.
QString KeysText(const Row& row, QKeySequence::SequenceFormat format)
{
    // The words of a described row are returned as they stand, and format has no effect on them.
    if (row.command == Command::None)
        return row.described;
    QStringList keys;
    for (const QKeySequence& key : row.keys)
        keys << key.toString(format);
    return keys.join(QStringLiteral(", "));
}

// The result depends on the platform it runs on: the folder dialog's rows are not built on
// Windows, and standard keys take the platform's binding.
QString Markdown()
{
    QString text;
    bool first = true;
    for (Window window : Windows()) {
        // The rows are collected before the heading is written, so that a window without rows can
        // be skipped whole.
        QString table;
        for (const Row& row : Rows()) {
            // Both cells go into a single arg call, which fills the places in one pass, so a %1
            // inside a cell's text would not be replaced. A finished line reads "| PgDown,
            // Ctrl+Right | Step Up: the next entry |".
            if (row.window == window)
                table += QStringLiteral("| %1 | %2 |\n")
                             .arg(MarkdownCell(KeysText(row, QKeySequence::PortableText)),
                                 MarkdownCell(row.action));
        }
        // On Windows the folder dialog has no rows, and so gets no heading and no empty table.
        if (table.isEmpty())
            continue;
        // The blank line goes between sections only: none before the first, none after the last.
        if (!first)
            text += QLatin1Char('\n');
        first = false;
        text += QStringLiteral("### %1\n\n| key | what it does |\n|---|---|\n")
                    .arg(WindowName(window));
        text += table;
    }
    return text;
}

void Set(QAction* action, Command command)
{
    const Row& row = RowOf(command);
    // Replaces whatever shortcuts the action had. The first key of the row becomes the action's
    // primary shortcut, the one a menu shows beside it.
    action->setShortcuts(row.keys);
    // Otherwise the action keeps Qt's default context, in which its keys work only while a window
    // it belongs to is active.
    if (row.window == Window::Every)
        action->setShortcutContext(Qt::ApplicationShortcut);
}

// The shortcut is a child of window and is deleted with it, so the caller must not delete it after
// the window has gone. It does nothing until its activated signal is connected, which the overload
// taking a handler does.
QShortcut* Add(QWidget* window, Command command)
{
    const Row& row = RowOf(command);
    auto* shortcut = new QShortcut(window);
    // One shortcut object answers to each key of the row, so a single connection serves them all.
    shortcut->setKeys(row.keys);
    if (row.window == Window::Every)
        shortcut->setContext(Qt::ApplicationShortcut);
    return shortcut;
}

} // namespace shortcuts
