#include "folders/FolderDialog.h"

#include "common/Shortcuts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeView>

namespace {

constexpr int kRootRole = Qt::UserRole; // a place's folder

// Whether any folder on the way to `path` (itself included) is hidden: its name starts
// with a dot.
bool GoesThroughHidden(const QString& path)
{
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part.startsWith(u'.') && part != u"." && part != u"..")
            return true;
    }
    return false;
}

bool IsBelow(const QString& path, const QString& root)
{
    if (root == QDir::rootPath())
        return path.startsWith(root);
    return path == root || path.startsWith(root + u'/');
}

// The mounted volumes a user keeps files on: folders on block devices, not the system's own
// mounts (the root, /boot), the read-only images that packages come in or single files
// mounted into a container.
QList<QStorageInfo> UserVolumes()
{
    QList<QStorageInfo> volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (!volume.isValid() || !volume.isReady() || volume.isRoot()
            || !volume.device().startsWith("/dev/") || volume.fileSystemType() == "squashfs"
            || IsBelow(root, QStringLiteral("/boot")) || !QFileInfo(root).isDir())
            continue;
        volumes << volume;
    }
    return volumes;
}

} // namespace

FolderDialog::FolderDialog(QWidget* parent, const QString& title, const QString& startFolder)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FolderDialog"));
    setWindowTitle(title);
    setSizeGripEnabled(true);
    resize(600, 400);

    m_model = new QFileSystemModel(this);
    m_model->setObjectName(QStringLiteral("FolderModel"));
    m_model->setReadOnly(true); // no renaming, no moves by dragging
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setRootPath(QDir::rootPath());

    PathEdit = new QLineEdit(this);
    PathEdit->setObjectName(QStringLiteral("FolderPath"));
    PathEdit->setAccessibleName(QStringLiteral("Folder"));
    auto* completer = new QCompleter(m_model, this);
    completer->setObjectName(QStringLiteral("FolderPathCompleter"));
    PathEdit->setCompleter(completer);
    auto* pathLabel = new QLabel(QStringLiteral("&Folder:"), this);
    pathLabel->setObjectName(QStringLiteral("FolderPathLabel"));
    pathLabel->setBuddy(PathEdit);

    Places = new QListWidget(this);
    Places->setObjectName(QStringLiteral("Places"));
    Places->setAccessibleName(QStringLiteral("Places"));
    Folders = new QTreeView(this);
    Folders->setObjectName(QStringLiteral("Folders"));
    Folders->setAccessibleName(QStringLiteral("Folders"));
    Folders->setModel(m_model);
    for (int column = 1; column < m_model->columnCount(); ++column)
        Folders->hideColumn(column);
    Folders->setHeaderHidden(true);
    Folders->setSortingEnabled(true);
    Folders->sortByColumn(0, Qt::AscendingOrder);
    auto* splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("FolderSplitter"));
    splitter->addWidget(Places);
    splitter->addWidget(Folders);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 150, 450 });

    ShowHidden = new QCheckBox(QStringLiteral("Show &hidden folders"), this);
    ShowHidden->setObjectName(QStringLiteral("ShowHiddenFolders"));
    QShortcut* hiddenShortcut = shortcuts::Add(this, shortcuts::Command::FolderDialogShowHidden);
    hiddenShortcut->setObjectName(QStringLiteral("ShowHiddenFoldersShortcut"));
    Buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    Buttons->setObjectName(QStringLiteral("FolderButtons"));
    Buttons->button(QDialogButtonBox::Open)->setObjectName(QStringLiteral("OpenFolder"));
    Buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelFolder"));

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(pathLabel);
    pathRow->addWidget(PathEdit, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(ShowHidden);
    buttonRow->addStretch(1);
    buttonRow->addWidget(Buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pathRow);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttonRow);

    AddPlaces();
    connect(Places, &QListWidget::itemActivated, this, &FolderDialog::PlaceChosen);
    connect(Places, &QListWidget::itemClicked, this, &FolderDialog::PlaceChosen);
    connect(Folders->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &FolderDialog::FolderSelected);
    // The folders come in from another thread, and a change of filter is applied later:
    // the folder to select is looked for again whenever the tree changes, and the selected
    // one brought into view again once its parent has been read.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this] {
        SelectWanted();
        if (Folders->currentIndex().isValid())
            Folders->scrollTo(Folders->currentIndex());
    });
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &FolderDialog::SelectWanted);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &FolderDialog::SelectWanted);
    connect(PathEdit, &QLineEdit::textEdited, this, &FolderDialog::PathEdited);
    connect(PathEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        Buttons->button(QDialogButtonBox::Open)->setEnabled(!text.trimmed().isEmpty());
    });
    // Enter in the field chooses what it holds, also while the completions are shown (the
    // list takes the key, and the dialog's default button would not see it).
    connect(PathEdit, &QLineEdit::returnPressed, this, [this] {
        if (Buttons->button(QDialogButtonBox::Open)->isEnabled())
            accept();
    });
    connect(ShowHidden, &QCheckBox::toggled, this, &FolderDialog::SetHiddenShown);
    connect(hiddenShortcut, &QShortcut::activated, ShowHidden, &QCheckBox::toggle);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    ShowFolder(startFolder.isEmpty() ? QDir::homePath() : startFolder);
    PathEdit->setFocus();
    PathEdit->selectAll();
}

void FolderDialog::AddPlaces()
{
    const auto add = [this](const QString& name, const QString& root, QStyle::StandardPixmap icon) {
        auto* item = new QListWidgetItem(style()->standardIcon(icon), name, Places);
        item->setData(kRootRole, root);
        item->setToolTip(QDir::toNativeSeparators(root));
    };
    add(QStringLiteral("Home"), QDir::homePath(), QStyle::SP_DirHomeIcon);
    add(QStringLiteral("File System"), QDir::rootPath(), QStyle::SP_DriveHDIcon);
    for (const QStorageInfo& volume : UserVolumes())
        add(volume.displayName(), volume.rootPath(), QStyle::SP_DriveHDIcon);
}

// The place a folder is shown under: the innermost place it lies in.
QString FolderDialog::PlaceOf(const QString& folder) const
{
    QString best = QDir::rootPath();
    for (int row = 0; row < Places->count(); ++row) {
        const QString root = Places->item(row)->data(kRootRole).toString();
        if (IsBelow(folder, root) && root.size() > best.size())
            best = root;
    }
    return best;
}

void FolderDialog::OpenPlace(const QString& root)
{
    if (root != m_placeRoot) {
        m_placeRoot = root;
        Folders->setRootIndex(m_model->index(root));
    }
    for (int row = 0; row < Places->count(); ++row) {
        if (Places->item(row)->data(kRootRole).toString() == root) {
            const QSignalBlocker blocker(Places);
            Places->setCurrentRow(row);
        }
    }
}

// A place picked from the list is itself the folder chosen, until another is picked.
void FolderDialog::PlaceChosen(QListWidgetItem* item)
{
    const QString root = item->data(kRootRole).toString();
    OpenPlace(root);
    m_wanted.clear();
    m_showingSelection = true;
    Folders->setCurrentIndex({});
    m_showingSelection = false;
    PathEdit->setText(QDir::toNativeSeparators(root));
}

void FolderDialog::ShowFolder(const QString& folder)
{
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (GoesThroughHidden(path))
        ShowHidden->setChecked(true);
    OpenPlace(PlaceOf(path));
    SelectInTree(path);
    PathEdit->setText(QDir::toNativeSeparators(path));
}

// A path typed that names a folder is selected in the tree, as it is being typed; the
// field keeps what was typed.
void FolderDialog::PathEdited(const QString& text)
{
    const QString path = ResolvedPath(text);
    m_wanted.clear();
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return;
    if (GoesThroughHidden(path))
        ShowHidden->setChecked(true);
    if (!IsBelow(path, m_placeRoot))
        OpenPlace(PlaceOf(path));
    SelectInTree(path);
}

void FolderDialog::SelectInTree(const QString& folder)
{
    m_wanted = folder;
    SelectWanted();
}

// Selects the folder wanted once the tree holds it (a hidden one only after the filter
// change has been applied).
void FolderDialog::SelectWanted()
{
    if (m_wanted.isEmpty())
        return;
    const QModelIndex index = m_model->index(m_wanted);
    if (!index.isValid())
        return;
    m_wanted.clear();
    m_showingSelection = true;
    Folders->setCurrentIndex(index);
    Folders->scrollTo(index);
    m_showingSelection = false;
}

void FolderDialog::FolderSelected()
{
    if (m_showingSelection)
        return;
    m_wanted.clear(); // the user's pick wins
    const QModelIndex index = Folders->currentIndex();
    if (index.isValid())
        PathEdit->setText(QDir::toNativeSeparators(m_model->filePath(index)));
}

void FolderDialog::SetHiddenShown(bool shown)
{
    const QDir::Filters filter = QDir::AllDirs | QDir::NoDotAndDotDot;
    m_model->setFilter(shown ? filter | QDir::Hidden : filter);
}

// The path a text names: "~" is the home folder, and a relative path is taken from the
// place shown.
QString FolderDialog::ResolvedPath(const QString& text) const
{
    if (text.trimmed().isEmpty())
        return {};
    QString path = QDir::fromNativeSeparators(text);
    if (path == u"~" || path.startsWith(u"~/"))
        path = QDir::homePath() + path.mid(1);
    else if (QDir::isRelativePath(path))
        path = m_placeRoot + u'/' + path;
    return QDir::cleanPath(path);
}

QString FolderDialog::SelectedFolder() const
{
    return QDir::toNativeSeparators(ResolvedPath(PathEdit->text()));
}
