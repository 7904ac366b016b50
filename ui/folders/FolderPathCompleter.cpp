#include "folders/FolderPathCompleter.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <filesystem>
#include <system_error>

FolderPathCompleter::FolderPathCompleter(
    QFileSystemModel* model, QLineEdit* edit, std::function<QString()> base)
    : QCompleter(model, edit)
    , m_model(model)
    , m_edit(edit)
    , m_base(std::move(base))
    , m_jobs(this)
{
    setObjectName(QStringLiteral("FolderPathCompleter"));
    setCaseSensitivity(Qt::CaseSensitive);
    // Before QCompleter's own filter on its list: Tab would otherwise move the focus on.
    popup()->installEventFilter(this);
    edit->installEventFilter(this);
    // QCompleter comes back to a path once the model has read its folder only when the
    // text is that folder's absolute path; "~/Ga" and "Ga" are completed again here.
    connect(edit, &QLineEdit::textEdited, this, [this] {
        m_awaitingFolder = completionCount() == 0;
        if (m_awaitingFolder)
            ReadFolderOfText();
    });
    connect(model, &QFileSystemModel::directoryLoaded, this, [this](const QString& folder) {
        if (!m_awaitingFolder || !m_edit->hasFocus())
            return;
        const QString path = Resolve(m_edit->text(), m_base());
        if (path == folder || !path.startsWith(folder == u"/" ? folder : folder + u'/'))
            return;
        complete();
        m_awaitingFolder = completionCount() == 0;
    });
}

QString FolderPathCompleter::Resolve(const QString& text, const QString& base)
{
    if (text.trimmed().isEmpty())
        return {};
    QString path = QDir::fromNativeSeparators(text);
    if (path == u"~" || path.startsWith(u"~/"))
        path = QDir::homePath() + path.mid(1);
    else if (QDir::isRelativePath(path))
        path = base + u'/' + path;
    // A trailing '/' is kept: "~/Games/" asks for what is inside Games.
    const bool inside = path.endsWith(u'/') && path.size() > 1;
    path = QDir::cleanPath(path);
    return inside && path != u"/" ? path + u'/' : path;
}

// The parts the model is walked by: "/", then each folder of the absolute path.
QStringList FolderPathCompleter::splitPath(const QString& path) const
{
    const QString absolute = Resolve(path, m_base());
    if (absolute.isEmpty())
        return {};
    QStringList parts = absolute.split(u'/');
    parts[0] = QStringLiteral("/");
    if (parts.size() > 1 && parts.back().isEmpty() && !path.endsWith(u'/'))
        parts.removeLast();
    return parts;
}

// The completion written as the text in the field is: below "~", relative to the base, or
// absolute.
QString FolderPathCompleter::pathFromIndex(const QModelIndex& index) const
{
    const QString path = m_model->filePath(index);
    const QString typed = QDir::fromNativeSeparators(m_edit->text());
    if (typed == u"~" || typed.startsWith(u"~/")) {
        const QString home = QDir::homePath();
        if (path == home)
            return QStringLiteral("~");
        if (path.startsWith(home + u'/'))
            return u'~' + path.mid(home.size());
    } else if (QDir::isRelativePath(typed) && !typed.isEmpty()) {
        const QString base = m_base();
        if (path.startsWith(base + u'/'))
            return path.mid(base.size() + 1);
    }
    return QDir::toNativeSeparators(path);
}

// The model reads a folder's contents only when asked; the folder the text completes in is
// asked for once it is known to be a folder, which is looked at away from the GUI thread
// (the model's own index() looks at the path's folders where it is called).
void FolderPathCompleter::ReadFolderOfText()
{
    const QString path = Resolve(m_edit->text(), m_base());
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return;
    const QString folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
    if (folder == m_folderOfText)
        return;
    m_folderOfText = folder;
    m_jobs.DropWaiting();
    const std::filesystem::path host = QFile::encodeName(folder).toStdString();
    m_jobs.Run<bool>(
        [host] {
            std::error_code ec;
            return std::filesystem::is_directory(host, ec);
        },
        [this, folder](bool isFolder) {
            if (!isFolder || folder != m_folderOfText)
                return;
            const QModelIndex index = m_model->index(folder);
            if (m_model->canFetchMore(index))
                m_model->fetchMore(index);
        });
}

bool FolderPathCompleter::TakeCompletion()
{
    if (!popup()->isVisible() || completionCount() == 0)
        return false;
    const QModelIndex shown = popup()->currentIndex();
    setCurrentRow(shown.isValid() ? shown.row() : 0);
    const QString completion = currentCompletion();
    popup()->hide();
    if (completion.isEmpty())
        return false;
    const QString text = completion.endsWith(u'/') ? completion : completion + u'/';
    m_edit->setText(text);
    // As if typed, so that the dialog follows it and the next completions come up.
    emit m_edit->textEdited(text);
    complete();
    return true;
}

bool FolderPathCompleter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == popup() || watched == m_edit)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier && TakeCompletion())
            return true;
    }
    return QCompleter::eventFilter(watched, event);
}
