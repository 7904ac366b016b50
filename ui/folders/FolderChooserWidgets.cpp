// The folder dialog where the platform has none that stores nothing: Qt's QFileDialog
// saves its state in the user's QtProject settings when it goes, and a desktop's portal
// hands the request to the desktop's own file chooser, which keeps its state in the
// desktop's settings.
#include "folders/FolderChooser.h"
#include "folders/FolderDialog.h"

QString ChooseFolder(QWidget* parent, const QString& title, const QString& startFolder)
{
    FolderDialog dialog(parent, title, startFolder);
    return dialog.exec() == QDialog::Accepted ? dialog.SelectedFolder() : QString();
}
