#pragma once

#include "folders/BackgroundJobs.h"

#include <QHash>
#include <QSet>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QFileSystemModel;

// Marks the folders of the tree that hold the game's files: their names in bold, with
// "game files" after them. Only the folders the tree paints are looked into, each once,
// away from the GUI thread; the tree is painted again as the answers come in.
class GameFolderMarks : public QStyledItemDelegate {
    Q_OBJECT

public:
    GameFolderMarks(QFileSystemModel* model, QAbstractItemView* view);

    // Whether `folder` (as the model writes it) is known to hold the game's files.
    bool IsMarked(const QString& folder) const { return m_marked.contains(folder); }
    // What is known of a folder from elsewhere (the verdict on the folder typed).
    void Learn(const QString& folder, bool holdsGame);

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

    inline static const QString kMark = QStringLiteral("game files");

private:
    void Ask(const QString& folder) const;

    QFileSystemModel* m_model;
    QAbstractItemView* m_view;
    mutable QSet<QString> m_asked; // looked into or being looked into
    QSet<QString> m_marked;
    mutable BackgroundJobs m_jobs;
};
