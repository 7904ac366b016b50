#include "common/BackgroundPass.h"

#include <QMetaObject>
#include <algorithm>
#include <utility>
#include <vector>

// What the thread and this object share of one run: the pass and its stop flag.
struct BackgroundPass::Run {
    render::EntryPass Pass;
    std::atomic<bool> Stop { false };
};

BackgroundPass::BackgroundPass(QObject* parent)
    : QObject(parent)
{
}

BackgroundPass::~BackgroundPass()
{
    if (m_run)
        m_run->Stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundPass::Start(render::EntryPass pass, int64_t first)
{
    Stop();
    JoinEnded();
    first = std::clamp<int64_t>(first, 0, std::max<int64_t>(pass.Count, 0));
    if (static_cast<int64_t>(m_marks.size()) < pass.Count)
        m_marks.resize(static_cast<size_t>(pass.Count), 0);
    const auto keep = static_cast<uint8_t>(~pass.Bits);
    for (auto mark = m_marks.begin() + first; mark != m_marks.end(); ++mark)
        *mark &= keep;

    m_serial += 1;
    m_bits = pass.Bits;
    m_name = QString::fromStdString(pass.Name);
    m_count = pass.Count;
    m_done = first;
    m_running = true;
    m_run = std::make_shared<Run>();
    m_run->Pass = std::move(pass);
    emit Started();
    if (m_done >= m_count) {
        End(false);
        return;
    }

    // The thread holds the run and posts to this object, which outlives it (the destructor
    // waits for it); a post still queued when this object goes is dropped with it by Qt.
    m_thread = std::thread([this, run = m_run, serial = m_serial, first] {
        for (int64_t next = first; next < run->Pass.Count && !run->Stop;) {
            std::vector<uint8_t> marks(
                static_cast<size_t>(std::min(kChunkEntries, run->Pass.Count - next)));
            const int64_t walked = render::WalkEntries(run->Pass, next, marks, run->Stop);
            marks.resize(static_cast<size_t>(walked));
            if (run->Stop || walked == 0)
                return;
            QMetaObject::invokeMethod(
                this,
                [this, serial, next, marks = std::move(marks)]() mutable {
                    Receive(serial, next, std::move(marks));
                },
                Qt::QueuedConnection);
            next += walked;
        }
    });
}

void BackgroundPass::Receive(uint64_t serial, int64_t first, std::vector<uint8_t> marks)
{
    // Marks of a run that was stopped, or of files replaced since, are not these files'.
    if (serial != m_serial || !m_running)
        return;
    const auto last = first + static_cast<int64_t>(marks.size());
    if (last > static_cast<int64_t>(m_marks.size()))
        return;
    const auto keep = static_cast<uint8_t>(~m_bits);
    for (size_t i = 0; i < marks.size(); ++i) {
        uint8_t& mark = m_marks[static_cast<size_t>(first) + i];
        mark = static_cast<uint8_t>((mark & keep) | (marks[i] & m_bits));
    }
    m_done = last;
    emit Progressed(first, last);
    if (m_done >= m_count)
        End(false);
}

void BackgroundPass::Stop()
{
    if (m_run)
        m_run->Stop = true;
    if (m_running)
        End(true);
}

void BackgroundPass::End(bool stopped)
{
    m_running = false;
    m_serial += 1; // whatever the thread still posts is not taken
    emit Finished(stopped);
}

void BackgroundPass::Drop()
{
    Stop();
    JoinEnded();
    m_run.reset();
    m_marks.clear();
    m_marks.shrink_to_fit();
    m_name.clear();
    m_count = 0;
    m_done = 0;
}

void BackgroundPass::JoinEnded()
{
    if (m_thread.joinable())
        m_thread.join();
}
