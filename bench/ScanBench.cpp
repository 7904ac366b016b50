// The window's figures over a game-sized installation (the full demo set, 69,917 entries):
//
//   scan:     entries per second of a Scan Up from entry 0 to the last entry in the real
//             window, beside a bare loop that only repaints a 261 x 261 image-backed widget
//             and processes events, as each scan step must at the least; then the same scan
//             with the magnifier open (at its first-opening size and factor) and with the
//             contact sheet open (at its first-opening size and cell size, and resized to
//             12 x 9 cells), taken in turns with one with both closed;
//   start-up: the time from starting the program to the end of its first paint of the
//             view, and the peak memory then, beside a bare Qt window (a QMainWindow with a
//             menu bar and a client area of the same size) started the same way.
//
// Every figure comes from a fresh child process: the program runs itself again with
// --child <what> and reads one line back: a word, then key=value pairs. The installation is the
// prefix WINEPREFIX names when it holds the game's key, and otherwise the full set written into a
// temporary prefix. Run it on the platform to measure (QT_QPA_PLATFORM=offscreen, or under Xvfb).
#include "BenchSupport.h"

#include <DemoPrefix.h>
#include <DemoSet.h>
#include <EntryCursor.h>
#include <GameFiles.h>
#include <GameHost.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <TempFolder.h>
#include <ViewSurface.h>
#include <about/About.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <magnifier/Magnifier.h>
#include <main/Main.h>
#include <map>
#include <optional>
#include <sheet/ContactSheet.h>
#include <sheet/ContactSheetView.h>
#include <string>
#include <vector>
#include <widgets/IndexField.h>
#include <widgets/ViewBox.h>

namespace fs = std::filesystem;

namespace {

// Prints one line when the watched widget's first paint has ended, then quits.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* widget) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [] {
                std::printf("painted peak_kib=%ld\n", benchsupport::PeakMemoryKiB());
                std::fflush(stdout);
                QApplication::quit();
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

int ChildStartViewer(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Spriteglass"));
    TMainForm mainForm(gamedata::CreatePlatformGameHost());
    TAboutBox aboutBox(&mainForm);
    FirstPaint watch(mainForm.PaintBox1);
    mainForm.show();
    return QApplication::exec();
}

int ChildStartBare(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    QMenu* view = window.menuBar()->addMenu(QStringLiteral("&View"));
    view->addAction(QStringLiteral("&Index Info"))->setCheckable(true);
    view->addAction(QStringLiteral("&Palette Encounter"))->setCheckable(true);
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("About"));
    auto* client = new QWidget(&window);
    client->setFixedSize(
        TMainForm::kClientWidth, TMainForm::kClientHeight - TMainForm::kInfoPanelHeight);
    window.setCentralWidget(client);
    FirstPaint watch(client);
    window.show();
    return QApplication::exec();
}

// The least a scan step costs: repaint an image-backed view at once, then process events.
class BareView : public QWidget {
public:
    BareView()
        : m_image(render::kViewSize, render::kViewSize, QImage::Format_RGB32)
    {
        setFixedSize(render::kViewSize, render::kViewSize);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        m_image.fill(++m_frame & 1 ? Qt::black : Qt::darkGray);
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
    }

private:
    QImage m_image;
    int m_frame = 0;
};

// Which tool window is open during a scan.
enum class ScanWith { Nothing, Magnifier, ContactSheet, LargeContactSheet };

int ChildScan(int argc, char** argv, ScanWith with)
{
    const bool magnifier = with == ScanWith::Magnifier;
    const bool sheet = with == ScanWith::ContactSheet || with == ScanWith::LargeContactSheet;
    QApplication application(argc, argv);

    double bareRate = 0;
    {
        BareView bare;
        bare.show();
        benchsupport::WaitExposed(bare);
        constexpr int kCycles = 20000;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kCycles; ++i) {
            bare.repaint();
            QCoreApplication::processEvents();
        }
        bareRate = kCycles / (static_cast<double>(timer.nsecsElapsed()) * 1e-9);
    }

    // Without the game's files the window would stop at its start-up message.
    const std::unique_ptr<gamedata::GameHost> probe = gamedata::CreatePlatformGameHost();
    const gamedata::GameFiles files = gamedata::LocateGameFiles(*probe);
    if (!files.FilesLoaded) {
        std::fprintf(stderr, "the game's files were not found: %s\n",
            gamedata::ProblemMessage(files.Problem, files.ProblemDetail).c_str());
        return 1;
    }

    TMainForm mainForm(gamedata::CreatePlatformGameHost());
    mainForm.show();
    benchsupport::WaitExposed(mainForm);
    int paints = 0;
    int fieldPaints = 0;
    struct PaintCounter : QObject {
        int& Count;
        explicit PaintCounter(int& count)
            : Count(count)
        {
        }
        bool eventFilter(QObject*, QEvent* event) override
        {
            Count += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter(paints), fieldCounter(fieldPaints);
    mainForm.PaintBox1->installEventFilter(&counter);
    mainForm.MaskEdit1->installEventFilter(&fieldCounter);
    int magnifierPaints = 0;
    PaintCounter magnifierCounter(magnifierPaints);
    if (magnifier) {
        mainForm.Magnifier1->trigger();
        benchsupport::WaitExposed(*mainForm.Magnifier());
        mainForm.Magnifier()->Canvas->installEventFilter(&magnifierCounter);
        mainForm.activateWindow();
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }
    int sheetPaints = 0;
    PaintCounter sheetCounter(sheetPaints);
    if (sheet) {
        mainForm.ContactSheet1->trigger();
        TContactSheet& contactSheet = *mainForm.ContactSheet();
        benchsupport::WaitExposed(contactSheet);
        if (with == ScanWith::LargeContactSheet) {
            // 12 x 9 cells of 64 pixels.
            const QSize grid = contactSheet.View->gridSize();
            const QSize want(12 * grid.width() + 1, 9 * grid.height());
            contactSheet.resize(
                contactSheet.size() + (want - contactSheet.View->viewport()->size()));
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents();
        }
        contactSheet.View->viewport()->installEventFilter(&sheetCounter);
        mainForm.activateWindow();
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }

    const int32_t start = mainForm.IndexOffset();
    QElapsedTimer timer;
    timer.start();
    mainForm.SpeedButtonScanUp->click(); // returns when the scan has reached the last entry
    const double seconds = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
    const long entries = static_cast<long>(
        gamedata::EntryNumber(mainForm.IndexOffset()) - gamedata::EntryNumber(start));
    std::printf("scanned entries=%ld seconds=%.6f view_paints=%d bare_rate=%.1f peak_kib=%ld "
                "field_paints=%d magnifier_paints=%d magnifier_refreshes=%d sheet_paints=%d "
                "sheet_follows=%d sheet_decodes=%d\n",
        entries, seconds, paints, bareRate, benchsupport::PeakMemoryKiB(), fieldPaints,
        magnifierPaints, magnifier ? mainForm.Magnifier()->RefreshCount() : 0, sheetPaints,
        sheet ? mainForm.ContactSheet()->FollowCount() : 0,
        sheet ? mainForm.ContactSheet()->Pictures().DecodeCount() : 0);
    return 0;
}

// A child's reply: one line of a word naming what it did, then key=value pairs.
struct Reply {
    std::string What;
    double Milliseconds = 0; // until the line arrived
    std::map<std::string, std::string> Values;

    const std::string& Text(const std::string& key) const
    {
        const auto found = Values.find(key);
        if (found == Values.end()) {
            std::fprintf(stderr, "the %s child gave no %s\n", What.c_str(), key.c_str());
            std::exit(1);
        }
        return found->second;
    }
    double Number(const std::string& key) const { return std::stod(Text(key)); }
};

// Runs this program again with `--child what` and returns the time until its first line
// arrived, with that line's values.
Reply RunChild(const QString& self, const QString& what)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(self, { QStringLiteral("--child"), what });
    Reply reply;
    QByteArray line;
    while (!line.contains('\n') && child.waitForReadyRead(120000))
        line += child.readAllStandardOutput();
    reply.Milliseconds = static_cast<double>(timer.nsecsElapsed()) * 1e-6;
    child.waitForFinished(120000);
    reply.What = what.toStdString();
    const QList<QByteArray> words = line.trimmed().split(' ');
    for (qsizetype i = 1; i < words.size(); ++i) {
        const qsizetype equals = words[i].indexOf('=');
        if (equals > 0)
            reply.Values[words[i].left(equals).toStdString()]
                = words[i].mid(equals + 1).toStdString();
    }
    if (reply.Values.empty()) {
        std::fprintf(stderr, "child %s gave no figures\n", qPrintable(what));
        std::exit(1);
    }
    return reply;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int Parent(int argc, char** argv)
{
    benchsupport::Installation installation;
    QCoreApplication application(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    std::printf("platform: %s, prefix: %s\n",
        qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qgetenv("QT_QPA_PLATFORM").constData()
                                                     : "(default)",
        installation.Prefix().string().c_str());

    // Two rounds of scans, each scan in a child of its own, with nothing, the magnifier and
    // the contact sheet open in turns: the machine's load shows as the spread.
    for (int run = 1; run <= 2; ++run) {
        double closedRate = 0;
        for (const char* with : { "scan", "scan-magnifier", "scan-sheet", "scan-sheet-large" }) {
            const bool magnifier = std::string(with) == "scan-magnifier";
            const bool large = std::string(with) == "scan-sheet-large";
            const bool sheet = std::string(with) == "scan-sheet" || large;
            const Reply scan = RunChild(self, QString::fromLatin1(with));
            const double entries = scan.Number("entries");
            const double seconds = scan.Number("seconds");
            const double bareRate = scan.Number("bare_rate");
            const double rate = entries / seconds;
            std::printf("\nscan %d, %s: Scan Up through %.0f entries in %.2f s: %.0f "
                        "entries/s\n",
                run,
                magnifier   ? "magnifier open"
                    : large ? "contact sheet open, 12 x 9 cells"
                    : sheet ? "contact sheet open"
                            : "tool windows closed",
                entries, seconds, rate);
            std::printf("  %s paints of the view, %s of the index field\n",
                scan.Text("view_paints").c_str(), scan.Text("field_paints").c_str());
            if (magnifier) {
                std::printf(
                    "  %s magnifier refreshes, %s paints of its image; open/closed = %.2f\n",
                    scan.Text("magnifier_refreshes").c_str(), scan.Text("magnifier_paints").c_str(),
                    rate / closedRate);
            } else if (sheet) {
                std::printf("  %s sheet follows, %s paints of its grid, %s cells decoded; "
                            "open/closed = %.2f\n",
                    scan.Text("sheet_follows").c_str(), scan.Text("sheet_paints").c_str(),
                    scan.Text("sheet_decodes").c_str(), rate / closedRate);
            } else {
                closedRate = rate;
                std::printf(
                    "  bare repaint + processEvents loop: %.0f cycles/s; scan/bare = %.2f\n",
                    bareRate, rate / bareRate);
            }
            std::printf("  peak memory after the scan: %s KiB\n", scan.Text("peak_kib").c_str());
        }
    }

    constexpr int kRuns = 9;
    std::vector<double> viewerTimes, bareTimes;
    long viewerMemory = 0, bareMemory = 0;
    for (int run = 0; run < kRuns + 1; ++run) {
        // Taken in turn, so both feel the same machine load; the first pair warms up.
        const Reply viewer = RunChild(self, QStringLiteral("start-viewer"));
        const Reply bare = RunChild(self, QStringLiteral("start-bare"));
        if (run == 0)
            continue;
        viewerTimes.push_back(viewer.Milliseconds);
        bareTimes.push_back(bare.Milliseconds);
        viewerMemory = std::max(viewerMemory, std::stol(viewer.Text("peak_kib")));
        bareMemory = std::max(bareMemory, std::stol(bare.Text("peak_kib")));
    }
    const double viewerTime = Median(viewerTimes);
    const double bareTime = Median(bareTimes);
    const auto indexBytes = fs::file_size(demoset::PrefixIndexFile(installation.Prefix()));
    std::printf("\nstart to first paint, median of %d runs each:\n", kRuns);
    std::printf("  viewer     %7.1f ms  (min %.1f)\n", viewerTime,
        *std::min_element(viewerTimes.begin(), viewerTimes.end()));
    std::printf("  bare Qt    %7.1f ms  (min %.1f)\n", bareTime,
        *std::min_element(bareTimes.begin(), bareTimes.end()));
    std::printf("  viewer/bare = %.2f\n", viewerTime / bareTime);
    std::printf("peak memory at the first paint (largest of the runs):\n");
    std::printf("  viewer     %7ld KiB\n", viewerMemory);
    std::printf("  bare Qt    %7ld KiB\n", bareMemory);
    std::printf(
        "  viewer - bare = %ld KiB; index file %ju KiB; allowance (index + 4 MiB) %ju KiB\n",
        viewerMemory - bareMemory, static_cast<uintmax_t>(indexBytes / 1024),
        static_cast<uintmax_t>(indexBytes / 1024 + 4096));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--child") {
        const std::string what = argv[2];
        if (what == "scan")
            return ChildScan(argc, argv, ScanWith::Nothing);
        if (what == "scan-magnifier")
            return ChildScan(argc, argv, ScanWith::Magnifier);
        if (what == "scan-sheet")
            return ChildScan(argc, argv, ScanWith::ContactSheet);
        if (what == "scan-sheet-large")
            return ChildScan(argc, argv, ScanWith::LargeContactSheet);
        if (what == "start-viewer")
            return ChildStartViewer(argc, argv);
        if (what == "start-bare")
            return ChildStartBare(argc, argv);
        return 2;
    }
    return Parent(argc, argv);
}
