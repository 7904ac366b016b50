#pragma once

#include <QObject>
#include <functional>
#include <memory>

// Work that looks at the file system away from the GUI thread, one job after another on a
// thread of its own, each result handed back on the thread of `receiver`. A job may block
// for as long as a hung mount holds it: nothing waits for it, not even the destructor, and
// a result that arrives after the receiver has gone is dropped.
class BackgroundJobs {
public:
    explicit BackgroundJobs(QObject* receiver);
    ~BackgroundJobs();
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;

    // Runs `work` on the jobs' thread, after the jobs before it, then `done` with its
    // result on the receiver's thread.
    template<typename Result>
    void Run(std::function<Result()> work, std::function<void(Result)> done)
    {
        Post([work = std::move(work), done = std::move(done)](const Deliver& deliver) {
            auto result = std::make_shared<Result>(work());
            deliver([done, result] { done(std::move(*result)); });
        });
    }

    // Drops the jobs that have not started.
    void DropWaiting();

private:
    using Deliver = std::function<void(std::function<void()>)>;
    void Post(std::function<void(const Deliver&)> job);

    struct Shared;
    std::shared_ptr<Shared> m_shared;
};
