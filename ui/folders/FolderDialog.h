#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QDialogButtonBox;
class QFileSystemModel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTreeView;

// A folder dialog that keeps nothing: no settings, no history, no recently-used list. On
// the left the places (the home folder, the file system's root and the mounted volumes),
// on the right the folders below the chosen place, and at the top the folder's path,
// which can be typed (with completion, "~" for the home folder, relative to the place).
// Hidden folders are shown on request (Ctrl+H) and whenever a typed path goes through one.
//
// It stands in for Qt's QFileDialog, which writes its last folder, history and view into
// the user's QtProject settings whenever it is destroyed, whichever dialog it showed.
class FolderDialog : public QDialog {
    Q_OBJECT

public:
    FolderDialog(QWidget* parent, const QString& title, const QString& startFolder);

    // The folder in the path field, absolute and cleaned, with the platform's separators;
    // empty when the field is.
    QString SelectedFolder() const;
    // Shows `folder`: its place on the left, the folder selected, its path in the field.
    void ShowFolder(const QString& folder);

    QLineEdit* PathEdit = nullptr;
    QListWidget* Places = nullptr;
    QTreeView* Folders = nullptr;
    QCheckBox* ShowHidden = nullptr;
    QDialogButtonBox* Buttons = nullptr;

private:
    void AddPlaces();
    void OpenPlace(const QString& root);
    void PlaceChosen(QListWidgetItem* item);
    void PathEdited(const QString& text);
    void SelectInTree(const QString& folder);
    void SelectWanted();
    void FolderSelected();
    void SetHiddenShown(bool shown);
    QString ResolvedPath(const QString& text) const;
    QString PlaceOf(const QString& folder) const;

    QFileSystemModel* m_model = nullptr;
    QString m_placeRoot; // the folder the tree shows the folders below
    QString m_wanted; // a folder to select once the tree holds it
    bool m_showingSelection = false; // the field is being set from the tree
};
