#pragma once

#include "folders/BackgroundJobs.h"

#include <QCompleter>
#include <functional>

class QFileSystemModel;
class QLineEdit;

// Completes the folder dialog's path field for the three ways a folder is typed there: an
// absolute path, a path below the home folder ("~/Ga"), and a path relative to the folder
// shown ("Ga"). The completion keeps the way it was typed: "~/Ga" completes to "~/Games".
// Tab takes the completion shown (the one highlighted, else the first) and goes on below it,
// as the desktops' location fields do.
class FolderPathCompleter : public QCompleter {
    Q_OBJECT

public:
    // `base` gives the folder relative paths are taken from, absolute.
    FolderPathCompleter(QFileSystemModel* model, QLineEdit* edit, std::function<QString()> base);

    QStringList splitPath(const QString& path) const override;
    QString pathFromIndex(const QModelIndex& index) const override;

    // The absolute path `text` names: "~" is the home folder, a relative path is below the
    // base; cleaned, with '/' separators. Empty for blank text.
    static QString Resolve(const QString& text, const QString& base);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool TakeCompletion();
    void ReadFolderOfText();

    QFileSystemModel* m_model;
    QLineEdit* m_edit;
    std::function<QString()> m_base;
    bool m_awaitingFolder = false; // the text typed last found nothing: the folder is being read
    QString m_folderOfText; // the folder the text completes in, being looked at
    BackgroundJobs m_jobs;
};
