// The folder dialog's figures on a folder of 20,000 subfolders, beside the same figures on a
// folder of 10, each measured in this run (offscreen or under Xvfb):
//
//   open:     from creating the dialog on a folder inside the large folder (the tree
//             expanded down to it) to the first paint of its tree;
//   verdict:  from a keystroke in the path field that names another folder of the large
//             folder to the verdict line saying what that folder holds.
//
// The home is a made-up one, so that the places come from known files. Opening calls no
// statfs on a mount: the mount table is read as text from /proc/self/mountinfo. To see it:
//   strace -f -e trace=statfs,fstatfs build/release/bench/folderdialog-bench --open-once
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <TempFolder.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <folders/FolderDialog.h>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Spread {
    double Median = 0;
    double Slowest = 0;
};

Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return { values[values.size() / 2], values.back() };
}

QString Text(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// A folder of `count` subfolders sub00000 ..., the game's files in the one in the middle.
fs::path MakeFolder(const fs::path& where, int count)
{
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "sub%05d", i);
        fs::create_directories(where / name);
    }
    char game[16];
    std::snprintf(game, sizeof game, "sub%05d", count / 2);
    fs::create_directories(where / game / "Data");
    std::ofstream(where / game / "Data/csg1i.dat", std::ios::binary)
        << std::string(16 * 1000, '\0');
    std::ofstream(where / game / "Data/csg1.dat", std::ios::binary) << std::string(4096, 'x');
    return where;
}

// Milliseconds from creating the dialog on `start` to the end of its tree's first paint.
double OpenToFirstPaint(const QString& start)
{
    QElapsedTimer timer;
    timer.start();
    FolderDialog dialog(nullptr, QStringLiteral("Open Game Folder"), start);
    bool painted = false;
    struct PaintWatch : QObject {
        bool* Painted;
        explicit PaintWatch(bool* painted)
            : Painted(painted)
        {
        }
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                *Painted = true;
            return false;
        }
    } watch(&painted);
    dialog.Folders->viewport()->installEventFilter(&watch);
    dialog.show();
    while (!painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Milliseconds from typing the last character of the path of subfolder `sub` (the field
// holding the path without it) to the verdict on it.
double KeystrokeToVerdict(FolderDialog& dialog, const fs::path& folder, int sub)
{
    char name[16];
    std::snprintf(name, sizeof name, "sub%05d", sub);
    const QString path = Text(folder / name);
    dialog.PathEdit->setText(path.chopped(1));
    QString judged;
    const auto connection = QObject::connect(
        &dialog, &FolderDialog::VerdictShown, [&judged](const QString& f) { judged = f; });
    QElapsedTimer timer;
    timer.start();
    // As the key arrives from the window system: the field's own key handling, then what the
    // dialog does on the edit.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (path.back().unicode() - u'0'), Qt::NoModifier,
        QString(path.back()));
    QApplication::sendEvent(dialog.PathEdit, &press);
    while (judged != path)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    QObject::disconnect(connection);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    const TempFolder root("spriteglass-folder-bench");
    const fs::path home = root.Path() / "home";
    fs::create_directories(home / ".config");
    qputenv("HOME", QFile::encodeName(Text(home)));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Text(home / ".config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(Text(home / ".local/share")));
    qunsetenv("WINEPREFIX");
    QApplication application(argc, argv);
    const fs::path large = MakeFolder(home / "Large", 20000);
    const fs::path small = MakeFolder(home / "Small", 10);

    if (argc > 1 && std::string(argv[1]) == "--open-once") {
        std::printf("open: %.1f ms\n", OpenToFirstPaint(Text(large / "sub10000")));
        return 0;
    }

    constexpr int kRounds = 11;
    std::printf("The folder dialog, %d rounds each, on %s\n", kRounds,
        qPrintable(QGuiApplication::platformName()));
    for (const auto& [name, folder, start] : { std::tuple { "20,000 subfolders", large, 10000 },
             std::tuple { "10 subfolders", small, 5 } }) {
        std::vector<double> open;
        for (int i = 0; i < kRounds; ++i)
            open.push_back(OpenToFirstPaint(Text(folder / (start == 5 ? "sub00005" : "sub10000"))));
        FolderDialog dialog(nullptr, QStringLiteral("Open Game Folder"), Text(folder));
        dialog.show();
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::vector<double> verdict;
        for (int i = 0; i < kRounds; ++i)
            verdict.push_back(KeystrokeToVerdict(dialog, folder, (i * 7 + 1) % (start * 2)));
        const Spread o = SpreadOf(open), v = SpreadOf(verdict);
        std::printf("  %-18s open to first paint: median %6.1f ms, slowest %6.1f ms\n", name,
            o.Median, o.Slowest);
        std::printf("  %-18s keystroke to verdict: median %5.1f ms, slowest %6.1f ms\n", name,
            v.Median, v.Slowest);
    }
    return 0;
}
