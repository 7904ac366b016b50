// The magnifier's run: the Play button, the Frames and Speed boxes and the Ghost check box,
// and what the window shows while a run's frames are on screen. The run itself, its timer and
// its frames are MagnifierPlayback's.
#include "magnifier/Magnifier.h"
#include "magnifier/MagnifierPlayback.h"

#include <ImageWording.h>
#include <PlaybackRun.h>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

namespace {

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

void TMagnifier::CreatePlaybackControls(QLayout* row)
{
    Playback = new MagnifierPlayback(m_state, this);

    PlayButton = new QToolButton(this);
    PlayButton->setObjectName(QStringLiteral("PlayButton"));
    PlayButton->setText(QStringLiteral("&Play"));
    PlayButton->setCheckable(true);
    PlayButton->setAccessibleName(QStringLiteral("Play"));
    PlayButton->setToolTip(QStringLiteral(
        "Play the entries from the main window's entry as an animation, each frame on its hot "
        "spot (P); paused, step with , and ."));

    auto spin = [this](QSpinBox*& box, const char* name, const QString& label,
                    const QString& accessible, int low, int high, int value) {
        auto* caption = new QLabel(label, this);
        caption->setObjectName(QString::fromLatin1(name) + QStringLiteral("Label"));
        box = new QSpinBox(this);
        box->setObjectName(QString::fromLatin1(name) + QStringLiteral("Box"));
        box->setRange(low, high);
        box->setValue(value);
        box->setAccessibleName(accessible);
        caption->setBuddy(box);
        return caption;
    };
    QLabel* framesLabel = spin(FramesBox, "Frames", QStringLiteral("F&rames"),
        QStringLiteral("Frames"), MagnifierPlayback::kMinFrames, MagnifierPlayback::kMaxFrames,
        MagnifierPlayback::kDefaultFrames);
    FramesBox->setToolTip(QStringLiteral("How many entries the run plays"));
    QLabel* speedLabel = spin(SpeedBox, "Speed", QStringLiteral("&Speed"), QStringLiteral("Speed"),
        MagnifierPlayback::kMinSpeed, MagnifierPlayback::kMaxSpeed,
        MagnifierPlayback::kDefaultSpeed);
    SpeedBox->setSuffix(QStringLiteral(" fps"));
    SpeedBox->setToolTip(QStringLiteral("Frames per second"));

    GhostCheck = new QCheckBox(QStringLiteral("&Ghost"), this);
    GhostCheck->setObjectName(QStringLiteral("GhostCheck"));
    GhostCheck->setAccessibleName(QStringLiteral("Ghost"));
    GhostCheck->setToolTip(
        QStringLiteral("The previous frame, faintly, where the frame shown paints nothing"));

    for (QWidget* w : std::initializer_list<QWidget*> {
             PlayButton, framesLabel, FramesBox, speedLabel, SpeedBox, GhostCheck })
        row->addWidget(w);

    connect(PlayButton, &QToolButton::toggled, this, &TMagnifier::PlayToggled);
    connect(FramesBox, &QSpinBox::valueChanged, this, [this] {
        if (Playback->Active())
            BeginRun(Playback->FrameIndex());
    });
    connect(SpeedBox, &QSpinBox::valueChanged, Playback, &MagnifierPlayback::SetSpeed);
    connect(GhostCheck, &QCheckBox::toggled, this, [this] {
        if (InRun())
            ShowFrame();
    });
    connect(Playback, &MagnifierPlayback::Prepared, this, &TMagnifier::RunPrepared);
    connect(Playback, &MagnifierPlayback::Preparing, this, &TMagnifier::UpdateFrameLabel);
    connect(Playback, &MagnifierPlayback::FrameChanged, this, &TMagnifier::ShowFrame);
}

bool TMagnifier::InRun() const
{
    return Playback->Ready();
}

const render::WholeImage& TMagnifier::ImageOnScreen() const
{
    return InRun() ? Playback->Frame() : *m_image;
}

void TMagnifier::SetPlaying(bool playing)
{
    PlayButton->setChecked(playing);
}

void TMagnifier::SetPlayChecked(bool on)
{
    const QSignalBlocker blocker(PlayButton);
    PlayButton->setChecked(on);
}

// Play begins a run from the main window's entry, or goes on with the run paused on screen
// (begun anew when the number of frames asked for changed).
void TMagnifier::PlayToggled(bool on)
{
    if (!on) {
        Playback->SetPlaying(false);
        return;
    }
    Playback->SetSpeed(SpeedBox->value());
    if (!Playback->Active() || Playback->FramesAsked() != FramesBox->value())
        BeginRun(Playback->Active() ? Playback->FrameIndex() : 0);
    Playback->SetPlaying(true);
    if (!Playback->Active())
        SetPlayChecked(false); // nothing to play
}

void TMagnifier::StepFrame(int steps)
{
    SetPlayChecked(false);
    if (!Playback->Active())
        BeginRun(0);
    Playback->Step(steps);
}

// Where image pixel (0, 0) of what is on screen lies in run coordinates: the pixel cursor and
// the pixel pointed at keep their spot on the screen from one to the next.
std::array<int64_t, 2> TMagnifier::RunPlaceOnScreen() const
{
    const render::FrameScene& scene = Canvas->Scene();
    if (scene.Image == m_image.get())
        return { render::RunX(m_image->Entry()), render::RunY(m_image->Entry()) };
    return { scene.X, scene.Y };
}

void TMagnifier::KeepCursorFrom(std::array<int64_t, 2> place)
{
    const std::array<int64_t, 2> now = RunPlaceOnScreen();
    const render::ImageRect shown = Canvas->ShownArea();
    for (std::optional<ImagePixel>* pixel : { &m_cursor, &m_hovered }) {
        if (*pixel)
            **pixel = { (*pixel)->X + place[0] - now[0], (*pixel)->Y + place[1] - now[1] };
        if (*pixel && !shown.Contains((*pixel)->X, (*pixel)->Y))
            pixel->reset();
    }
    Canvas->SetCursorPixel(m_cursor);
    if (Canvas->underMouse())
        m_hovered = Canvas->PixelAt(Canvas->mapFromGlobal(QCursor::pos()));
}

void TMagnifier::BeginRun(int frame)
{
    const bool wasInRun = InRun();
    m_runHotSpotAt = HotSpotInViewport();
    // Until the new run is prepared the window shows the main window's entry; the canvas lets
    // go of the old run's frames first.
    const std::array<int64_t, 2> place = RunPlaceOnScreen();
    Canvas->SetImage(m_image.get());
    KeepCursorFrom(place);
    Playback->Begin(FramesBox->value(), frame);
    if (wasInRun && !InRun())
        UpdateLayout(std::nullopt);
    UpdateFrameLabel();
}

// The run's frames are decoded: the window shows the run, on the factor at which the whole of
// it fits the first time (unless the user chose one), its hot spot where the entry's was.
void TMagnifier::RunPrepared()
{
    const std::optional<QPointF> hotSpotAt = m_runHotSpotAt;
    const std::array<int64_t, 2> place = RunPlaceOnScreen();
    Canvas->SetScene(RunScene());
    KeepCursorFrom(place);
    UpdateFrameLabel();
    FrameLabel->show();
    const bool fitting = !m_runFitted && !m_zoomChosen;
    if (fitting) {
        layout()->activate();
        m_zoom = FitZoom();
        ZoomBox->setCurrentIndex(m_zoom - kMinZoom);
    }
    m_runFitted = true;
    UpdateLayout(hotSpotAt);
    // The notes the layout brings may change the room (and so the fit): fitted once more on
    // the room as it now is.
    if (fitting && FitZoom() != m_zoom) {
        m_zoom = FitZoom();
        ZoomBox->setCurrentIndex(m_zoom - kMinZoom);
        UpdateLayout(hotSpotAt);
    }
    ShowFrame();
}

render::FrameScene TMagnifier::RunScene() const
{
    const bool ghost = GhostCheck->isChecked() && Playback->Entries().Count > 1;
    return Playback->Geometry().SceneOf(
        Playback->Frame(), ghost ? &Playback->PreviousFrame() : nullptr);
}

// Another frame of the run: drawn in the run's area (which every frame shares, so nothing
// moves but the frame), the pixel cursor on the same spot of the screen, the readout of the
// pixel there.
void TMagnifier::ShowFrame()
{
    const std::array<int64_t, 2> place = RunPlaceOnScreen();
    Canvas->SetScene(RunScene());
    KeepCursorFrom(place);
    UpdateFrameLabel();
    UpdateReadout();
}

// Back to the main window's entry, its hot spot where the run's was.
void TMagnifier::EndRun()
{
    if (!Playback->Active())
        return;
    const bool wasInRun = InRun();
    const std::optional<QPointF> hotSpotAt = HotSpotInViewport();
    const std::array<int64_t, 2> place = RunPlaceOnScreen();
    Canvas->SetImage(m_image.get());
    Playback->End();
    SetPlayChecked(false);
    FrameLabel->hide();
    KeepCursorFrom(place);
    if (wasInRun)
        UpdateLayout(hotSpotAt);
    UpdateReadout();
}

// Which entry the frame is, and what it shows when it draws nothing or is cut.
void TMagnifier::UpdateFrameLabel()
{
    QString text;
    if (!Playback->Active()) {
        FrameLabel->hide();
        return;
    }
    if (!Playback->Ready()) {
        text = QStringLiteral("Decoding the run's frames: %1 of %2.")
                   .arg(Playback->PreparedCount())
                   .arg(Playback->Entries().Count);
    } else {
        const render::WholeImage& frame = Playback->Frame();
        std::string words = render::FrameText(
            Playback->FrameIndex(), Playback->Entries().Count, Playback->FrameEntry());
        std::vector<std::string> notes = render::ImageNotes(frame);
        if (!frame.Draws())
            notes = { render::NothingDrawnFrameText(frame, RunScene().Ghost != nullptr) };
        for (size_t i = 0; i < notes.size(); ++i)
            words += (i == 0 ? ". " : " ") + notes[i];
        text = Text(words);
    }
    FrameLabel->show();
    if (FrameLabel->text() != text)
        FrameLabel->setText(text);
}
