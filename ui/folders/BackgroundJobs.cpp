#include "folders/BackgroundJobs.h"

#include <QThread>
#include <condition_variable>
#include <deque>
#include <mutex>

struct BackgroundJobs::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void(const Deliver&)>> jobs;
    QObject* receiver = nullptr; // null once the owner has gone: the thread then ends
};

BackgroundJobs::BackgroundJobs(QObject* receiver)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->receiver = receiver;
    const std::shared_ptr<Shared> shared = m_shared;
    QThread* thread = QThread::create([shared] {
        const Deliver deliver = [&shared](std::function<void()> result) {
            // Posted under the lock, so that the receiver cannot go meanwhile; once it has
            // gone, Qt drops what was posted to it.
            const std::lock_guard lock(shared->mutex);
            if (shared->receiver)
                QMetaObject::invokeMethod(
                    shared->receiver, std::move(result), Qt::QueuedConnection);
        };
        for (;;) {
            std::function<void(const Deliver&)> job;
            {
                std::unique_lock lock(shared->mutex);
                shared->wake.wait(lock, [&] { return !shared->receiver || !shared->jobs.empty(); });
                if (!shared->receiver)
                    return;
                job = std::move(shared->jobs.front());
                shared->jobs.pop_front();
            }
            job(deliver);
        }
    });
    thread->setObjectName(QStringLiteral("FolderChecks"));
    // A thread still held by a hung mount when the program ends is left to the exit.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

BackgroundJobs::~BackgroundJobs()
{
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->receiver = nullptr;
        m_shared->jobs.clear();
    }
    m_shared->wake.notify_all();
}

void BackgroundJobs::DropWaiting()
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->jobs.clear();
}

void BackgroundJobs::Post(std::function<void(const Deliver&)> job)
{
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->jobs.push_back(std::move(job));
    }
    m_shared->wake.notify_one();
}
