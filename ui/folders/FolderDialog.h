#pragma once

#include "folders/BackgroundJobs.h"

#include <FolderVerdict.h>
#include <QDialog>
#include <QString>

class FolderPathCompleter;
class GameFolderMarks;
class QCheckBox;
class QDialogButtonBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QSplitter;
class QToolButton;
class QTreeView;

// A folder dialog that keeps nothing: no settings, no history, no recently-used list. On
// the left the places (home, the file system, the user's folders, the desktop's
// bookmarks, the mounted volumes from the mount table, and the game's folders on this
// computer), on the right the folders below the chosen place, with those that hold the
// game's files marked, and at the top the folder's path, which can be typed (with
// completion, "~" for the home folder, relative to the folder shown). Under the tree a
// line says what the folder holds of the game before anything is opened, and Open keeps
// the dialog open, saying why there, for a folder that holds no game files. Up, Alt+Up and
// Backspace in the tree go to the parent folder; Ctrl+L goes to the path field. Hidden
// folders are shown on request (Ctrl+H) and whenever a typed path goes through one.
// Everything that looks at what the field names runs away from the GUI thread.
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
    // Goes to the parent of the folder shown.
    void GoUp();
    // Chooses the folder in the field when it holds the game's files; otherwise says why
    // not on the verdict line, and the dialog stays.
    void TryOpen();

    QLineEdit* PathEdit = nullptr;
    QToolButton* UpButton = nullptr;
    QListWidget* Places = nullptr;
    QTreeView* Folders = nullptr;
    QLabel* Verdict = nullptr;
    QCheckBox* ShowHidden = nullptr;
    QDialogButtonBox* Buttons = nullptr;

signals:
    // A verdict has been shown on the verdict line (for the folder `folder`, cleaned).
    void VerdictShown(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void AddShortcuts();
    void FindPlaces();
    void FitPlaces();
    void OpenPlace(const QString& root);
    void PlaceChosen(QListWidgetItem* item);
    void PathEdited(const QString& text);
    void SelectInTree(const QString& folder);
    void SelectWanted();
    void FolderSelected();
    void SetHiddenShown(bool shown);
    void Judge(const QString& folder);
    void Judged(const QString& folder, const gamedata::FolderVerdict& verdict);
    QString ResolvedPath(const QString& text) const;
    QString PlaceOf(const QString& folder) const;

    QFileSystemModel* m_model = nullptr;
    FolderPathCompleter* m_completer = nullptr;
    GameFolderMarks* m_marks = nullptr;
    QSplitter* m_splitter = nullptr;
    QString m_placeRoot; // the folder the tree shows the folders below
    QString m_base; // the folder shown: relative paths typed are below it
    QString m_wanted; // a folder to select once the tree holds it
    bool m_showingSelection = false; // the field is being set from the tree
    // The verdict wanted (the folder in the field), the last one known, and whether Open
    // waits for it.
    QString m_judging;
    QString m_judgedFolder;
    gamedata::FolderVerdict m_judged;
    bool m_openWhenJudged = false;
    BackgroundJobs m_checks;
    BackgroundJobs m_placeSearch;
};
