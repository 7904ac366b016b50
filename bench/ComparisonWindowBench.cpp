// The comparison of two installations in the window: the main window on a game-sized
// installation (the full demo set, 69,917 entries, unless WINEPREFIX names one) with the
// contact sheet open, compared with another release of the full demo set
// (demoset::AlteredCopy of it, written into a temporary folder) through File > Compare With
// Folder, from the menu item to the end of the sheet's background pass: pairs a second, and
// the longest the event loop took to handle its events meanwhile (each processEvents call
// timed), beside a 60 Hz frame, and the one event that took longest (its type and the
// object it went to, each event handed out from the event loop timed); then the marks'
// bytes per entry.
//
// Run it on the platform to measure (QT_QPA_PLATFORM=offscreen, or under Xvfb).
#include "BenchSupport.h"

#include <DemoPrefix.h>
#include <DemoSet.h>
#include <GameHost.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <algorithm>
#include <common/BackgroundPass.h>
#include <cstdio>
#include <ctime>
#include <main/Main.h>
#include <sheet/ContactSheet.h>
#include <string>

namespace {

// Times each event the event loop hands out (not those sent from within another event's
// handling, which count in the time of the one that sent them) and keeps the slowest, with
// the time this thread spent on the processor meanwhile: on a loaded machine a turn may be
// slow only because the thread was not running.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!Timing || m_depth > 0)
            return QApplication::notify(receiver, event);
        const int type = event->type();
        std::string to = receiver->metaObject()->className();
        if (!receiver->objectName().isEmpty())
            to += " " + receiver->objectName().toStdString();
        else if (receiver->parent() && !receiver->parent()->objectName().isEmpty())
            to += " in " + receiver->parent()->objectName().toStdString();
        QElapsedTimer timer;
        const double cpuBefore = ThreadCpuMs();
        timer.start();
        ++m_depth;
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        const double ms = static_cast<double>(timer.nsecsElapsed()) * 1e-6;
        if (ms > SlowestMs) {
            SlowestMs = ms;
            SlowestCpuMs = ThreadCpuMs() - cpuBefore;
            SlowestType = type;
            SlowestReceiver = to;
        }
        return handled;
    }

    // Nothing (0) where the thread's own clock is not at hand.
    static double ThreadCpuMs()
    {
#ifdef __linux__
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
#else
        return 0;
#endif
    }

    bool Timing = false;
    double SlowestMs = 0;
    double SlowestCpuMs = 0;
    int SlowestType = 0;
    std::string SlowestReceiver;

private:
    int m_depth = 0;
};

} // namespace

int main(int argc, char** argv)
{
    benchsupport::Installation installation;
    TempFolder other("spriteglass-comparison-window-bench");
    std::string error;
    if (!demoset::WriteWinePrefix(
            other.Path() / "prefix", demoset::AlteredCopy(demoset::BuildFullSet()), error)) {
        std::fprintf(stderr, "cannot write the other release: %s\n", error.c_str());
        return 1;
    }
    const QString folder = QString::fromStdString(
        demoset::PrefixIndexFile(other.Path() / "prefix").parent_path().parent_path().string());

    TimedApplication application(argc, argv);
    std::printf("platform: %s, prefix: %s\n", qPrintable(QGuiApplication::platformName()),
        installation.Prefix().string().c_str());
    TMainForm form(gamedata::CreatePlatformGameHost());
    form.SetFolderChooser([&](const QString&) { return folder; });
    form.show();
    benchsupport::WaitExposed(form);
    form.ContactSheet1->trigger();
    TContactSheet& sheet = *form.ContactSheet();
    benchsupport::WaitExposed(sheet);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    form.CompareWithFolder1->trigger();
    const double opened = static_cast<double>(timer.nsecsElapsed()) * 1e-6;
    application.Timing = true;
    double slowest = 0;
    int loops = 0;
    while ((sheet.Pass().Running() || !sheet.Pass().Complete()) && timer.elapsed() < 300000) {
        QElapsedTimer one;
        one.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        slowest = std::max(slowest, static_cast<double>(one.nsecsElapsed()) * 1e-6);
        ++loops;
    }
    const double seconds = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
    application.Timing = false;
    const int64_t pairs = sheet.Pass().Done();
    std::printf("opening the other release: %.1f ms\n", opened);
    std::printf("comparison in the window: %lld pairs in %.2f s: %.0f pairs/s; %d turns of the "
                "event loop, the slowest %.2f ms (60 Hz frame: 16.67 ms); marks %zu bytes (%zu "
                "per entry)\n",
        static_cast<long long>(pairs), seconds, static_cast<double>(pairs) / seconds, loops,
        slowest, sheet.Pass().Marks().size(),
        sheet.Pass().Marks().size()
            / static_cast<size_t>(std::max<int64_t>(form.State().EntryCount(), 1)));
    std::printf("the slowest event: %.2f ms (%.2f ms of this thread's processor time), type %d "
                "(QEvent::Type), to %s\n",
        application.SlowestMs, application.SlowestCpuMs, application.SlowestType,
        application.SlowestReceiver.c_str());
    const QString summary = sheet.SummaryLabel->text();
    std::printf("%s\n", qPrintable(summary.section(QLatin1Char('\n'), -1)));
    return 0;
}
