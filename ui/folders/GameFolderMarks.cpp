/*
 * Painting drives the search: initStyleOption asks about a folder it has not met, Ask has it
 * judged in the background, and Learn stores the answer and repaints, which brings initStyleOption
 * back to add the mark.
 */
#include "folders/GameFolderMarks.h"

#include <FolderVerdict.h>
#include <QAbstractItemView>
#include <QFile>
#include <QFileSystemModel>

GameFolderMarks::GameFolderMarks(QFileSystemModel* model, QAbstractItemView* view)
    : QStyledItemDelegate(view)
    , m_model(model)
    , m_view(view)
    , m_jobs(this)
{
}

void GameFolderMarks::Learn(const QString& folder, bool holdsGame)
{
    // A folder judged elsewhere counts as asked, so painting it starts no second look.
    m_asked.insert(folder);
    const bool was = m_marked.contains(folder);
    if (holdsGame)
        m_marked.insert(folder);
    else
        m_marked.remove(folder);
    if (was != holdsGame)
        m_view->viewport()->update();
}

void GameFolderMarks::Ask(const QString& folder) const
{
    // Entered before the job starts, so repaints in the meantime do not queue the folder again.
    m_asked.insert(folder);
    auto* self = const_cast<GameFolderMarks*>(this);
    m_jobs.Run<bool>(
        [folder] {
            return gamedata::JudgeFolder(QFile::encodeName(folder).toStdString()).HoldsGame();
        },
        [self, folder](bool holdsGame) { self->Learn(folder, holdsGame); });
}

void GameFolderMarks::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QString folder = m_model->filePath(index);
    if (!m_asked.contains(folder))
        Ask(folder);
    if (!m_marked.contains(folder))
        return;
    option->font.setBold(true);
    option->text += QStringLiteral("  \u2014 ") + kMark;
}
