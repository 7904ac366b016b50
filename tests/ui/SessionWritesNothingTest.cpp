// A whole session of the viewer writes nothing: start-up, entries typed, a scan, the
// magnifier, the folder dialog cancelled and then used to open a game, a drop, the About
// box, the window closed. Afterwards the home (with its settings, cache and data folders,
// a fresh and empty one on Linux), the runtime folder and the games' folders hold what they
// held before, and the user's QtProject settings, where Qt's own file dialog keeps its
// state, hold no key. The dialog is the one the program shows: the platform's, driven as a
// user would (Escape; a path typed and Enter; on Windows the shell's picker, from outside).
// Prints what the session wrote.
#include "MainFixture.h"

#include <GameHost.h>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>
#include <TempFolder.h>
#include <about/About.h>
#include <common/SessionBus.h>
#include <magnifier/Magnifier.h>
#include <map>
#include <optional>
#include <widgets/IndexField.h>

#ifdef Q_OS_WIN
#include "ShellDialogDriver.h"
#endif

using namespace fixture;
namespace fs = std::filesystem;

namespace {

QString Text(const fs::path& path)
{
    return QDir::fromNativeSeparators(QString::fromStdU16String(path.u16string()));
}

// What a tree of folders holds: each entry below `root` with what it is, a file with its
// size and time of change; links are not followed.
using Listing = std::map<QString, QString>;

// A folder watched: its whole tree, or only what it holds itself.
struct Watched {
    QString Folder;
    bool Whole = true;
};

void AddListing(const Watched& watched, Listing& listing)
{
    QDirIterator it(watched.Folder,
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        watched.Whole ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink())
            listing[info.filePath()] = "link to " + info.symLinkTarget();
        else if (info.isDir())
            listing[info.filePath()] = "folder";
        else
            listing[info.filePath()] = QString("%1 bytes, changed %2")
                                           .arg(info.size())
                                           .arg(info.lastModified().toString(Qt::ISODateWithMs));
    }
}

// What changed from `before` to `after`, one line each.
QStringList Differences(const Listing& before, const Listing& after)
{
    QStringList lines;
    for (const auto& [path, what] : after) {
        const auto old = before.find(path);
        if (old == before.end())
            lines << "written: " + path + " (" + what + ")";
        else if (old->second != what)
            lines << "changed: " + path + " (" + old->second + ", now " + what + ")";
    }
    for (const auto& [path, what] : before) {
        if (!after.count(path))
            lines << "removed: " + path + " (" + what + ")";
    }
    return lines;
}

// The user's own QtProject settings, without the system-wide ones.
QStringList QtProjectKeys()
{
    QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
    settings.setFallbacksEnabled(false);
    return settings.allKeys();
}

// Writes a game (index and graphics in Data) into `folder` below `dir`.
QString WriteGameFolder(
    const TempFolder& dir, const std::string& folder, const spritewriter::SpriteFileWriter& writer)
{
    const fs::path data = dir.Path() / folder / "Data";
    fs::create_directories(data);
    for (const auto& [name, bytes] : { std::pair { "csg1i.dat", writer.Index() },
             std::pair { "csg1.dat", writer.Graphics() } }) {
        QFile file(Text(data / name));
        if (!file.open(QIODevice::WriteOnly)
            || file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()))
                != qint64(bytes.size()))
            qFatal("cannot write the game into %s", qPrintable(file.fileName()));
    }
    return Text(dir.Path() / folder);
}

// Answers the folder dialog once it is up: cancels it, or types `folder` into it and
// presses Enter. Qt's widget dialogs take the path in the field that has the focus when
// they open; the shell's picker is reached from outside (ShellDialogDriver.h).
class FolderDialogAnswer : public QObject {
public:
    explicit FolderDialogAnswer(std::optional<QString> folder)
        : m_folder(std::move(folder))
    {
        connect(&m_timer, &QTimer::timeout, this, &FolderDialogAnswer::Answer);
        m_timer.start(20);
    }
    bool Answered = false;
    QString Title; // the dialog's

private:
    void Answer()
    {
        if (Answered)
            return;
#ifdef Q_OS_WIN
        Answered = AnswerShellFolderDialog(m_folder, Title);
#else
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || qobject_cast<QMessageBox*>(dialog) || dynamic_cast<TAboutBox*>(dialog))
            return;
        Answered = true;
        Title = dialog->windowTitle();
        if (!m_folder) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        auto* field = qobject_cast<QLineEdit*>(dialog->focusWidget());
        if (!field) {
            qWarning("the folder dialog opens with no text field focused");
            dialog->reject();
            return;
        }
        field->setText(QDir::toNativeSeparators(*m_folder));
        QTest::keyClick(field, Qt::Key_Return);
#endif
    }

    std::optional<QString> m_folder;
    QTimer m_timer;
};

struct Drop {
    QMimeData Mime;
    bool On(QWidget* target, const QString& path)
    {
        Mime.setUrls({ QUrl::fromLocalFile(path) });
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &Mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &Mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }
};

} // namespace

class SessionWritesNothingTest : public QObject {
    Q_OBJECT

public:
    // The folders the session may not write into, besides the games' own.
    explicit SessionWritesNothingTest(QList<Watched> watched)
        : m_watched(std::move(watched))
    {
    }

private slots:
    void AWholeSessionWritesNothing();

private:
    void RunSession(const QString& first, const QString& second);
    QList<Watched> m_watched;
    QString m_dialogTitle;
};

void SessionWritesNothingTest::RunSession(const QString& first, const QString& second)
{
    MessageBoxWatch messages; // start-up's, when no game is found
    auto form = std::make_unique<TMainForm>(gamedata::CreatePlatformGameHost());
    new TAboutBox(form.get()); // as the program makes it, for Help > About
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    // The folder dialog, cancelled, then a game opened through it.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    {
        FolderDialogAnswer cancel(std::nullopt);
        QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(cancel.Answered);
        m_dialogTitle = cancel.Title; // checked last: the writes come first
    }
    {
        FolderDialogAnswer choose(first);
        form->OpenGameFolder1->trigger();
        QVERIFY(choose.Answered);
    }
    QVERIFY(form->FilesLoaded());
    QCOMPARE(QDir::fromNativeSeparators(QString::fromStdString(form->IndexPath())),
        first + "/Data/csg1i.dat");

    // Entries typed, a step and a scan to the last entry.
    form->MaskEdit1->setFocus();
    form->MaskEdit1->selectAll();
    QTest::keyClicks(form->MaskEdit1, "00003");
    QCOMPARE(form->IndexOffset(), 3 * 16);
    QTest::keyClick(form.get(), Qt::Key_PageDown);
    QTest::mouseClick(form->SpeedButtonScanUp, Qt::LeftButton);
    QCOMPARE(form->MaskEdit1->text(), QString("00039"));

    // The magnifier, zoomed and closed.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F2);
    QVERIFY(form->Magnifier() && form->Magnifier()->isVisible());
    form->Magnifier()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form->Magnifier()));
    QTest::keyClick(form->Magnifier(), Qt::Key_Plus);
    QTest::keyClick(form->Magnifier(), Qt::Key_F2);
    QTRY_VERIFY(!form->Magnifier()->isVisible());

    // The other game dropped onto the window, as its index file.
    Drop drop;
    QVERIFY(drop.On(form.get(), second + "/Data/csg1i.dat"));
    QTRY_COMPARE(QDir::fromNativeSeparators(QString::fromStdString(form->IndexPath())),
        second + "/Data/csg1i.dat");

    // Help > About, closed with its OK button.
    bool aboutShown = false;
    QTimer closeAbout;
    connect(&closeAbout, &QTimer::timeout, &closeAbout, [&] {
        if (auto* about = dynamic_cast<TAboutBox*>(QApplication::activeModalWidget())) {
            aboutShown = true;
            about->OKButton->click();
        }
    });
    closeAbout.start(20);
    form->About1->trigger();
    QVERIFY(aboutShown);

    QVERIFY(form->close());
    form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void SessionWritesNothingTest::AWholeSessionWritesNothing()
{
    TempFolder games("spriteglass-session-games");
    const QString first = WriteGameFolder(games, "First Game", SmallSet(40));
    const QString second = WriteGameFolder(games, "Second Game", SmallSet(8));
    QList<Watched> watched = m_watched;
    watched << Watched { Text(games.Path()) };
    const auto list = [&watched] {
        Listing listing;
        for (const Watched& folder : watched)
            AddListing(folder, listing);
        return listing;
    };
#ifdef Q_OS_WIN
    const RegistryListing registryBefore = ListUserRegistry();
    QVERIFY2(
        !UserKeyExists(L"Software\\QtProject"), "HKCU\\Software\\QtProject before the session");
#endif
    const Listing before = list();

    RunSession(first, second);
    if (QTest::currentTestFailed())
        return;

    const QStringList written = Differences(before, list());
    qInfo("The session wrote %s", written.isEmpty() ? "no file" : "these files:");
    for (const QString& line : written)
        qInfo("  %s", qPrintable(line));
#ifdef Q_OS_WIN
    // Read without QSettings first: it creates its key for writing even when it only reads.
    const bool qtProjectKey = UserKeyExists(L"Software\\QtProject");
    const QStringList registryWritten = RegistryDifferences(registryBefore, ListUserRegistry());
    qInfo(
        "... and %s", registryWritten.isEmpty() ? "no registry value or key" : "in the registry:");
    for (const QString& line : registryWritten)
        qInfo("  %s", qPrintable(line));
    QVERIFY2(!qtProjectKey, "the session made HKCU\\Software\\QtProject");
    QVERIFY2(registryWritten.isEmpty(), qPrintable(registryWritten.join("\n")));
#endif
    const QStringList keys = QtProjectKeys();
    qInfo("The user's QtProject settings hold %s",
        keys.isEmpty() ? "no key" : qPrintable(keys.join(", ")));
    QVERIFY2(written.isEmpty(), qPrintable(written.join("\n")));
    QVERIFY2(keys.isEmpty(), qPrintable("QtProject settings: " + keys.join(", ")));
    QCOMPARE(m_dialogTitle, QString("Open Game Folder"));
}

int main(int argc, char** argv)
{
    QList<Watched> watched;
#ifdef Q_OS_WIN
    // The user's profile as the test's prefix has it: AppData, where Windows programs keep
    // their settings, caches, logs and recent items (Temp below it), and every folder Qt
    // names for those. Not the profile's Documents and the like, which Wine links to the
    // Unix home's folders: of the profile itself, only what it holds.
    QApplication application(argc, argv);
    const QString appData = QDir::homePath() + "/AppData";
    watched << Watched { appData } << Watched { QDir::homePath(), false };
    for (const auto location :
        { QStandardPaths::GenericConfigLocation, QStandardPaths::GenericDataLocation,
            QStandardPaths::GenericCacheLocation, QStandardPaths::TempLocation }) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.startsWith(appData + '/'))
            watched << Watched { folder };
    }
#else
    // A new user's home, empty, and a runtime folder of the session's own, set before Qt
    // looks at any of them; no Wine prefix is named.
    const TempFolder session("spriteglass-session-home");
    const fs::path home = session.Path() / "home";
    const fs::path runtime = session.Path() / "runtime";
    for (const char* folder : { ".config", ".cache", ".local/share", ".local/state" })
        fs::create_directories(home / folder);
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    // The desktop's lists of places, which the folder dialog reads; they are below the
    // home, so the session is seen to leave them as they are.
    fs::create_directories(home / "Desktop");
    fs::create_directories(home / ".config/gtk-3.0");
    const auto write = [](const fs::path& file, const std::string& text) {
        QFile out(Text(file));
        if (!out.open(QIODevice::WriteOnly) || out.write(text.data(), qint64(text.size())) < 0)
            qFatal("cannot write %s", qPrintable(out.fileName()));
    };
    write(home / ".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
    write(home / ".config/gtk-3.0/bookmarks", "file://" + (home / "Desktop").string() + "\n");
    write(home / ".local/share/user-places.xbel",
        "<xbel><bookmark href=\"file://" + home.string()
            + "\"><title>Home</title></bookmark></xbel>");
    qputenv("HOME", QFile::encodeName(Text(home)));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Text(home / ".config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(Text(home / ".cache")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(Text(home / ".local/share")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(Text(home / ".local/state")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Text(runtime)));
    qunsetenv("WINEPREFIX");
    KeepFromStartingASessionBus(); // as the program does
    QApplication application(argc, argv);
    watched << Watched { Text(home) } << Watched { Text(runtime) };
#endif
    QApplication::setApplicationName(QStringLiteral("Spriteglass"));
    SessionWritesNothingTest test(watched);
    return QTest::qExec(&test, argc, argv);
}

#include "SessionWritesNothingTest.moc"
