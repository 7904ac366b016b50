// The folder dialog of the Linux program: where it starts, its places, typed paths, hidden
// folders, and how it ends. That it writes nothing is SessionWritesNothingTest's.
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <TempFolder.h>
#include <filesystem>
#include <folders/FolderDialog.h>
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
        action();
    });
    QTimer::singleShot(5000, &dialog, [&dialog] {
        if (dialog.isVisible())
            dialog.done(-1);
    });
    return dialog.exec();
}

} // namespace

class FolderDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void StartsWhereItIsTold();
    void ThePlaces();
    void TypedPaths_data();
    void TypedPaths();
    void HiddenFolders();
    void TheTreeFillsTheField();
    void EnterChoosesAndEscapeCancels();

private:
    // A home of the test's own: Games/Park and .wine/drive_c below it, and a folder outside.
    std::unique_ptr<TempFolder> m_root;
    QString m_home, m_outside;
};

void FolderDialogTest::initTestCase()
{
    m_root = std::make_unique<TempFolder>("spriteglass-folder-dialog");
    const fs::path home = m_root->Path() / "home";
    for (const char* folder : { "Games/Park/Data", ".wine/drive_c", "Empty" })
        fs::create_directories(home / folder);
    fs::create_directories(m_root->Path() / "outside" / "Park");
    m_home = Text(home);
    m_outside = Text(m_root->Path() / "outside");
    qputenv("HOME", QFile::encodeName(m_home));
    QCOMPARE(QDir::homePath(), m_home);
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
    // The mounted volumes follow, each with its folder; never the system's own mounts.
    for (int row = 2; row < places.count(); ++row) {
        const QString root = places.item(row)->toolTip();
        QVERIFY2(QDir(root).exists() && root != "/" && !root.startsWith("/proc")
                && !root.startsWith("/sys") && !root.startsWith("/boot"),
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
    if (selected)
        QCOMPARE(SelectedInTree(dialog), expected);
    else
        QCOMPARE(SelectedInTree(dialog), m_home); // where it started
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
        QVERIFY(dialog.ShowHidden->isChecked());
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
        FolderDialog dialog(nullptr, "Open Game Folder", m_home);
        const int result
            = ExecWith(dialog, [&] { dialog.Buttons->button(QDialogButtonBox::Open)->click(); });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dialog.SelectedFolder(), m_home);
    }
    FolderDialog dialog(nullptr, "Open Game Folder", m_home);
    const int result = ExecWith(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QCOMPARE(result, int(QDialog::Rejected));
}

QTEST_MAIN(FolderDialogTest)
#include "FolderDialogTest.moc"
