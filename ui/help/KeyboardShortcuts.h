#pragma once

#include <QDialog>

class QTreeWidget;

// Help > Keyboard Shortcuts: every key of every window, grouped by window, read from the
// program's one table of keys (common/Shortcuts.h), the one the windows set their keys
// from. A window of its own, not modal, so that it can stay open beside the others.
class TKeyboardShortcuts : public QDialog {
    Q_OBJECT

public:
    explicit TKeyboardShortcuts(QWidget* parent = nullptr);

    // One top-level item a window, named after it, with a child a row: the keys, then what
    // they do.
    QTreeWidget* ShortcutsTable = nullptr;
};
