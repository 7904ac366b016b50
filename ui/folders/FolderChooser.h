#pragma once

#include <QString>

class QWidget;

// Asks the user for a folder in the platform's folder dialog, titled `title` and starting
// in `startFolder`; empty when none was chosen. The dialog keeps nothing of what was shown
// or chosen. On Windows it is the shell's own folder picker (FolderChooserWin32.cpp),
// elsewhere FolderDialog.
QString ChooseFolder(QWidget* parent, const QString& title, const QString& startFolder);
