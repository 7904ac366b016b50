#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

// Runs an action at most once per frame of a widget's screen: a request runs it at the next
// pass of the event loop, or, when it last ran less than a frame ago, a frame after that.
// Requests that come faster (a scan) are taken together, so a window that follows the main
// window never spends time on frames the screen cannot show.
class FrameThrottle : public QObject {
    Q_OBJECT

public:
    FrameThrottle(const QWidget& widget, std::function<void()> action);

    void Request();
    void RunNow(); // at once, whatever was requested
    void Cancel();
    bool Pending() const { return m_timer.isActive(); }
    // The widget's screen's frame: 1/60 s where the screen gives no usable refresh rate.
    qint64 FrameNanoseconds() const;

private:
    void Run();

    const QWidget& m_widget;
    std::function<void()> m_action;
    QTimer m_timer;
    QElapsedTimer m_sinceRun;
};
