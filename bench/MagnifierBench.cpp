// The magnifier's figures on the largest entry of a game-sized installation (the full demo
// set unless WINEPREFIX names one), each beside the main view's paint of the same entry,
// measured side by side in this run:
//
//   view paint:      PaintBox1->repaint() of the main window's 261 x 261 view;
//   decode:          the whole-image decode the magnifier does once per entry;
//   repaint at 8x:   the magnifier's canvas repainted at 8x in its window at its first-opening
//                    size (what the screen shows of it), and the whole 8x image drawn into an
//                    off-screen image;
//   readout:         one mouse move over the canvas: the pixel found, its line written, and
//                    the events that follow processed (the line's repaint);
//   hostile zoom:    one change of factor, with its repaint, on a 65535 x 65535 entry;
//   playback:        a run of 8 entries from the largest one played at 60 frames per second
//                    at 8x for 10 s: the canvas's paints and the frames shown counted (600
//                    due), the decodes during the loops, and one frame's repaint (with and
//                    without the ghost) beside the main view's paint.
//
// Each figure is the median of several batches. Run it on the platform to measure
// (QT_QPA_PLATFORM=offscreen, or under Xvfb).
#include "BenchSupport.h"

#include <GameHost.h>
#include <IndexEntry.h>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <SpriteWriter.h>
#include <TempFolder.h>
#include <WholeImage.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <magnifier/Magnifier.h>
#include <magnifier/MagnifierPlayback.h>
#include <main/Main.h>
#include <vector>
#include <widgets/IndexField.h>
#include <widgets/ViewBox.h>

namespace {

// Microseconds per call of `step`: the median of `batches` batches of `count` calls.
double Microseconds(int batches, int count, const std::function<void(int)>& step)
{
    std::vector<double> times;
    for (int b = 0; b < batches; ++b) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < count; ++i)
            step(i);
        times.push_back(static_cast<double>(timer.nsecsElapsed()) * 1e-3 / count);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The drawing entry with the most pixels in its box, by reading the index file's records.
int LargestEntry(const std::filesystem::path& indexFile, gamedata::TIndexEntry& largest)
{
    std::ifstream in(indexFile, std::ios::binary);
    const std::vector<uint8_t> bytes(
        (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int best = -1;
    int64_t bestPixels = -1;
    for (size_t at = 0; at + gamedata::kIndexRecordSize <= bytes.size();
         at += gamedata::kIndexRecordSize) {
        gamedata::TIndexEntry entry;
        gamedata::ReadIndexRecord({ bytes.data() + at, gamedata::kIndexRecordSize }, entry);
        const render::EntryKind kind = render::KindOfEntry(entry.Flags);
        if (kind != render::EntryKind::Plain && kind != render::EntryKind::RunLength)
            continue;
        const int64_t pixels = int64_t { entry.Width } * entry.Height;
        if (pixels > bestPixels) {
            bestPixels = pixels;
            best = static_cast<int>(at / gamedata::kIndexRecordSize);
            largest = entry;
        }
    }
    return best;
}

void Show(TMainForm& form, int entry)
{
    form.MaskEdit1->SetText(QString::number(entry));
    QElapsedTimer waited;
    waited.start();
    while (form.Magnifier()->ImageIndexOffset() != form.IndexOffset() && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (form.Magnifier()->ImageIndexOffset() != form.IndexOffset()) {
        std::fprintf(stderr, "the magnifier did not follow to entry %d\n", entry);
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchsupport::Installation installation;
    QApplication application(argc, argv);
    std::printf("platform: %s, prefix: %s\n", qPrintable(QGuiApplication::platformName()),
        installation.Prefix().string().c_str());

    gamedata::TIndexEntry largest;
    const int entry = LargestEntry(demoset::PrefixIndexFile(installation.Prefix()), largest);
    if (entry < 0) {
        std::fprintf(stderr, "no drawing entry in the index\n");
        return 1;
    }

    TMainForm form(gamedata::CreatePlatformGameHost());
    form.show();
    benchsupport::WaitExposed(form);
    form.Magnifier1->trigger();
    TMagnifier& mag = *form.Magnifier();
    benchsupport::WaitExposed(mag);
    Show(form, entry);
    mag.SetZoom(8);
    QCoreApplication::processEvents();
    std::printf("largest entry: %d, %u x %u, Flags %u; magnifier window %d x %d, canvas %d x %d "
                "at 8x\n",
        entry, largest.Width, largest.Height, largest.Flags, mag.width(), mag.height(),
        mag.Canvas->width(), mag.Canvas->height());

    constexpr int kBatches = 9;
    const double viewPaint = Microseconds(kBatches, 200, [&](int) { form.PaintBox1->repaint(); });
    const double decode = Microseconds(kBatches, 100, [&](int) {
        const render::WholeImage image
            = render::DecodeWholeImage(form.CurrentEntry(), form.ViewGraphics());
        if (image.Painted().IsEmpty())
            std::abort();
    });
    const double repaint = Microseconds(kBatches, 100, [&](int) { mag.Canvas->repaint(); });
    QImage whole(mag.Canvas->size() * mag.Canvas->devicePixelRatioF(), QImage::Format_RGB32);
    whole.setDevicePixelRatio(mag.Canvas->devicePixelRatioF());
    const double wholeImage = Microseconds(kBatches, 10, [&](int) { mag.Canvas->render(&whole); });

    // Mouse moves over pixels in turn, each followed by the events it leads to.
    const QPoint points[] = { QPoint(40, 40), QPoint(120, 90), QPoint(200, 150), QPoint(90, 200) };
    auto move = [&](int i) {
        const QPoint at = points[i % std::size(points)];
        QMouseEvent event(QEvent::MouseMove, at, mag.Canvas->mapToGlobal(at), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(mag.Canvas, &event);
    };
    const double readoutHandler = Microseconds(kBatches, 1000, move);
    const double readout = Microseconds(kBatches, 200, [&](int i) {
        move(i);
        QCoreApplication::processEvents();
    });
    const double idle
        = Microseconds(kBatches, 200, [&](int) { QCoreApplication::processEvents(); });
    const int decodesBefore = mag.DecodeCount();
    Microseconds(1, 1000, move);
    const int decodesDuringMoves = mag.DecodeCount() - decodesBefore;
    std::printf("readout line after the moves: %s\n", qPrintable(mag.ReadoutLabel->text()));

    // The run from the largest entry, played for 10 s at 60 frames per second at 8x.
    mag.SpeedBox->setValue(60);
    mag.FramesBox->setValue(8);
    mag.PlayButton->setChecked(true);
    {
        QElapsedTimer waited;
        waited.start();
        while (!mag.Playback->Ready() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    if (!mag.InRun() || mag.Zoom() != 8) {
        std::fprintf(stderr, "the run did not start at 8x\n");
        return 1;
    }
    const int playDecodes = mag.Playback->DecodeCount();
    const int paintsBefore = mag.Canvas->PaintCount();
    const int shownBefore = mag.Playback->FramesShown();
    QElapsedTimer played;
    played.start();
    {
        QEventLoop loop;
        QTimer::singleShot(10'000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const double playedSeconds = static_cast<double>(played.nsecsElapsed()) * 1e-9;
    const int paints = mag.Canvas->PaintCount() - paintsBefore;
    const int framesShown = mag.Playback->FramesShown() - shownBefore;
    const int loopDecodes = mag.Playback->DecodeCount() - playDecodes;
    std::printf("playback: run of %d entries from %d, canvas %d x %d at 8x, %zu KiB of decodes "
                "kept; %.3f s played\n",
        mag.Playback->Entries().Count, entry, mag.Canvas->width(), mag.Canvas->height(),
        form.State().Decodes().Bytes() / 1024, playedSeconds);
    mag.PlayButton->setChecked(false);
    QCoreApplication::processEvents();
    const double framePaint = Microseconds(kBatches, 100, [&](int) { mag.Canvas->repaint(); });
    mag.GhostCheck->setChecked(true);
    const double ghostPaint = Microseconds(kBatches, 100, [&](int) { mag.Canvas->repaint(); });
    mag.GhostCheck->setChecked(false);
    const double frameStep = Microseconds(kBatches, 100, [&](int) {
        mag.StepFrame(1);
        mag.Canvas->repaint();
    });

    // A hostile entry, 65535 x 65535 over 8 MiB of data, in an installation of its own: one
    // change of factor and the repaint it brings, going through all sixteen.
    double hostileZoom = 0;
    double hostileDecode = 0;
    {
        TempFolder folder("spriteglass-magnifier-bench");
        spritewriter::SpriteFileWriter writer;
        writer.Add({ 0, 65535, 65535, -100, -100, gamedata::kFlagsPlain },
            std::vector<uint8_t>(8u << 20, 9));
        std::string error;
        const std::filesystem::path prefix = folder.Path() / "prefix";
        if (!demoset::WriteWinePrefix(prefix, writer, error)) {
            std::fprintf(stderr, "cannot write the hostile entry: %s\n", error.c_str());
            return 1;
        }
        const QByteArray saved = qgetenv("WINEPREFIX");
        qputenv("WINEPREFIX", QByteArray::fromStdString(prefix.string()));
        TMainForm hostileForm(gamedata::CreatePlatformGameHost());
        qputenv("WINEPREFIX", saved);
        hostileForm.show();
        benchsupport::WaitExposed(hostileForm);
        hostileForm.Magnifier1->trigger();
        TMagnifier& hostileMag = *hostileForm.Magnifier();
        benchsupport::WaitExposed(hostileMag);
        hostileDecode = Microseconds(3, 3, [&](int) {
            const render::WholeImage image
                = render::DecodeWholeImage(hostileForm.CurrentEntry(), hostileForm.ViewGraphics());
            if (!image.DecodeCut())
                std::abort();
        });
        hostileZoom = Microseconds(kBatches, 16, [&](int i) {
            hostileMag.SetZoom(i % 2 == 0 ? 16 - i / 2 : 1 + i / 2);
            hostileMag.Canvas->repaint();
        });
        std::printf("hostile entry: canvas %lld x %lld decoded, %zu KiB held\n",
            static_cast<long long>(hostileMag.Image().Canvas().Width),
            static_cast<long long>(hostileMag.Image().Canvas().Height),
            hostileMag.Image().MemoryBytes() / 1024);
    }
    std::printf("\n%-44s %10s %14s\n", "", "us", "vs view paint");
    auto row = [&](const char* name, double us) {
        std::printf("%-44s %10.1f %13.2fx\n", name, us, us / viewPaint);
    };
    row("main view paint (261 x 261)", viewPaint);
    row("whole-image decode (once per entry)", decode);
    row("magnifier repaint at 8x (its window)", repaint);
    row("whole 8x image drawn off-screen", wholeImage);
    row("readout, mouse move handler", readoutHandler);
    row("readout, mouse move + events processed", readout);
    row("(events processed with nothing to do)", idle);
    row("hostile 65535 x 65535: whole-image decode", hostileDecode);
    row("hostile 65535 x 65535: zoom change + repaint", hostileZoom);
    row("playback: frame repaint at 8x (its window)", framePaint);
    row("playback: frame repaint at 8x with the ghost", ghostPaint);
    row("playback: step to the next frame + repaint", frameStep);
    std::printf("decodes during 1000 mouse moves: %d\n", decodesDuringMoves);
    std::printf("60 Hz frame: 16667 us; repaint at 8x uses %.1f%% of it\n", repaint / 166.67);
    std::printf("playback at 60 frames per second for %.3f s: %d canvas paints, %d frames shown "
                "(%.1f%% of the %.0f due), %d decodes during the loops\n",
        playedSeconds, paints, framesShown, 100.0 * framesShown / (60 * playedSeconds),
        60 * playedSeconds, loopDecodes);
    return 0;
}
