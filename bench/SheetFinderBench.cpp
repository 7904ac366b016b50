// The contact sheet's filter and its pass over the pixels, on a game-sized installation (the
// full demo set, 69,917 entries, unless WINEPREFIX names one):
//
//   filter:  from a change of the filter field's text, through the events it posts, to the
//            end of the sheet's repaint, for words answered from the index alone, each text
//            set in turn 15 times (the sheet at its first-opening size); the matching alone
//            beside it. The cells whose pictures that paint leaves out are painted in the
//            next frames, as on any scroll;
//   pass:    the colour pass over every entry, on one thread without the window (entries a
//            second), then in the window from the word "color1" to its end: entries a
//            second, and the longest the event loop took to handle its events meanwhile
//            (each processEvents call timed), beside a 60 Hz frame.
//
// Run it on the platform to measure (QT_QPA_PLATFORM=offscreen, or under Xvfb).
#include "BenchSupport.h"

#include <EntryFilter.h>
#include <EntryPass.h>
#include <GameHost.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <algorithm>
#include <common/BackgroundPass.h>
#include <cstdio>
#include <main/Main.h>
#include <sheet/ContactSheet.h>
#include <sheet/ContactSheetModel.h>
#include <sheet/ContactSheetView.h>
#include <vector>

namespace {

double Ms(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) * 1e-6;
}

struct Spread {
    double Median = 0;
    double Slowest = 0;
};

Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return { values[values.size() / 2], values.back() };
}

} // namespace

int main(int argc, char** argv)
{
    benchsupport::Installation installation;
    QApplication application(argc, argv);
    std::printf("platform: %s, prefix: %s\n", qPrintable(QGuiApplication::platformName()),
        installation.Prefix().string().c_str());
    TMainForm form(gamedata::CreatePlatformGameHost());
    form.show();
    benchsupport::WaitExposed(form);
    form.ContactSheet1->trigger();
    TContactSheet& sheet = *form.ContactSheet();
    benchsupport::WaitExposed(sheet);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    const gamedata::SpriteIndex& index = form.IndexStream();
    const int64_t entries = sheet.Model()->rowCount();

    // Each text after another, so that every one is a change; "" shows every entry again.
    const char* const texts[] = { "rle", "plain w>100", "32x32", "xoff<-20 yoff>=-10", "1000-2000",
        "past-end", "!rle h<=8", "" };
    std::printf("\n%-28s %9s %9s %9s %12s\n", "filter, full sheet", "shown", "median", "slowest",
        "match alone");
    for (const char* text : texts) {
        std::vector<double> times;
        std::vector<double> matching;
        int shown = 0;
        for (int run = 0; run < 15; ++run) {
            sheet.FilterEdit->setText(QStringLiteral("junk-to-change"));
            QCoreApplication::processEvents();
            sheet.View->viewport()->repaint();
            QElapsedTimer timer;
            timer.start();
            sheet.FilterEdit->setText(QString::fromUtf8(text));
            QCoreApplication::processEvents(); // the events the change posted (the layout)
            sheet.View->viewport()->repaint();
            times.push_back(Ms(timer));
            shown = sheet.Model()->rowCount();
            // The cells' pictures come in the frames after, as on any scroll.
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            timer.start();
            const auto found = render::MatchingEntries(
                render::ParseEntryFilter(text), index, {}, sheet.Pictures().GraphicsBytes());
            matching.push_back(Ms(timer));
            if (static_cast<int>(found.size()) != shown && *text != '\0')
                std::abort();
        }
        const Spread spread = SpreadOf(times);
        std::printf("%-28s %9d %6.2f ms %6.2f ms %9.2f ms\n", *text == '\0' ? "(empty)" : text,
            shown, spread.Median, spread.Slowest, SpreadOf(matching).Median);
    }

    // The colour pass alone, on this thread.
    {
        const render::EntryPass pass = render::ColorPass(index, form.ViewGraphics());
        std::vector<uint8_t> marks(static_cast<size_t>(pass.Count));
        const std::atomic<bool> stop { false };
        QElapsedTimer timer;
        timer.start();
        const int64_t walked = render::WalkEntries(pass, 0, marks, stop);
        const double seconds = Ms(timer) / 1000;
        const auto color1 = std::count_if(marks.begin(), marks.end(),
            [](uint8_t m) { return (m & render::EntryMark::kUsesColor1) != 0; });
        std::printf("\ncolour pass alone: %lld entries in %.2f s: %.0f entries/s (%lld use "
                    "Color 1)\n",
            static_cast<long long>(walked), seconds, static_cast<double>(walked) / seconds,
            static_cast<long long>(color1));
    }

    // In the window, with the filter asking for it.
    {
        QElapsedTimer timer;
        timer.start();
        sheet.FilterEdit->setText(QStringLiteral("color1"));
        double slowest = 0;
        int loops = 0;
        while (!sheet.Pass().Complete() && timer.elapsed() < 120000) {
            QElapsedTimer one;
            one.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            slowest = std::max(slowest, Ms(one));
            ++loops;
        }
        const double seconds = Ms(timer) / 1000;
        std::printf("colour pass in the window: %lld entries in %.2f s: %.0f entries/s; %d "
                    "turns of the event loop, the slowest %.2f ms (60 Hz frame: 16.67 ms); "
                    "%d shown; marks %zu bytes (%zu per entry)\n",
            static_cast<long long>(sheet.Pass().Done()), seconds,
            static_cast<double>(sheet.Pass().Done()) / seconds, loops, slowest,
            sheet.Model()->rowCount(), sheet.Pass().Marks().size(),
            sheet.Pass().Marks().size() / static_cast<size_t>(std::max<int64_t>(entries, 1)));
    }
    return 0;
}
