/*
 * Request arms a single-shot timer for what is left of the current frame. The timeout and RunNow
 * both go through Run, which restarts the clock and then calls the action.
 */
#include "common/FrameThrottle.h"

#include <QScreen>
#include <QWidget>
#include <utility>

FrameThrottle::FrameThrottle(const QWidget& widget, std::function<void()> action)
    : m_widget(widget)
    , m_action(std::move(action))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FrameThrottle::Run);
    m_sinceRun.start();
}

qint64 FrameThrottle::FrameNanoseconds() const
{
    double rate = 60;
    if (const QScreen* s = m_widget.screen();
        s != nullptr && s->refreshRate() >= 24 && s->refreshRate() <= 500)
        rate = s->refreshRate();
    return static_cast<qint64>(1e9 / rate);
}

void FrameThrottle::Request()
{
    if (m_timer.isActive())
        return;
    const qint64 wait = FrameNanoseconds() - m_sinceRun.nsecsElapsed();
    // Rounded up to whole milliseconds so that a run does not come early: at 60 Hz, 4,000,000 ns
    // after the last run, 12,666,666 ns remain and give 13 ms.
    m_timer.start(wait > 0 ? static_cast<int>((wait + 999'999) / 1'000'000) : 0);
}

void FrameThrottle::RunNow()
{
    m_timer.stop();
    Run();
}

void FrameThrottle::Cancel()
{
    m_timer.stop();
}

void FrameThrottle::Run()
{
    // Restarted before the action, so the time the action takes counts towards the frame. The
    // timer is idle by now, so the action may call Request itself.
    m_sinceRun.restart();
    m_action();
}
