#include "folders/FolderDialog.h"

#include "common/Shortcuts.h"
#include "folders/FolderPathCompleter.h"
#include "folders/FolderPathText.h"
#include "folders/FolderPlaces.h"
#include "folders/GameFolderMarks.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <ShownPath.h>
#include <algorithm>

using folderplaces::kFolderRole;

namespace {

// The folder as the user would write it: a Wine prefix's drive links and ".." resolved.
QString Shown(const QString& folder)
{
    const std::filesystem::path shown
        = gamedata::ShownPath(QFile::encodeName(QDir(folder).absolutePath()).toStdString());
    return QFile::decodeName(QByteArray::fromStdString(shown.native()));
}

} // namespace

FolderDialog::FolderDialog(QWidget* parent, const QString& title, const QString& startFolder)
    : QDialog(parent)
    , m_checks(this)
    , m_placeSearch(this)
{
    setObjectName(QStringLiteral("FolderDialog"));
    setWindowTitle(title);
    setSizeGripEnabled(true);
    resize(640, 440);

    m_model = new QFileSystemModel(this);
    m_model->setObjectName(QStringLiteral("FolderModel"));
    m_model->setReadOnly(true); // no renaming, no moves by dragging
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setRootPath(QDir::rootPath());

    BuildLayout();
    AddShortcuts();
    folderplaces::AddHomeAndFileSystem(Places);
    FindPlaces();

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
            TryOpen();
    });
    connect(ShowHidden, &QCheckBox::toggled, this, &FolderDialog::SetHiddenShown);
    connect(UpButton, &QToolButton::clicked, this, &FolderDialog::GoUp);
    connect(Buttons, &QDialogButtonBox::accepted, this, &FolderDialog::TryOpen);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    ShowFolder(startFolder.isEmpty() ? QDir::homePath() : Shown(startFolder));
    PathEdit->setFocus();
    PathEdit->selectAll();
}

void FolderDialog::BuildLayout()
{
    PathEdit = new QLineEdit(this);
    PathEdit->setObjectName(QStringLiteral("FolderPath"));
    PathEdit->setAccessibleName(QStringLiteral("Folder"));
    m_completer = new FolderPathCompleter(m_model, PathEdit, [this] { return m_base; });
    PathEdit->setCompleter(m_completer);
    auto* pathLabel = new QLabel(QStringLiteral("&Folder:"), this);
    pathLabel->setObjectName(QStringLiteral("FolderPathLabel"));
    pathLabel->setBuddy(PathEdit);
    UpButton = new QToolButton(this);
    UpButton->setObjectName(QStringLiteral("FolderUp"));
    UpButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    UpButton->setAccessibleName(QStringLiteral("Up"));
    UpButton->setToolTip(QStringLiteral("Up to the parent folder (Alt+Up)"));

    Places = new QListWidget(this);
    Places->setObjectName(QStringLiteral("Places"));
    Places->setAccessibleName(QStringLiteral("Places"));
    // A name too long for the list is cut with an ellipsis rather than scrolled sideways;
    // the list widens for its names first (FitPlaces), and each tooltip gives the folder.
    Places->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Places->setTextElideMode(Qt::ElideRight);
    Folders = new QTreeView(this);
    Folders->setObjectName(QStringLiteral("Folders"));
    Folders->setAccessibleName(QStringLiteral("Folders"));
    Folders->setModel(m_model);
    for (int column = 1; column < m_model->columnCount(); ++column)
        Folders->hideColumn(column);
    Folders->setHeaderHidden(true);
    Folders->setUniformRowHeights(true); // only the rows painted are looked at
    Folders->setSortingEnabled(true);
    Folders->sortByColumn(0, Qt::AscendingOrder);
    Folders->installEventFilter(this);
    m_marks = new GameFolderMarks(m_model, Folders);
    Folders->setItemDelegate(m_marks);
    m_splitter = new QSplitter(this);
    m_splitter->setObjectName(QStringLiteral("FolderSplitter"));
    m_splitter->addWidget(Places);
    m_splitter->addWidget(Folders);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({ 190, 450 });

    Verdict = new QLabel(this);
    Verdict->setObjectName(QStringLiteral("FolderVerdict"));
    Verdict->setAccessibleName(QStringLiteral("What the folder holds"));
    Verdict->setWordWrap(true);
    Verdict->setTextFormat(Qt::PlainText);
    Verdict->setTextInteractionFlags(Qt::TextSelectableByMouse);

    ShowHidden = new QCheckBox(QStringLiteral("Show &hidden folders"), this);
    ShowHidden->setObjectName(QStringLiteral("ShowHiddenFolders"));
    Buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    Buttons->setObjectName(QStringLiteral("FolderButtons"));
    Buttons->button(QDialogButtonBox::Open)->setObjectName(QStringLiteral("OpenFolder"));
    Buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelFolder"));

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(pathLabel);
    pathRow->addWidget(PathEdit, 1);
    pathRow->addWidget(UpButton);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(ShowHidden);
    buttonRow->addStretch(1);
    buttonRow->addWidget(Buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pathRow);
    layout->addWidget(m_splitter, 1);
    layout->addWidget(Verdict);
    layout->addLayout(buttonRow);
}

void FolderDialog::AddShortcuts()
{
    using shortcuts::Command;
    const auto add = [this](const char* name, Command command, auto action) {
        QShortcut* shortcut = shortcuts::Add(this, command, action);
        shortcut->setObjectName(QString::fromLatin1(name));
    };
    add("ShowHiddenFoldersShortcut", Command::FolderDialogShowHidden,
        [this] { ShowHidden->toggle(); });
    add("FolderUpShortcut", Command::FolderDialogUp, [this] { GoUp(); });
    add("FolderPathShortcut", Command::FolderDialogPath, [this] {
        PathEdit->setFocus(Qt::ShortcutFocusReason);
        PathEdit->selectAll();
    });
}

// Backspace in the tree goes up, as in the desktops' file managers.
bool FolderDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Folders && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace
        && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        GoUp();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The places besides Home and File System are looked for away from the GUI thread: the
// desktop's first, then the game's (which reads launchers' files and registries).
void FolderDialog::FindPlaces()
{
    using namespace folderplaces;
    m_placeSearch.Run<FoundPlaces>(FindDesktopPlaces, [this](const FoundPlaces& places) {
        AddSection(Places, Section::UserFolders, places.UserFolders);
        AddSection(Places, Section::Bookmarks, places.Bookmarks);
        AddSection(Places, Section::Volumes, places.Volumes);
        FitPlaces();
    });
    m_placeSearch.Run<std::vector<FoundPlace>>(
        FindGameFolders, [this](const std::vector<FoundPlace>& games) {
            AddSection(Places, Section::GameFolders, games);
            for (const FoundPlace& game : games)
                m_marks->Learn(game.Folder, true);
            FitPlaces();
        });
}

// The places' list widens to its longest name ("Steam library on /mnt/games"), leaving the
// folders at least three fifths of the room; it never narrows, so a width the user dragged
// it to stays.
void FolderDialog::FitPlaces()
{
    const QList<int> sizes = m_splitter->sizes();
    if (sizes.size() != 2)
        return;
    const int room = sizes[0] + sizes[1];
    const int wanted = Places->sizeHintForColumn(0) + 2 * Places->frameWidth()
        + Places->verticalScrollBar()->sizeHint().width();
    const int width = std::min(wanted, room * 2 / 5);
    if (width > sizes[0])
        m_splitter->setSizes({ width, room - width });
}

// The place a folder is shown under: the innermost place it lies in.
QString FolderDialog::PlaceOf(const QString& folder) const
{
    QString best = QDir::rootPath();
    for (int row = 0; row < Places->count(); ++row) {
        const QString root = Places->item(row)->data(kFolderRole).toString();
        if (!root.isEmpty() && IsBelow(folder, root) && root.size() > best.size())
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
        if (Places->item(row)->data(kFolderRole).toString() == root) {
            const QSignalBlocker blocker(Places);
            Places->setCurrentRow(row);
            return;
        }
    }
}

// A place picked from the list is itself the folder chosen, until another is picked.
void FolderDialog::PlaceChosen(QListWidgetItem* item)
{
    const QString root = item->data(kFolderRole).toString();
    if (root.isEmpty())
        return; // a section's heading
    OpenPlace(root);
    m_wanted.clear();
    m_base = root;
    m_showingSelection = true;
    Folders->setCurrentIndex({});
    m_showingSelection = false;
    PathEdit->setText(QDir::toNativeSeparators(root));
    Judge(root);
}

void FolderDialog::ShowFolder(const QString& folder)
{
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (GoesThroughHidden(path))
        ShowHidden->setChecked(true);
    OpenPlace(PlaceOf(path));
    m_base = path;
    SelectInTree(path);
    PathEdit->setText(QDir::toNativeSeparators(path));
    Judge(path);
}

void FolderDialog::GoUp()
{
    const QString current = ResolvedPath(PathEdit->text());
    const QString folder = current.isEmpty() ? m_base : current;
    if (folder == QDir::rootPath())
        return; // nothing above
    ShowFolder(QFileInfo(folder).absolutePath());
}

void FolderDialog::SelectInTree(const QString& folder)
{
    m_wanted = folder;
    SelectWanted();
}

// Selects the folder wanted once the tree holds it (a hidden one only after the filter
// change has been applied), its parents expanded.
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
    if (!index.isValid())
        return;
    QString folder = m_model->filePath(index);
    if (folder.contains(QStringLiteral("/dosdevices/")))
        folder = Shown(folder);
    m_base = folder;
    PathEdit->setText(QDir::toNativeSeparators(folder));
    Judge(folder);
}

void FolderDialog::SetHiddenShown(bool shown)
{
    const QDir::Filters filter = QDir::AllDirs | QDir::NoDotAndDotDot;
    m_model->setFilter(shown ? filter | QDir::Hidden : filter);
}

QString FolderDialog::ResolvedPath(const QString& text) const
{
    return QDir::cleanPath(FolderPathCompleter::Resolve(text, m_base));
}

QString FolderDialog::SelectedFolder() const
{
    return QDir::toNativeSeparators(ResolvedPath(PathEdit->text()));
}
