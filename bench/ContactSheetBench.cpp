// The contact sheet's figures over a game-sized installation (the full demo set, 69,917
// entries, unless WINEPREFIX names one), each figure measured in this run:
//
//   open:       from choosing "&Contact Sheet" to the end of its first complete paint (every
//               cell on the screen with its picture), in a fresh process each time, with the
//               decodes it took beside the cells on the screen;
//   screenful:  one paint of a screenful of cells never painted before (12 x 9 cells of 64
//               pixels), decoded and painted, beside a 60 Hz frame;
//   scrolling:  frames of 200 jumps of the scroll bar spread over its range, and of a scroll
//               a row at a time through 10,000 entries: each frame is the scroll and the
//               events it brings (its paint) processed; median and slowest;
//   hostile:    the paints of a screenful of 65535 x 65535 entries, until it is complete;
//   memory:     peak resident memory after scrolling through the whole set a screenful at a
//               time with the sheet open, against the same process with the sheet closed
//               (each in a fresh process).
//
// Run it on the platform to measure (QT_QPA_PLATFORM=offscreen, or under Xvfb).
#include "BenchSupport.h"

#include <CellPicture.h>
#include <DemoPrefix.h>
#include <GameHost.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScrollBar>
#include <SpriteWriter.h>
#include <TempFolder.h>
#include <WholeImage.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <main/Main.h>
#include <sheet/ContactSheet.h>
#include <sheet/ContactSheetDelegate.h>
#include <sheet/ContactSheetModel.h>
#include <sheet/ContactSheetView.h>
#include <string>
#include <vector>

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

// The cells the view shows, wholly or in part.
int CellsOnScreen(const ContactSheetView& view)
{
    int cells = 0;
    const QRect area = view.viewport()->rect();
    const int count = view.model()->rowCount();
    const QModelIndex first = view.indexAt(QPoint(1, 1));
    for (int row = first.isValid() ? first.row() : 0; row < count; ++row) {
        const QRect r = view.visualRect(view.model()->index(row, 0));
        if (r.top() > area.bottom())
            break;
        cells += r.intersects(area) ? 1 : 0;
    }
    return cells;
}

// A sheet window whose view holds `columns` x `rows` cells.
void SizeForCells(TContactSheet& sheet, int columns, int rows)
{
    const QSize grid = sheet.View->gridSize();
    const QSize view = sheet.View->viewport()->size();
    const QSize want(columns * grid.width() + 1, rows * grid.height());
    sheet.resize(sheet.size() + (want - view));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// One frame: `change`, then the events it brings (the paint) processed.
double FrameMilliseconds(const std::function<void()>& change)
{
    QElapsedTimer timer;
    timer.start();
    change();
    QCoreApplication::processEvents();
    return static_cast<double>(timer.nsecsElapsed()) * 1e-6;
}

int ChildOpen(int argc, char** argv)
{
    QApplication application(argc, argv);
    TMainForm form(gamedata::CreatePlatformGameHost());
    form.show();
    benchsupport::WaitExposed(form);
    QElapsedTimer timer;
    timer.start();
    form.ContactSheet1->trigger();
    TContactSheet& sheet = *form.ContactSheet();
    while (sheet.View->CompletePaintCount() == 0 && timer.elapsed() < 10000)
        QCoreApplication::processEvents();
    const double ms = static_cast<double>(timer.nsecsElapsed()) * 1e-6;
    std::printf("opened ms=%.2f decodes=%d cells=%d paints=%d entries=%d\n", ms,
        sheet.Pictures().DecodeCount(), CellsOnScreen(*sheet.View), sheet.View->PaintCount(),
        sheet.Model()->rowCount());
    return 0;
}

int ChildMemory(int argc, char** argv, bool open)
{
    QApplication application(argc, argv);
    TMainForm form(gamedata::CreatePlatformGameHost());
    form.show();
    benchsupport::WaitExposed(form);
    // The sheet opened at its first-opening size and cell size, then scrolled through the
    // whole set a screenful at a time; closed, a thousand passes of the event loop.
    int steps = 0;
    if (open) {
        form.ContactSheet1->trigger();
        TContactSheet& sheet = *form.ContactSheet();
        benchsupport::WaitExposed(sheet);
        sheet.SetCellSize(TContactSheet::kDefaultCellSize);
        QScrollBar* bar = sheet.View->verticalScrollBar();
        for (int value = 0; value <= bar->maximum(); value += bar->pageStep()) {
            bar->setValue(value);
            QCoreApplication::processEvents();
            ++steps;
        }
        std::printf("scrolled steps=%d decodes=%d cached_kib=%lld peak_kib=%ld\n", steps,
            sheet.Pictures().DecodeCount(),
            static_cast<long long>(sheet.Pictures().CachedBytes() / 1024),
            benchsupport::PeakMemoryKiB());
    } else {
        for (int i = 0; i < 1000; ++i)
            QCoreApplication::processEvents();
        std::printf("idle peak_kib=%ld\n", benchsupport::PeakMemoryKiB());
    }
    return 0;
}

struct Reply {
    std::vector<std::pair<std::string, std::string>> Values;
    double Number(const std::string& key) const
    {
        for (const auto& [k, v] : Values)
            if (k == key)
                return std::stod(v);
        std::fprintf(stderr, "no %s in the child's reply\n", key.c_str());
        std::exit(1);
    }
};

Reply RunChild(const QString& self, const QString& what)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, { QStringLiteral("--child"), what });
    child.waitForFinished(300000);
    Reply reply;
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    for (qsizetype i = 1; i < words.size(); ++i) {
        const qsizetype equals = words[i].indexOf('=');
        if (equals > 0)
            reply.Values.emplace_back(
                words[i].left(equals).toStdString(), words[i].mid(equals + 1).toStdString());
    }
    if (reply.Values.empty()) {
        std::fprintf(stderr, "child %s gave no figures\n", qPrintable(what));
        std::exit(1);
    }
    return reply;
}

int Parent(int argc, char** argv)
{
    benchsupport::Installation installation;
    QApplication application(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    std::printf("platform: %s, prefix: %s\n", qPrintable(QGuiApplication::platformName()),
        installation.Prefix().string().c_str());

    // Opening, each in a fresh process.
    std::vector<double> opens;
    for (int run = 0; run < 9; ++run) {
        const Reply r = RunChild(self, QStringLiteral("open"));
        opens.push_back(r.Number("ms"));
        if (run == 0)
            std::printf("open: %.0f entries, %.0f cells on the screen, %.0f decoded, %.0f "
                        "paints to the first complete one\n",
                r.Number("entries"), r.Number("cells"), r.Number("decodes"), r.Number("paints"));
    }
    const Spread open = SpreadOf(opens);

    TMainForm form(gamedata::CreatePlatformGameHost());
    form.show();
    benchsupport::WaitExposed(form);

    // One cell's work, split: the whole-image decode, and the picture fitted into 64 pixels.
    double decodeUs = 0;
    double fitUs = 0;
    constexpr int kCells = 3000;
    {
        const render::CodeColours colours = render::ColoursOfCodes(
            form.GamePalette(), form.ViewRemap(), form.ViewBackground().rgb());
        const gamedata::SpriteIndex& index = form.IndexStream();
        QElapsedTimer timer;
        for (int i = 0; i < kCells; ++i) {
            gamedata::TIndexEntry entry;
            index.ReadRecord(int64_t { 30000 + i } * gamedata::kIndexRecordSize, entry);
            timer.start();
            const render::WholeImage image = render::DecodeWholeImage(entry, form.ViewGraphics());
            decodeUs += static_cast<double>(timer.nsecsElapsed()) * 1e-3;
            timer.start();
            const render::CellPicture picture = render::MakeCellPicture(image, 64, colours);
            fitUs += static_cast<double>(timer.nsecsElapsed()) * 1e-3;
            if (picture.Fit.Width > 64)
                std::abort();
        }
    }
    form.ContactSheet1->trigger();
    TContactSheet& sheet = *form.ContactSheet();
    benchsupport::WaitExposed(sheet);
    SizeForCells(sheet, 12, 9);
    ContactSheetView& view = *sheet.View;
    QScrollBar* bar = view.verticalScrollBar();
    std::printf("sheet %d x %d, view %d x %d: %d columns, %d cells on the screen, scroll range "
                "%d, a row %d pixels, a scroll step %d\n",
        sheet.width(), sheet.height(), view.viewport()->width(), view.viewport()->height(),
        view.Columns(), CellsOnScreen(view), bar->maximum(), view.gridSize().height(),
        bar->singleStep());

    // Screenfuls never painted before: a page apart, from the middle of the set on.
    std::vector<double> screenfuls;
    int complete = 0;
    int firstDecodes = 0; // decodes in the screenfuls' first paints
    for (int i = 0; i < 40; ++i) {
        const int value = bar->maximum() / 2 + (i + 1) * bar->pageStep() * 2;
        const int before = view.CompletePaintCount();
        const int decodes = sheet.Pictures().DecodeCount();
        // The scroll and one paint of the whole view, timed alone; the events they leave
        // (the scroll's own update, cells left for the next frame) are processed after.
        QElapsedTimer timer;
        timer.start();
        bar->setValue(value);
        view.viewport()->repaint();
        screenfuls.push_back(static_cast<double>(timer.nsecsElapsed()) * 1e-6);
        complete += view.CompletePaintCount() > before ? 1 : 0;
        firstDecodes += sheet.Pictures().DecodeCount() - decodes;
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 40)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // A cached screenful repainted: the paint alone.
    std::vector<double> cached;
    for (int i = 0; i < 40; ++i)
        cached.push_back(FrameMilliseconds([&] { view.viewport()->repaint(); }));

    // 200 jumps spread over the range, and then a row at a time through 10,000 entries.
    std::vector<double> jumps;
    int jumpsComplete = 0;
    for (int i = 0; i < 200; ++i) {
        const int before = view.CompletePaintCount();
        jumps.push_back(FrameMilliseconds(
            [&] { bar->setValue(static_cast<int>(int64_t { bar->maximum() } * i / 199)); }));
        jumpsComplete += view.CompletePaintCount() > before ? 1 : 0;
    }
    bar->setValue(0);
    QCoreApplication::processEvents();
    std::vector<double> rows;
    const int rowSteps = 10000 / view.Columns();
    for (int i = 0; i < rowSteps; ++i)
        rows.push_back(
            FrameMilliseconds([&] { bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); }));

    // A window of hostile entries, all 65535 x 65535 over 8 MiB of data (each one a whole
    // bounded decode, its canvas 4096 x 128): the frames until the screen is complete.
    std::vector<double> hostileFrames;
    int hostileCells = 0;
    {
        TempFolder folder("spriteglass-sheet-bench");
        spritewriter::SpriteFileWriter writer;
        writer.Add({ 0, 65535, 65535, -100, -100, gamedata::kFlagsPlain },
            std::vector<uint8_t>(8u << 20, 9));
        for (int i = 1; i < 400; ++i)
            writer.AddRecord({ 0, 65535, 65535, -100, -100, gamedata::kFlagsPlain });
        std::string error;
        const std::filesystem::path prefix = folder.Path() / "prefix";
        if (!demoset::WriteWinePrefix(prefix, writer, error)) {
            std::fprintf(stderr, "cannot write the hostile entries: %s\n", error.c_str());
            return 1;
        }
        const QByteArray saved = qgetenv("WINEPREFIX");
        qputenv("WINEPREFIX", QByteArray::fromStdString(prefix.string()));
        TMainForm hostileForm(gamedata::CreatePlatformGameHost());
        qputenv("WINEPREFIX", saved);
        hostileForm.show();
        benchsupport::WaitExposed(hostileForm);
        hostileForm.ContactSheet1->trigger();
        TContactSheet& hostileSheet = *hostileForm.ContactSheet();
        benchsupport::WaitExposed(hostileSheet);
        SizeForCells(hostileSheet, 12, 9);
        ContactSheetView& hostileView = *hostileSheet.View;
        hostileView.verticalScrollBar()->setValue(hostileView.verticalScrollBar()->maximum() / 2);
        QCoreApplication::processEvents();
        hostileCells = CellsOnScreen(hostileView);
        const int complete = hostileView.CompletePaintCount();
        for (int i = 0; i < 200 && hostileView.CompletePaintCount() == complete; ++i)
            hostileFrames.push_back(FrameMilliseconds([&] { hostileView.viewport()->repaint(); }));
    }

    const Reply closed = RunChild(self, QStringLiteral("memory-closed"));
    const Reply scrolled = RunChild(self, QStringLiteral("memory-open"));

    const Spread screenful = SpreadOf(screenfuls);
    const Spread repaint = SpreadOf(cached);
    const Spread jump = SpreadOf(jumps);
    const Spread row = SpreadOf(rows);
    std::printf("\n%-58s %9s %9s\n", "", "median", "slowest");
    std::printf("%-58s %7.2f ms %6.2f ms\n", "open to the first complete paint (9 processes)",
        open.Median, open.Slowest);
    std::printf("%-58s %7.2f ms %6.2f ms   (%d of 40 complete in one paint, %d cells "
                "decoded in all)\n",
        "a new screenful decoded and painted", screenful.Median, screenful.Slowest, complete,
        firstDecodes);
    std::printf("%-58s %7.2f ms %6.2f ms\n", "the same screenful repainted (cached)",
        repaint.Median, repaint.Slowest);
    std::printf("%-58s %7.2f ms %6.2f ms   (%d of 200 complete in one frame)\n",
        "200 jumps of the scroll bar over its range, a frame each", jump.Median, jump.Slowest,
        jumpsComplete);
    std::printf("%-58s %7.2f ms %6.2f ms   (%d rows)\n",
        "a row at a time through 10,000 entries, a frame each", row.Median, row.Slowest, rowSteps);
    std::printf("%-58s %7.1f us %6.1f us\n", "one cell, mean of 3000: decode / fit into 64 pixels",
        decodeUs / kCells, fitUs / kCells);
    const Spread hostile = SpreadOf(hostileFrames);
    std::printf("%-58s %7.2f ms %6.2f ms   (%zu paints to the whole screen of %d cells)\n",
        "hostile 65535 x 65535 entries, a paint each", hostile.Median, hostile.Slowest,
        hostileFrames.size(), hostileCells);
    std::printf("60 Hz frame: 16.67 ms\n");
    const double closedKiB = closed.Number("peak_kib");
    const double openKiB = scrolled.Number("peak_kib");
    std::printf("\npeak memory, sheet closed: %.0f KiB; after scrolling the whole set (%0.f "
                "screenfuls, %.0f decodes, %.0f KiB of pictures cached): %.0f KiB; "
                "difference %.1f MiB (allowance 64 MiB)\n",
        closedKiB, scrolled.Number("steps"), scrolled.Number("decodes"),
        scrolled.Number("cached_kib"), openKiB, (openKiB - closedKiB) / 1024);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--child") {
        const std::string what = argv[2];
        if (what == "open")
            return ChildOpen(argc, argv);
        if (what == "memory-open" || what == "memory-closed")
            return ChildMemory(argc, argv, what == "memory-open");
        return 2;
    }
    return Parent(argc, argv);
}
