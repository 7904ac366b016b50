#include "magnifier/MagnifierPlayback.h"

#include "model/ViewerState.h"

#include <algorithm>

MagnifierPlayback::MagnifierPlayback(const ViewerState& state, QObject* parent)
    : QObject(parent)
    , m_state(state)
{
    m_prepareTimer.setSingleShot(true);
    connect(&m_prepareTimer, &QTimer::timeout, this, &MagnifierPlayback::PrepareSlice);
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MagnifierPlayback::Tick);
}

MagnifierPlayback::~MagnifierPlayback() = default;

void MagnifierPlayback::Begin(int frames, int frame)
{
    const bool playing = m_playing;
    End();
    if (m_state.Graphics() == nullptr)
        return;
    m_framesAsked = std::clamp(frames, kMinFrames, kMaxFrames);
    m_entries = render::EntriesOfRun(
        m_state.CurrentEntryNumber(), m_framesAsked, m_state.EntryCount() - 1);
    if (m_entries.Count == 0)
        return;
    m_playing = playing;
    m_files = m_state.FilesSerial();
    m_index = std::clamp(frame, 0, m_entries.Count - 1);
    PrepareSlice();
}

void MagnifierPlayback::End()
{
    m_prepareTimer.stop();
    m_timer.stop();
    m_playing = false;
    m_entries = {};
    m_geometry = {};
    m_prepared = 0;
    m_frame.reset();
    m_previous.reset();
    m_frameIndex = m_previousIndex = -1;
}

// Decodes frames in turn until about kSliceCodes pixels have been decoded; then hands back to
// the event loop, or, once every frame's room is known, shows the run.
void MagnifierPlayback::PrepareSlice()
{
    int64_t codes = 0;
    while (m_prepared < m_entries.Count && codes < kSliceCodes) {
        const Image image = Fetch(m_prepared);
        m_geometry.Add(*image);
        const render::ImageRect canvas = image->Canvas();
        codes += std::max<int64_t>(1, canvas.Width * canvas.Height);
        ++m_prepared;
    }
    if (m_prepared < m_entries.Count) {
        m_prepareTimer.start(0);
        emit Preparing();
        return;
    }
    Load();
    emit Prepared();
    if (m_playing)
        StartClock();
}

// A frame's shared decode: kept, or decoded now.
MagnifierPlayback::Image MagnifierPlayback::Fetch(int frame)
{
    // Other files since the run began: nothing of theirs is read for it (the window ends
    // the run when it hears of them).
    if (m_state.FilesSerial() != m_files || m_state.Graphics() == nullptr)
        return std::make_shared<const render::WholeImage>();
    const int64_t entry = m_entries.EntryAt(frame);
    if (Image kept = m_state.FindDecode(entry))
        return kept;
    ++m_decodes;
    return m_state.Decode(entry);
}

// A frame's image: just shown, or else the shared decode.
MagnifierPlayback::Image MagnifierPlayback::Decoded(int frame)
{
    if (frame == m_frameIndex && m_frame)
        return m_frame;
    if (frame == m_previousIndex && m_previous)
        return m_previous;
    return Fetch(frame);
}

// Loads the frame at m_index and the one before it.
void MagnifierPlayback::Load()
{
    const int previous = m_entries.Previous(m_index);
    Image frame = Decoded(m_index);
    Image before = Decoded(previous);
    m_frame = std::move(frame);
    m_frameIndex = m_index;
    m_previous = std::move(before);
    m_previousIndex = previous;
    ++m_framesShown;
}

void MagnifierPlayback::SetPlaying(bool playing)
{
    if (playing == m_playing || (playing && !Active()))
        return;
    m_playing = playing;
    if (!playing)
        m_timer.stop();
    else if (Ready())
        StartClock();
}

void MagnifierPlayback::SetSpeed(int framesPerSecond)
{
    m_speed = std::clamp(framesPerSecond, kMinSpeed, kMaxSpeed);
    if (m_playing && Ready())
        StartClock();
}

void MagnifierPlayback::Step(int steps)
{
    SetPlaying(false);
    if (!Active())
        return;
    m_index = m_entries.Moved(m_index, steps);
    if (!Ready())
        return;
    Load();
    emit FrameChanged();
}

void MagnifierPlayback::StartClock()
{
    m_clock.start();
    m_baseIndex = m_index;
    m_due = 0;
    m_timer.start(static_cast<int>((1000 + m_speed - 1) / m_speed));
}

// The frame due now, counted from the clock's start, if it is not the one shown; then the
// timer is set for the moment the next one is due (rounded up to the timer's millisecond).
void MagnifierPlayback::Tick()
{
    constexpr int64_t kSecond = 1'000'000'000;
    const int64_t due = m_clock.nsecsElapsed() * m_speed / kSecond;
    if (due != m_due) {
        m_due = due;
        m_index = m_entries.Moved(m_baseIndex, due);
        Load();
        emit FrameChanged();
    }
    const int64_t next = ((m_due + 1) * kSecond + m_speed - 1) / m_speed;
    const int64_t wait = next - m_clock.nsecsElapsed();
    m_timer.start(static_cast<int>(std::max<int64_t>(0, (wait + 999'999) / 1'000'000)));
}
