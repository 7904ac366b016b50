#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QShortcut>
#include <QString>

class QAction;
class QWidget;

// Every key of every window, in one table: the Keyboard Shortcuts window shows it, the
// guide's key tables are checked against it (ShortcutsTest), and the windows take the keys
// of their actions and shortcuts from it, so that what the program answers to and what it
// says it answers to cannot drift apart.
//
// A new key is one row in the table in Shortcuts.cpp, under its window, where it is to be
// shown. A key that the window answers through a QAction or a QShortcut also gets a Command
// below, and the window sets it with one line: shortcuts::Set(action, Command::...) or
// shortcuts::Add(this, Command::..., handler). A key that a control handles by itself
// (typing into a field, the arrows of a list, a mnemonic) has no Command: its row only
// describes it.
namespace shortcuts {

// The windows, in the order the table shows them. Keys of Window::Every are set on the main
// window's actions and work from any of the program's windows.
enum class Window { Every, Main, Magnifier, ContactSheet, FolderDialog };

enum class Command {
    None, // a key that a control of the window handles by itself
    // Every window.
    KeyboardShortcuts,
    Magnifier,
    ContactSheet,
    Quit,
    // The main window.
    StepUp,
    StepDown,
    OpenGameFolder,
    // The magnifier.
    MagnifierZoomIn,
    MagnifierZoomOut,
    MagnifierFit,
    MagnifierPlay,
    MagnifierFrameBack,
    MagnifierFrameForward,
    MagnifierOtherInstallation,
    // The contact sheet.
    SheetFilter,
    SheetCellLarger,
    SheetCellSmaller,
    SheetSameSize,
    SheetCopyNumbers,
    // The folder dialog (the program's own, where the platform has no picker it uses).
    FolderDialogShowHidden,
    FolderDialogUp,
    FolderDialogPath,
};

struct Row {
    Window window;
    Command command;
    QList<QKeySequence> keys; // a command's keys
    QString described; // without a command: the keys a control handles, in words
    QString action; // what the keys do
};

// The windows in the order the table shows them, and the rows, in the order each window's
// are shown.
QList<Window> Windows();
const QList<Row>& Rows();
// The row of `command` (not Command::None).
const Row& RowOf(Command command);
// The window's name as the table heads its rows.
QString WindowName(Window window);
// A row's keys as the table shows them: its command's keys in `format`, or its words.
QString KeysText(const Row& row, QKeySequence::SequenceFormat format);
// The table in Markdown, one heading and table a window, the keys in portable text: the
// user's guide holds this text.
QString Markdown();

// Gives `action` the keys of `command`; a key of every window works from any window.
void Set(QAction* action, Command command);
// A shortcut of `window` for the keys of `command`; connect its activated signal.
QShortcut* Add(QWidget* window, Command command);

template<typename Handler> QShortcut* Add(QWidget* window, Command command, Handler handler)
{
    QShortcut* shortcut = Add(window, command);
    QObject::connect(shortcut, &QShortcut::activated, window, std::move(handler));
    return shortcut;
}

} // namespace shortcuts
