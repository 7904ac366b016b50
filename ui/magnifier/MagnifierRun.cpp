#include "magnifier/MagnifierRun.h"

#include "common/Utf8.h"
#include "magnifier/MagnifierCanvas.h"
#include "magnifier/MagnifierEntryImage.h"
#include "magnifier/MagnifierPlayback.h"
#include "magnifier/MagnifierReadout.h"
#include "magnifier/MagnifierZoom.h"

#include <ImageWording.h>
#include <PlaybackRun.h>
#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

namespace {

// The Play button says what pressing it does: "Pause" while a run plays.
void ShowPlayOrPause(QToolButton& button)
{
    const bool playing = button.isChecked();
    button.setText(playing ? QStringLiteral("&Pause") : QStringLiteral("&Play"));
    button.setAccessibleName(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
}

} // namespace

MagnifierRun::MagnifierRun(const ViewerState& state, const Controls& controls,
    MagnifierCanvas& canvas, MagnifierZoom& zoom, MagnifierReadout& readout,
    const MagnifierEntryImage& entry)
    : m_controls(controls)
    , m_canvas(canvas)
    , m_zoom(zoom)
    , m_readout(readout)
    , m_entry(entry)
    , m_playback(std::make_unique<MagnifierPlayback>(state))
{
    connect(&m_controls.Play, &QToolButton::toggled, this,
        [this] { ShowPlayOrPause(m_controls.Play); });
    connect(&m_controls.Play, &QToolButton::toggled, this, &MagnifierRun::PlayToggled);
    connect(&m_controls.Frames, &QSpinBox::valueChanged, this, [this] {
        if (m_playback->Active())
            Begin(m_playback->FrameIndex());
    });
    connect(
        &m_controls.Speed, &QSpinBox::valueChanged, m_playback.get(), &MagnifierPlayback::SetSpeed);
    connect(&m_controls.Ghost, &QCheckBox::toggled, this, [this] {
        if (InRun())
            ShowFrame();
    });
    connect(m_playback.get(), &MagnifierPlayback::Prepared, this, &MagnifierRun::Prepared);
    connect(m_playback.get(), &MagnifierPlayback::Preparing, this, &MagnifierRun::UpdateFrameLine);
    connect(m_playback.get(), &MagnifierPlayback::FrameChanged, this, &MagnifierRun::ShowFrame);
}

MagnifierRun::~MagnifierRun() = default;

bool MagnifierRun::InRun() const
{
    return m_playback->Ready();
}

const render::WholeImage& MagnifierRun::ImageOnScreen() const
{
    return InRun() ? m_playback->Frame() : m_entry.Image();
}

std::optional<int64_t> MagnifierRun::FrameEntryShown() const
{
    return InRun() ? std::optional<int64_t>(m_playback->FrameEntry()) : std::nullopt;
}

render::ImageRect MagnifierRun::PictureOnScreen() const
{
    if (!InRun())
        return m_entry.Image().Picture();
    const render::ImageRect run = m_playback->Geometry().Picture();
    const render::FrameScene& scene = m_canvas.Scene();
    return { run.Left - scene.X, run.Top - scene.Y, run.Width, run.Height };
}

render::FrameScene MagnifierRun::Scene() const
{
    const bool ghost = m_controls.Ghost.isChecked() && m_playback->Entries().Count > 1;
    return m_playback->Geometry().SceneOf(
        m_playback->Frame(), ghost ? &m_playback->PreviousFrame() : nullptr);
}

void MagnifierRun::SetPlaying(bool playing)
{
    m_controls.Play.setChecked(playing);
}

void MagnifierRun::SetPlayChecked(bool on)
{
    const QSignalBlocker blocker(&m_controls.Play);
    m_controls.Play.setChecked(on);
    ShowPlayOrPause(m_controls.Play);
}

// Play begins a run from the main window's entry, or goes on with the run paused on screen
// (begun anew when the number of frames asked for changed).
void MagnifierRun::PlayToggled(bool on)
{
    if (!on) {
        m_playback->SetPlaying(false);
        return;
    }
    m_playback->SetSpeed(m_controls.Speed.value());
    if (!m_playback->Active() || m_playback->FramesAsked() != m_controls.Frames.value())
        Begin(m_playback->Active() ? m_playback->FrameIndex() : 0);
    m_playback->SetPlaying(true);
    if (!m_playback->Active())
        SetPlayChecked(false); // nothing to play
}

void MagnifierRun::StepFrame(int steps)
{
    SetPlayChecked(false);
    if (!m_playback->Active())
        Begin(0);
    m_playback->Step(steps);
}

// Where image pixel (0, 0) of what is on screen lies in run coordinates: the pixel cursor and
// the pixel pointed at keep their spot on the screen from one to the next.
std::array<int64_t, 2> MagnifierRun::PlaceOnScreen() const
{
    const render::FrameScene& scene = m_canvas.Scene();
    const render::WholeImage& image = m_entry.Image();
    if (scene.Image == &image)
        return { render::RunX(image.Entry()), render::RunY(image.Entry()) };
    return { scene.X, scene.Y };
}

void MagnifierRun::KeepCursorFrom(std::array<int64_t, 2> place)
{
    const std::array<int64_t, 2> now = PlaceOnScreen();
    m_readout.Shift({ place[0] - now[0], place[1] - now[1] });
}

void MagnifierRun::ShowReadout()
{
    m_readout.Show(ImageOnScreen(), FrameEntryShown());
}

void MagnifierRun::Begin(int frame)
{
    const bool wasInRun = InRun();
    m_hotSpotAt = m_zoom.HotSpotInViewport(wasInRun);
    // Until the new run is prepared the window shows the main window's entry; the canvas lets
    // go of the old run's frames first.
    const std::array<int64_t, 2> place = PlaceOnScreen();
    m_canvas.SetImage(&m_entry.Image());
    KeepCursorFrom(place);
    m_playback->Begin(m_controls.Frames.value(), frame);
    if (wasInRun && !InRun())
        emit LayoutNeeded(std::nullopt);
    UpdateFrameLine();
}

// The run's frames are decoded: the window shows the run, on the factor at which the whole of
// it fits the first time (unless the user chose one), its hot spot where the entry's was.
void MagnifierRun::Prepared()
{
    const std::optional<QPointF> hotSpotAt = m_hotSpotAt;
    const std::array<int64_t, 2> place = PlaceOnScreen();
    m_canvas.SetScene(Scene());
    KeepCursorFrom(place);
    UpdateFrameLine();
    m_controls.FrameLine.show();
    const bool fitted = m_zoom.FitOnFirstRun(PictureOnScreen());
    emit LayoutNeeded(hotSpotAt);
    // The notes the layout brings may change the room (and so the fit): fitted once more on
    // the room as it now is.
    if (fitted && m_zoom.FitAgain(PictureOnScreen()))
        emit LayoutNeeded(hotSpotAt);
    ShowFrame();
}

// Another frame of the run: drawn in the run's area (which every frame shares, so nothing
// moves but the frame), the pixel cursor on the same spot of the screen, the readout of the
// pixel there.
void MagnifierRun::ShowFrame()
{
    const std::array<int64_t, 2> place = PlaceOnScreen();
    m_canvas.SetScene(Scene());
    KeepCursorFrom(place);
    UpdateFrameLine();
    ShowReadout();
}

void MagnifierRun::End()
{
    if (!m_playback->Active())
        return;
    const bool wasInRun = InRun();
    const std::optional<QPointF> hotSpotAt = m_zoom.HotSpotInViewport(wasInRun);
    const std::array<int64_t, 2> place = PlaceOnScreen();
    m_canvas.SetImage(&m_entry.Image());
    m_playback->End();
    SetPlayChecked(false);
    m_controls.FrameLine.hide();
    KeepCursorFrom(place);
    if (wasInRun)
        emit LayoutNeeded(hotSpotAt);
    ShowReadout();
}

// Which entry the frame is, and what it shows when it draws nothing or is cut.
void MagnifierRun::UpdateFrameLine()
{
    QLabel& line = m_controls.FrameLine;
    if (!m_playback->Active()) {
        line.hide();
        return;
    }
    QString text;
    if (!m_playback->Ready()) {
        text = QStringLiteral("Decoding the run's frames: %1 of %2.")
                   .arg(m_playback->PreparedCount())
                   .arg(m_playback->Entries().Count);
    } else {
        const render::WholeImage& frame = m_playback->Frame();
        std::string words = render::FrameText(
            m_playback->FrameIndex(), m_playback->Entries().Count, m_playback->FrameEntry());
        std::vector<std::string> notes = render::ImageNotes(frame);
        if (!frame.Draws())
            notes = { render::NothingDrawnFrameText(frame, Scene().Ghost != nullptr) };
        for (size_t i = 0; i < notes.size(); ++i)
            words += (i == 0 ? ". " : " ") + notes[i];
        text = FromUtf8(words);
    }
    line.show();
    if (line.text() != text)
        line.setText(text);
}
