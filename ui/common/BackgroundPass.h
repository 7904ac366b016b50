#pragma once

#include <EntryPass.h>
#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

// Runs one render::EntryPass at a time on a thread of its own, and keeps what every pass
// learned: one byte of marks an entry (render::EntryMarks), whatever the passes.
//
// The thread walks the entries in chunks and posts each chunk's marks back to this object's
// thread, which alone writes the marks and tells of them (Progressed), so the window reads
// them without a lock and answers throughout. Stop is taken at once: from its return no
// further marks arrive and the pass counts as ended, while the thread finishes the one entry
// it is in and ends by itself. Drop also waits for the thread: once it returns nothing reads
// what the pass read, so the files may be replaced, and nothing of them is kept.
class BackgroundPass : public QObject {
    Q_OBJECT

public:
    // Entries walked between two posts of their marks.
    static constexpr int64_t kChunkEntries = 1024;

    explicit BackgroundPass(QObject* parent = nullptr);
    ~BackgroundPass() override;
    BackgroundPass(const BackgroundPass&) = delete;
    BackgroundPass& operator=(const BackgroundPass&) = delete;

    // Stops the pass that runs, if any, and runs `pass` from entry `first` (the entries
    // before it keep the marks an earlier run of the same pass left them). The marks grow
    // to the pass's count; the pass's own bits of entries from `first` on are cleared.
    void Start(render::EntryPass pass, int64_t first = 0);
    // Ends the pass that runs, at once; the marks it posted stay.
    void Stop();
    // Stops the pass, waits until its thread ended, and forgets every mark.
    void Drop();

    bool Running() const { return m_running; }
    // The pass that runs or ran last: its name, its count, and how many of its entries
    // have their marks (from entry 0, counting those before its `first`).
    QString Name() const { return m_name; }
    int64_t Count() const { return m_count; }
    int64_t Done() const { return m_done; }
    // Whether the last pass walked every entry, and that it was not stopped.
    bool Complete() const { return !m_running && m_count > 0 && m_done >= m_count; }

    const render::EntryMarks& Marks() const { return m_marks; }

signals:
    void Started();
    // Entries [first, last) of the pass have their marks now.
    void Progressed(int64_t first, int64_t last);
    // The pass ended: it walked every entry, or was stopped (Stop, Drop, another Start).
    void Finished(bool stopped);

private:
    struct Run;
    void Receive(uint64_t serial, int64_t first, std::vector<uint8_t> marks);
    void End(bool stopped);
    void JoinEnded();

    render::EntryMarks m_marks;
    std::shared_ptr<Run> m_run;
    std::thread m_thread;
    uint64_t m_serial = 0; // of the run whose marks are taken; later runs get higher ones
    uint8_t m_bits = 0;
    QString m_name;
    int64_t m_count = 0;
    int64_t m_done = 0;
    bool m_running = false;
};
