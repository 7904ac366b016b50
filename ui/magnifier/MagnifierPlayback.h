#pragma once

#include <PlaybackRun.h>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <WholeImage.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class ViewerState;

// The run the magnifier plays: a number of entries from the main window's current entry, each
// a frame placed by its own hot spot on one common point (render/PlaybackRun.h), its timer,
// and its decoded frames.
//
// A run is prepared when it begins: every frame is decoded once, by the whole-image decode
// the windows share (ViewerState::Decode), to learn the room the run needs; the shared cache
// keeps the frames for the loop within its allowance, and a frame it let go of is decoded
// again whenever it is shown. Preparing goes
// in slices of about kSliceCodes decoded pixels, the event loop running between them, so a
// run of huge frames never holds up the window. The timer shows the frame due at each moment
// of the chosen speed, counted from when play began, so the rate shown is the speed chosen
// whatever the timer's granularity; a frame that comes late is skipped, not queued. It reads
// the viewer's shared state and never changes it.
class MagnifierPlayback : public QObject {
    Q_OBJECT

public:
    static constexpr int kMinFrames = 2;
    static constexpr int kMaxFrames = 256;
    static constexpr int kDefaultFrames = 8;
    static constexpr int kMinSpeed = 1; // frames per second
    static constexpr int kMaxSpeed = 60;
    static constexpr int kDefaultSpeed = 10;
    static constexpr int64_t kSliceCodes = int64_t { 1 } << 21;

    explicit MagnifierPlayback(const ViewerState& state, QObject* parent = nullptr);
    ~MagnifierPlayback() override;

    // Begins a run of `frames` entries from the main window's current entry, on frame
    // `frame` (kept within the run), paused; Prepared follows once its room is known (at
    // once unless its frames are huge). Nothing begins without game files.
    void Begin(int frames, int frame = 0);
    // Ends the run, releasing its frames.
    void End();

    bool Active() const { return m_entries.Count > 0; }
    bool Ready() const { return Active() && m_prepared == m_entries.Count; }
    int PreparedCount() const { return m_prepared; }
    int FramesAsked() const { return m_framesAsked; }

    // Play or pause; playing waits for the run to be prepared.
    void SetPlaying(bool playing);
    bool Playing() const { return m_playing; }
    void SetSpeed(int framesPerSecond);
    int Speed() const { return m_speed; }
    // Moves `steps` frames within the run (paused).
    void Step(int steps);

    const render::RunEntries& Entries() const { return m_entries; }
    const render::RunGeometry& Geometry() const { return m_geometry; }
    int FrameIndex() const { return m_index; }
    int64_t FrameEntry() const { return m_entries.EntryAt(m_index); }
    // The frame shown and the one before it in the loop, once the run is ready.
    const render::WholeImage& Frame() const { return *m_frame; }
    const render::WholeImage& PreviousFrame() const { return *m_previous; }

    // Frames the run had decoded (rather than found decoded).
    int DecodeCount() const { return m_decodes; }
    int FramesShown() const { return m_framesShown; }

signals:
    // A slice of the run's frames was decoded; more follow.
    void Preparing();
    // The run's room is known and its first frame loaded.
    void Prepared();
    // Another frame is shown (by the timer or a step).
    void FrameChanged();

private:
    using Image = std::shared_ptr<const render::WholeImage>;

    void PrepareSlice();
    Image Fetch(int frame);
    Image Decoded(int frame);
    void Load();
    void Tick();
    void StartClock();

    const ViewerState& m_state;
    render::RunEntries m_entries;
    int m_framesAsked = 0;
    uint64_t m_files = 0; // the files' serial number the run was begun on
    render::RunGeometry m_geometry;
    int m_prepared = 0;
    QTimer m_prepareTimer;

    int m_index = 0;
    Image m_frame;
    int m_frameIndex = -1;
    Image m_previous;
    int m_previousIndex = -1;

    bool m_playing = false;
    int m_speed = kDefaultSpeed;
    QTimer m_timer;
    QElapsedTimer m_clock; // since play began, or the speed last changed
    int m_baseIndex = 0; // the frame shown when the clock started
    int64_t m_due = 0; // frames due since then, the last one shown

    int m_decodes = 0;
    int m_framesShown = 0;
};
