// Opening the game's files by hand: a folder chosen from the File menu or dropped onto the
// window replaces the open files as a whole. A second installation to compare with is chosen,
// found and checked the same way, and kept beside them.
#include "folders/FolderNames.h"
#include "main/Main.h"
#include "widgets/IndexField.h"
#include "widgets/ViewBox.h"

#include <GameFiles.h>
#include <GameFolders.h>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>
#include <ShownPath.h>
#include <filesystem>

namespace {

// A folder's name as the user gave it, as the file system names it.
std::filesystem::path HostPath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// A host path as the user reads it, with the platform's separators.
QString PathText(const std::filesystem::path& path)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(QString::fromStdWString(path.native()));
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

// The local paths a drag carries; none unless it carries only local files and folders.
QStringList DraggedPaths(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    QStringList paths;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            return {};
        paths << url.toLocalFile();
    }
    return paths;
}

// Accepts a drag of local files as a copy: the viewer only reads what is dropped, and a
// drag source must never take a drop for a move and remove what it dragged.
bool AcceptAsCopy(QDropEvent* event)
{
    if (DraggedPaths(event->mimeData()).isEmpty() || !(event->possibleActions() & Qt::CopyAction))
        return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

} // namespace

void TMainForm::SetFolderChooser(FolderChooser chooser)
{
    m_chooseFolder = std::move(chooser);
}

void TMainForm::OpenGameFolder1Click()
{
    const gamedata::GameFiles& files = m_state.Files();
    const QString start = files.FilesLoaded && !files.IndexHostPath.empty()
        ? PathText(files.IndexHostPath.parent_path())
        : QDir::homePath();
    const QString folder = m_chooseFolder ? m_chooseFolder(start) : QString();
    if (!folder.isEmpty())
        OpenGameFolder(folder);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    AcceptAsCopy(event);
}

void TMainForm::dragMoveEvent(QDragMoveEvent* event)
{
    AcceptAsCopy(event);
}

void TMainForm::dropEvent(QDropEvent* event)
{
    if (!AcceptAsCopy(event))
        return;
    const QString folder = DroppedFolder(DraggedPaths(event->mimeData()).front());
    const bool compare = event->modifiers().testFlag(Qt::ControlModifier);
    // Opened once the drop is over: the program the drag came from waits for the drop to
    // end, and must not be kept waiting behind a message box.
    QMetaObject::invokeMethod(
        this,
        [this, folder, compare] {
            if (compare)
                CompareWithFolder(folder);
            else
                OpenGameFolder(folder);
        },
        Qt::QueuedConnection);
}

void TMainForm::CompareWithFolder1Click()
{
    const gamedata::GameFiles& compared = m_state.ComparedFiles();
    const gamedata::GameFiles& files = m_state.Files();
    const std::filesystem::path& near = compared.FilesLoaded ? compared.IndexHostPath
        : files.FilesLoaded                                  ? files.IndexHostPath
                                                             : std::filesystem::path();
    const QString start = near.empty() ? QDir::homePath() : PathText(near.parent_path());
    const QString folder = m_chooseFolder ? m_chooseFolder(start) : QString();
    if (!folder.isEmpty())
        CompareWithFolder(folder);
}

void TMainForm::CloseComparison1Click()
{
    m_state.ReplaceComparedFiles({});
    ShowComparedFolder();
}

// The chosen folder's files, found and checked; none, with an Information box that says
// why, when its name or its files cannot be used.
std::optional<gamedata::GameFiles> TMainForm::FilesOfChosenFolder(const QString& folder)
{
    if (const QString problem = FolderNameProblem(folder); !problem.isEmpty()) {
        ShowInformation(problem);
        return std::nullopt;
    }
    gamedata::GameFiles files = gamedata::OpenChosenFolder(HostPath(folder));
    if (!files.FilesLoaded) {
        ShowInformation(
            QString::fromStdString(gamedata::ProblemMessage(files.Problem, files.ProblemDetail)));
        return std::nullopt;
    }
    return files;
}

// The folder's files are found and checked as an opened folder's are; they are only read,
// and nothing of the open files changes. When they cannot be opened, the comparison there
// was stays.
void TMainForm::CompareWithFolder(const QString& folder)
{
    std::optional<gamedata::GameFiles> chosen = FilesOfChosenFolder(folder);
    if (!chosen)
        return;
    gamedata::GameFiles files = std::move(*chosen);
    m_state.ReplaceComparedFiles(std::move(files));
    ShowComparedFolder();
}

void TMainForm::ShowComparedFolder()
{
    const bool comparing = m_state.Comparing();
    CloseComparison1->setEnabled(comparing);
    ComparedFolder1->setVisible(comparing);
    if (!comparing) {
        ComparedFolder1->setText(QString());
        return;
    }
    // Its index, as a user would write its path.
    QString shown = PathText(gamedata::ShownPath(m_state.ComparedFiles().IndexHostPath));
    ComparedFolder1->setText(
        QStringLiteral("Compared with: ") + shown.replace(u'&', QStringLiteral("&&")));
}

// The chosen folder's files replace the open ones as a whole, or nothing changes at all.
void TMainForm::OpenGameFolder(const QString& folder)
{
    std::optional<gamedata::GameFiles> chosen = FilesOfChosenFolder(folder);
    if (!chosen)
        return;
    gamedata::GameFiles files = std::move(*chosen);
    // A running scan stops: every scan loop on the stack ends at its next check, before it
    // moves the cursor again.
    m_scanningUp = false;
    m_scanningDown = false;
    for (QToolButton* button : ArrowButtons())
        ShowButtonDown(button, false);
    m_state.ReplaceFiles(std::move(files));
    StartOver();
}

// The window as at start-up with the files now open: entry 0, navigation enabled, the
// view repainted at once. The user's choices (background, schemes, panels, the palette
// log) stay as they are.
void TMainForm::StartOver()
{
    ShowOpenFiles();
    m_refreshedIndexOffset = 0;
    EnableNavigation();
    // Runs the change handler when the field held another entry; it reads entry 0 and,
    // the cursor being where it last acted, does not repaint. The entry is read and the
    // view painted here in any case, as the field may have read "00000" already.
    MaskEdit1->SetText(QString(IndexField::kPositions, u'0'));
    ShowIndexEntry();
    PaintBox1->repaint();
    m_state.AnnounceFilesReplaced();
}

void TMainForm::ShowOpenFiles()
{
    const auto text = [this](const char* what, const std::filesystem::path& path) {
        // As a user would write it (a Wine prefix's drive links and ".." resolved); the
        // files stay open by the names they were opened by.
        QString shown
            = FilesLoaded() ? PathText(gamedata::ShownPath(path)) : QStringLiteral("not loaded");
        // An ampersand in a menu item marks its key; the path's own are shown as they are.
        return QString::fromLatin1(what) + shown.replace(u'&', QStringLiteral("&&"));
    };
    IndexFile1->setText(text("Index: ", m_state.Files().IndexHostPath));
    GraphicsFile1->setText(text("Graphics: ", m_state.Files().GraphicsHostPath));
}
