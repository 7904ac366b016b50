/*
 * Shows the shortcuts as a two-column tree, grouped by the window they work in. The constructor
 * does all the work, once, from the lists in the shortcuts namespace. It goes through all rows for
 * each window, so groups follow the order of Windows() and rows keep the order of Rows() within
 * them; a row whose window is not in Windows() does not appear.
 */
#include "help/KeyboardShortcuts.h"

#include "common/Shortcuts.h"
#include "widgets/FormFont.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TKeyboardShortcuts::TKeyboardShortcuts(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("KeyboardShortcuts"));
    setWindowTitle(QStringLiteral("Keyboard Shortcuts"));
    setAccessibleName(QStringLiteral("Keyboard Shortcuts"));
    setFont(FormFont());

    ShortcutsTable = new QTreeWidget(this);
    ShortcutsTable->setObjectName(QStringLiteral("ShortcutsTable"));
    ShortcutsTable->setAccessibleName(QStringLiteral("Keyboard shortcuts"));
    ShortcutsTable->setColumnCount(2);
    ShortcutsTable->setHeaderLabels({ QStringLiteral("Key"), QStringLiteral("What it does") });
    ShortcutsTable->setRootIsDecorated(false);
    ShortcutsTable->setItemsExpandable(false);
    ShortcutsTable->setWordWrap(true);
    ShortcutsTable->setSelectionMode(QAbstractItemView::NoSelection);
    ShortcutsTable->header()->setStretchLastSection(true);

    for (shortcuts::Window window : shortcuts::Windows()) {
        QTreeWidgetItem* group = nullptr;
        for (const shortcuts::Row& row : shortcuts::Rows()) {
            if (row.window != window)
                continue;
            // Made at the window's first row, so a window without shortcuts gets no heading.
            if (group == nullptr) {
                group = new QTreeWidgetItem(ShortcutsTable, { shortcuts::WindowName(window) });
                // Works only on an item already in a tree, which the constructor's parent argument
                // sees to.
                group->setFirstColumnSpanned(true);
                QFont bold = group->font(0);
                bold.setBold(true);
                group->setFont(0, bold);
            }
            auto* item = new QTreeWidgetItem(
                group, { shortcuts::KeysText(row, QKeySequence::NativeText), row.action });
            // A narrow window cuts a long line short; its tooltip holds it whole.
            item->setToolTip(1, row.action);
        }
    }
    // Groups start collapsed and the user cannot open them, so they are expanded here, before the
    // key column is fitted to the rows laid out.
    ShortcutsTable->expandAll();
    ShortcutsTable->resizeColumnToContents(0);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("ShortcutsButtons"));
    // The Close button has the reject role, so clicking it emits rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ShortcutsTable, 1);
    layout->addWidget(buttons);
    resize(640, 560);
}
