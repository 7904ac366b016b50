// The folder dialog of the Linux program: where it starts, its places (from a made-up home),
// typed paths and their completion, the way up, hidden folders, the verdict on the folder
// in the field, the marks in the tree, and how it ends. That it writes nothing is
// SessionWritesNothingTest's.
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <TempFolder.h>
#include <filesystem>
#include <folders/FolderDialog.h>
#include <folders/FolderPlaces.h>
#include <folders/GameFolderMarks.h>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

QString Text(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// The folder the tree has selected.
QString SelectedInTree(const FolderDialog& dialog)
{
    const QModelIndex index = dialog.Folders->currentIndex();
    return index.isValid()
        ? static_cast<QFileSystemModel*>(dialog.Folders->model())->filePath(index)
        : QString();
}

// Whether the tree lists `name` below `folder`, once the folder has been read.
bool TreeLists(const FolderDialog& dialog, const QString& folder, const QString& name)
{
    auto* model = static_cast<QFileSystemModel*>(dialog.Folders->model());
    const QModelIndex parent = model->index(folder);
    if (model->canFetchMore(parent))
        model->fetchMore(parent);
    for (int row = 0; row < model->rowCount(parent); ++row) {
        if (model->index(row, 0, parent).data().toString() == name)
            return true;
    }
    return false;
}

// Runs the dialog modally, doing `action` once it is up; its result.
int ExecWith(FolderDialog& dialog, const std::function<void()>& action)
{
    QTimer::singleShot(0, &dialog, [&dialog, action] {
        QTRY_VERIFY(dialog.isVisible());
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        action();
    });
    QTimer::singleShot(5000, &dialog, [&dialog] {
        if (dialog.isVisible())
            dialog.done(-1);
    });
    return dialog.exec();
}

// Writes `bytes` into the file at `path`, making its folders.
void WriteFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The game's two files in `folder`/Data: an index of one entry that draws nothing.
void WriteGame(const fs::path& folder)
{
    WriteFile(folder / "Data/csg1i.dat", std::string(16, '\0'));
    WriteFile(folder / "Data/csg1.dat", "abc");
}

// The verdict line once it says something of the folder it looks into.
QString VerdictOnceKnown(const FolderDialog& dialog)
{
    const auto looking = [&dialog] {
        return dialog.Verdict->text().startsWith("Looking into")
            || dialog.Verdict->text().isEmpty();
    };
    if (!QTest::qWaitFor([&] { return !looking(); }, 5000))
        return QStringLiteral("(no verdict within 5 s)");
    return dialog.Verdict->text();
}

// The places listed under `heading`: name and folder of each.
QStringList Section(const QListWidget& places, const QString& heading)
{
    QStringList listed;
    bool in = false;
    for (int row = 0; row < places.count(); ++row) {
        const QListWidgetItem* item = places.item(row);
        if (item->flags() == Qt::NoItemFlags) {
            in = item->text() == heading;
            continue;
        }
        if (in)
            listed << item->text() + " = " + item->data(folderplaces::kFolderRole).toString();
    }
    return listed;
}

void Show(FolderDialog& dialog)
{
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

} // namespace

class FolderDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void StartsWhereItIsTold();
    void ThePlaces();
    void LongPlaceNamesFit();
    void TypedPaths_data();
    void TypedPaths();
    void HiddenFolders();
    void TheTreeFillsTheField();
    void EnterChoosesAndEscapeCancels();
    void TheOpeningState();
    void Completion_data();
    void Completion();
    void TheWayUpAndToTheField();
    void TheVerdictLine_data();
    void TheVerdictLine();
    void OpenKeepsTheDialogForAFolderWithoutTheGame();
    void FoldersWithTheGameAreMarked();

private:
    // A home of the test's own: Games/Park (which holds the game), .wine/drive_c, the user's
    // folders, bookmarks and a Wine prefix with the game installed, and a folder outside.
    std::unique_ptr<TempFolder> m_root;
    QString m_home, m_outside;
};

void FolderDialogTest::initTestCase()
{
    m_root = std::make_unique<TempFolder>("spriteglass-folder-dialog");
    const fs::path home = m_root->Path() / "home";
    for (const char* folder : { "Games/Park/Data", ".wine/drive_c", "Empty", "Desktop", "Music" })
        fs::create_directories(home / folder);
    WriteGame(home / "Games/Park");
    fs::create_directories(m_root->Path() / "outside" / "Park");
    m_home = Text(home);
    m_outside = Text(m_root->Path() / "outside");
    qputenv("HOME", QFile::encodeName(m_home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home + "/.config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home + "/.local/share"));
    qunsetenv("WINEPREFIX");
    QCOMPARE(QDir::homePath(), m_home);

    // The desktop's files, with entries that point at nothing (Downloads, Gone).
    WriteFile(home / ".config/user-dirs.dirs",
        "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
        "XDG_MUSIC_DIR=\"$HOME/Music\"\n");
    WriteFile(home / ".config/gtk-3.0/bookmarks",
        "file://" + (home / "Games").string() + " Games\nfile://" + (home / "Gone").string()
            + "\nfile://" + (m_root->Path() / "outside/Park").string()
            + " The park kept outside the home\n");
    WriteFile(home / ".local/share/user-places.xbel",
        "<xbel><bookmark href=\"file://" + (m_root->Path() / "outside").string()
            + "\"><title>Outside</title></bookmark></xbel>");
    // The game in a Wine prefix's default folder.
    WriteFile(home / ".wine/system.reg", "WINE REGISTRY Version 2\n");
    WriteGame(home / ".wine/drive_c/GOG Games/RollerCoaster Tycoon Deluxe");
}

void FolderDialogTest::StartsWhereItIsTold()
{
    for (const QString& start : { m_home + "/Games/Park", m_outside + "/Park" }) {
        FolderDialog dialog(nullptr, "Open Game Folder", start);
        QCOMPARE(dialog.objectName(), QString("FolderDialog"));
        QCOMPARE(dialog.windowTitle(), QString("Open Game Folder"));
        QCOMPARE(dialog.PathEdit->text(), start);
        QCOMPARE(dialog.SelectedFolder(), start);
        QCOMPARE(SelectedInTree(dialog), start);
        // Under the place that holds it: the home, or else the whole file system.
        const bool inHome = start.startsWith(m_home);
        QCOMPARE(dialog.Places->currentItem()->text(),
            inHome ? QString("Home") : QString("File System"));
        QCOMPARE(static_cast<QFileSystemModel*>(dialog.Folders->model())
                     ->filePath(dialog.Folders->rootIndex()),
            inHome ? m_home : QString("/"));
        QVERIFY(dialog.PathEdit->hasFocus() || QApplication::focusWidget() == nullptr);
        QCOMPARE(dialog.PathEdit->selectedText(), start); // typing replaces it at once
    }
    // No folder given: the home.
    FolderDialog dialog(nullptr, "Open Game Folder", QString());
    QCOMPARE(dialog.SelectedFolder(), m_home);
}

void FolderDialogTest::ThePlaces()
{
    FolderDialog dialog(nullptr, "Open Game Folder", m_outside);
    QListWidget& places = *dialog.Places;
    QVERIFY(places.count() >= 2);
    QCOMPARE(places.item(0)->text(), QString("Home"));
    QCOMPARE(places.item(0)->toolTip(), m_home);
    QCOMPARE(places.item(1)->text(), QString("File System"));
    QCOMPARE(places.item(1)->toolTip(), QString("/"));
    // The others come in from the search, in their sections.
    QTRY_VERIFY_WITH_TIMEOUT(!Section(places, "Game folders").isEmpty(), 10000);
    QCOMPARE(Section(places, "Folders"),
        QStringList({ "Desktop = " + m_home + "/Desktop", "Music = " + m_home + "/Music" }));
    QCOMPARE(Section(places, "Bookmarks"),
        QStringList({ "Games = " + m_home + "/Games",
            "The park kept outside the home = " + m_outside + "/Park", "Outside = " + m_outside }));
    QCOMPARE(Section(places, "Game folders"),
        QStringList({ "Wine prefix ~/.wine = " + m_home
            + "/.wine/drive_c/GOG Games/RollerCoaster Tycoon Deluxe" }));
    // The volumes of this machine's mount table, each where a user keeps files; never the
    // system's own mounts.
    for (const QString& volume : Section(places, "Volumes")) {
        const QString root = volume.section(" = ", 1);
        QVERIFY2(root.startsWith("/media/") || root.startsWith("/run/media/")
                || root.startsWith("/mnt/") || root.startsWith(m_home + "/"),
            qPrintable(root));
    }

    // Picking a place shows the folders below it, and makes it the folder chosen.
    QTest::mouseClick(
        places.viewport(), Qt::LeftButton, {}, places.visualItemRect(places.item(0)).center());
    QCOMPARE(dialog.SelectedFolder(), m_home);
    QCOMPARE(static_cast<QFileSystemModel*>(dialog.Folders->model())
                 ->filePath(dialog.Folders->rootIndex()),
        m_home);
    QTRY_VERIFY(TreeLists(dialog, m_home, "Games"));
    // A heading is not a place.
    for (int row = 0; row < places.count(); ++row) {
        if (places.item(row)->flags() == Qt::NoItemFlags) {
            QTest::mouseClick(places.viewport(), Qt::LeftButton, {},
                places.visualItemRect(places.item(row)).center());
            break;
        }
    }
    QCOMPARE(dialog.SelectedFolder(), m_home);
}

// The places' list widens for its longest name (a bookmark's here) while the folders keep
// three fifths of the room, rather than scrolling sideways.
void FolderDialogTest::LongPlaceNamesFit()
{
    FolderDialog dialog(nullptr, "Open Game Folder", m_home);
    dialog.resize(640, 440);
    Show(dialog);
    QListWidget& places = *dialog.Places;
    QTRY_VERIFY_WITH_TIMEOUT(!Section(places, "Game folders").isEmpty(), 10000);
    const int longest = places.sizeHintForColumn(0);
    QVERIFY(longest + 2 * places.frameWidth() < (places.width() + dialog.Folders->width()) * 2 / 5);
    QTRY_VERIFY2(places.viewport()->width() >= longest,
        qPrintable(QString("%1 < %2").arg(places.viewport()->width()).arg(longest)));
    QVERIFY(!places.horizontalScrollBar()->isVisible());
}

void FolderDialogTest::TypedPaths_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen"); // below the home unless absolute; empty: none
    QTest::addColumn<bool>("selected"); // the tree selects it as it is typed
    QTest::newRow("absolute") << "HOME/Games/Park"
                              << "Games/Park" << true;
    QTest::newRow("a trailing slash and a dot") << "HOME/Games/./Park/"
                                                << "Games/Park" << true;
    QTest::newRow("the home") << "~"
                              << "" << true;
    QTest::newRow("below the home") << "~/Games"
                                    << "Games" << true;
    QTest::newRow("relative to the place shown") << "Games/Park/Data"
                                                 << "Games/Park/Data" << true;
    QTest::newRow("outside the place shown") << "OUTSIDE/Park"
                                             << "OUTSIDE/Park" << true;
    QTest::newRow("not there") << "~/Nowhere"
                               << "Nowhere" << false;
    QTest::newRow("blank") << "  "
                           << "NONE" << false;
}

void FolderDialogTest::TypedPaths()
{
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QFETCH(bool, selected);
    typed.replace("HOME", m_home).replace("OUTSIDE", m_outside);
    const QString expected = chosen == "NONE" ? QString()
        : chosen.startsWith("OUTSIDE")        ? QString(chosen).replace("OUTSIDE", m_outside)
        : chosen.isEmpty()                    ? m_home
                                              : m_home + "/" + chosen;

    FolderDialog dialog(nullptr, "Open Game Folder", m_home);
    QTest::keyClick(dialog.PathEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog.PathEdit, typed);
    QCOMPARE(dialog.SelectedFolder(), expected);
    QCOMPARE(dialog.PathEdit->text(), typed); // what was typed stays as typed
    QCOMPARE(dialog.Buttons->button(QDialogButtonBox::Open)->isEnabled(), !expected.isEmpty());
    // The tree follows once the folder has been looked into, away from the GUI thread.
    if (selected) {
        QTRY_COMPARE(SelectedInTree(dialog), expected);
    } else {
        if (!expected.isEmpty())
            QCOMPARE(VerdictOnceKnown(dialog), QString("The folder does not exist"));
        QCOMPARE(SelectedInTree(dialog), m_home); // where it started
    }
}

void FolderDialogTest::HiddenFolders()
{
    const QString wine = m_home + "/.wine";
    {
        FolderDialog dialog(nullptr, "Open Game Folder", m_home);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(!dialog.ShowHidden->isChecked());
        QTRY_VERIFY(TreeLists(dialog, m_home, "Games"));
        QVERIFY(!TreeLists(dialog, m_home, ".wine"));
        QTest::keyClick(&dialog, Qt::Key_H, Qt::ControlModifier);
        QVERIFY(dialog.ShowHidden->isChecked());
        QTRY_VERIFY(TreeLists(dialog, m_home, ".wine"));
        QTest::keyClick(&dialog, Qt::Key_H, Qt::ControlModifier);
        QVERIFY(!dialog.ShowHidden->isChecked());
        QTRY_VERIFY(!TreeLists(dialog, m_home, ".wine"));

        // A path typed through a hidden folder shows them.
        QTest::keyClick(dialog.PathEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dialog.PathEdit, "~/.wine/drive_c");
        QVERIFY(dialog.ShowHidden->isChecked()); // at once: the text says so
        QTRY_COMPARE(SelectedInTree(dialog), wine + "/drive_c");
    }
    // So does starting in one.
    FolderDialog dialog(nullptr, "Open Game Folder", wine + "/drive_c");
    QVERIFY(dialog.ShowHidden->isChecked());
    QTRY_COMPARE(SelectedInTree(dialog), wine + "/drive_c");
}

void FolderDialogTest::TheTreeFillsTheField()
{
    FolderDialog dialog(nullptr, "Open Game Folder", m_home);
    auto* model = static_cast<QFileSystemModel*>(dialog.Folders->model());
    dialog.Folders->setCurrentIndex(model->index(m_home + "/Empty"));
    QCOMPARE(dialog.PathEdit->text(), m_home + "/Empty");
    QCOMPARE(dialog.SelectedFolder(), m_home + "/Empty");
}

void FolderDialogTest::EnterChoosesAndEscapeCancels()
{
    {
        // Typed key by key, with the completions shown: Enter still chooses the text.
        FolderDialog dialog(nullptr, "Open Game Folder", m_home);
        const int result = ExecWith(dialog, [&] {
            QTest::keyClick(dialog.PathEdit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog.PathEdit, m_home + "/Games/Pa");
            QTest::keyClick(dialog.PathEdit, Qt::Key_R);
            QTest::keyClick(dialog.PathEdit, Qt::Key_K);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dialog.SelectedFolder(), m_home + "/Games/Park");
    }
    {
        FolderDialog dialog(nullptr, "Open Game Folder", m_home + "/Games/Park");
        const int result
            = ExecWith(dialog, [&] { dialog.Buttons->button(QDialogButtonBox::Open)->click(); });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dialog.SelectedFolder(), m_home + "/Games/Park");
    }
    FolderDialog dialog(nullptr, "Open Game Folder", m_home);
    const int result = ExecWith(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QCOMPARE(result, int(QDialog::Rejected));
}

// It opens on the folder in the field: the tree expanded down to it, the folder selected and
// in view, and the verdict on it.
void FolderDialogTest::TheOpeningState()
{
    const QString start = m_home + "/Games/Park/Data";
    FolderDialog dialog(nullptr, "Open Game Folder", start);
    Show(dialog);
    QTRY_COMPARE(SelectedInTree(dialog), start);
    auto* model = static_cast<QFileSystemModel*>(dialog.Folders->model());
    for (const QString& above : { m_home + "/Games", m_home + "/Games/Park" })
        QTRY_VERIFY2(dialog.Folders->isExpanded(model->index(above)), qPrintable(above));
    QTRY_VERIFY(dialog.Folders->viewport()->rect().intersects(
        dialog.Folders->visualRect(dialog.Folders->currentIndex())));
    QCOMPARE(VerdictOnceKnown(dialog),
        QString("Game files found: csg1i.dat (1 entry) and csg1.dat (3 bytes)"));

    // The field shows a folder as a user would write it; the same folder is opened.
    fs::create_directories(m_root->Path() / "prefix/drive_c/Games");
    fs::create_directories(m_root->Path() / "prefix/dosdevices");
    fs::create_symlink("../drive_c", m_root->Path() / "prefix/dosdevices/c:");
    FolderDialog linked(
        nullptr, "Open Game Folder", Text(m_root->Path() / "prefix/dosdevices/c:/Games"));
    QCOMPARE(linked.PathEdit->text(), Text(m_root->Path() / "prefix/drive_c/Games"));
}

void FolderDialogTest::Completion_data()
{
    QTest::addColumn<QString>("start"); // below the home
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("completed"); // after Tab
    QTest::newRow("absolute") << "Empty"
                              << "HOME/Ga"
                              << "HOME/Games/";
    QTest::newRow("below the home") << "Empty"
                                    << "~/Ga"
                                    << "~/Games/";
    QTest::newRow("relative to the folder shown") << "Games"
                                                  << "Pa"
                                                  << "Park/";
    QTest::newRow("and on below it") << "Empty"
                                     << "~/Games/Park/D"
                                     << "~/Games/Park/Data/";
}

void FolderDialogTest::Completion()
{
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, completed);
    typed.replace("HOME", m_home);
    completed.replace("HOME", m_home);
    FolderDialog dialog(nullptr, "Open Game Folder", m_home + "/" + start);
    Show(dialog);
    QCompleter* completer = dialog.PathEdit->completer();
    QTest::keyClick(dialog.PathEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog.PathEdit, typed);
    QTRY_VERIFY(completer->popup()->isVisible());
    QTRY_COMPARE(completer->currentCompletion(), completed.chopped(1));
    QTest::keyClick(completer->popup(), Qt::Key_Tab);
    QCOMPARE(dialog.PathEdit->text(), completed);
    QTRY_COMPARE(SelectedInTree(dialog), dialog.SelectedFolder());
    QCOMPARE(dialog.SelectedFolder(),
        completed.startsWith("~")       ? m_home + completed.mid(1).chopped(1)
            : completed.startsWith("/") ? completed.chopped(1)
                                        : m_home + "/" + start + "/" + completed.chopped(1));
}

// Up, Alt+Up and Backspace in the tree go to the parent folder, the place changing when
// the parent is above it; Ctrl+L goes to the field with its text selected.
void FolderDialogTest::TheWayUpAndToTheField()
{
    FolderDialog dialog(nullptr, "Open Game Folder", m_home + "/Games/Park/Data");
    Show(dialog);
    dialog.UpButton->click();
    QCOMPARE(dialog.SelectedFolder(), m_home + "/Games/Park");
    QTest::keyClick(&dialog, Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(dialog.SelectedFolder(), m_home + "/Games");
    QTRY_COMPARE(SelectedInTree(dialog), m_home + "/Games");
    dialog.Folders->setFocus();
    QTest::keyClick(dialog.Folders, Qt::Key_Backspace);
    QCOMPARE(dialog.SelectedFolder(), m_home);
    QTest::keyClick(dialog.Folders, Qt::Key_Backspace);
    QCOMPARE(dialog.SelectedFolder(), QDir::cleanPath(m_home + "/.."));
    QCOMPARE(dialog.Places->currentItem()->text(), QString("File System"));
    // Backspace in the field still edits it.
    dialog.PathEdit->setFocus();
    dialog.PathEdit->setText("/tmp");
    dialog.PathEdit->end(false);
    QTest::keyClick(dialog.PathEdit, Qt::Key_Backspace);
    QCOMPARE(dialog.PathEdit->text(), QString("/tm"));

    dialog.Folders->setFocus();
    dialog.PathEdit->deselect();
    QTest::keyClick(&dialog, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(dialog.PathEdit->hasFocus());
    QCOMPARE(dialog.PathEdit->selectedText(), dialog.PathEdit->text());
    // At the root there is nothing above.
    dialog.ShowFolder("/");
    dialog.GoUp();
    QCOMPARE(dialog.SelectedFolder(), QString("/"));
}

void FolderDialogTest::TheVerdictLine_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("words");
    QTest::newRow("the game") << "~/Games/Park"
                              << "Game files found: Data/csg1i.dat (1 entry) and Data/csg1.dat "
                                 "(3 bytes)";
    QTest::newRow("no game") << "~/Empty"
                             << "No game files: no CSG1i.DAT here, in Data or in "
                                "RCTdeluxe_install/Data";
    QTest::newRow("missing") << "~/Nowhere"
                             << "The folder does not exist";
    QTest::newRow("not text") << "~/Park\uFFFD"
                              << "The folder's name is not valid UTF-8";
}

void FolderDialogTest::TheVerdictLine()
{
    QFETCH(QString, typed);
    QFETCH(QString, words);
    FolderDialog dialog(nullptr, "Open Game Folder", m_home + "/Music");
    QTest::keyClick(dialog.PathEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog.PathEdit, typed.chopped(1));
    // The last character as a key of any text (QTest types only ASCII).
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, typed.right(1));
    QApplication::sendEvent(dialog.PathEdit, &key);
    QCOMPARE(dialog.PathEdit->text(), typed);
    // The keystroke has not waited for the folder to be looked into: that happens on
    // another thread, and the line says so meanwhile (a name that is not text is judged by
    // its text alone).
    if (!typed.contains(QChar::ReplacementCharacter))
        QCOMPARE(dialog.Verdict->text(), QString("Looking into the folder…"));
    QCOMPARE(VerdictOnceKnown(dialog), words);
}

// Open on a folder without the game's files says why there, naming the folder, and the
// dialog stays; once the field names the game's folder, Open chooses it.
void FolderDialogTest::OpenKeepsTheDialogForAFolderWithoutTheGame()
{
    FolderDialog dialog(nullptr, "Open Game Folder", m_home + "/Empty");
    QString said;
    const int result = ExecWith(dialog, [&] {
        dialog.Buttons->button(QDialogButtonBox::Open)->click();
        QTRY_VERIFY(dialog.Verdict->text().startsWith(m_home + "/Empty: "));
        said = dialog.Verdict->text();
        QVERIFY(dialog.isVisible());
        QTest::keyClick(dialog.PathEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dialog.PathEdit, "~/Games/Park");
        QTest::keyClick(dialog.PathEdit, Qt::Key_Return);
    });
    QCOMPARE(said,
        m_home + "/Empty: No game files: no CSG1i.DAT here, in Data or in RCTdeluxe_install/Data");
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(dialog.SelectedFolder(), m_home + "/Games/Park");
}

void FolderDialogTest::FoldersWithTheGameAreMarked()
{
    FolderDialog dialog(nullptr, "Open Game Folder", m_home + "/Games");
    Show(dialog);
    auto* model = static_cast<QFileSystemModel*>(dialog.Folders->model());
    auto* marks = qobject_cast<GameFolderMarks*>(dialog.Folders->itemDelegate());
    QVERIFY(marks);
    dialog.Folders->expand(model->index(m_home + "/Games"));
    QTRY_VERIFY(TreeLists(dialog, m_home + "/Games", "Park"));
    dialog.Folders->viewport()->repaint();
    QTRY_VERIFY(marks->IsMarked(m_home + "/Games/Park"));
    QVERIFY(!marks->IsMarked(m_home + "/Games"));
    QVERIFY(!marks->IsMarked(m_home + "/Empty"));
    QStyleOptionViewItem option;
    marks->initStyleOption(&option, model->index(m_home + "/Games/Park"));
    QVERIFY(option.font.bold());
    QVERIFY(option.text.endsWith(GameFolderMarks::kMark));
}

QTEST_MAIN(FolderDialogTest)
#include "FolderDialogTest.moc"
