#include "magnifier/Magnifier.h"

#include "common/Luma.h"
#include "common/ToolWindowPlacement.h"
#include "common/Utf8.h"
#include "magnifier/MagnifierPlayback.h"
#include "magnifier/MagnifierReadout.h"
#include "magnifier/MagnifierRun.h"
#include "model/ViewerState.h"

#include <FrameScene.h>
#include <ImageWording.h>
#include <QCheckBox>
#include <QEvent>
#include <QHideEvent>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QWindow>
#include <RemapColors.h>
#include <ViewSurface.h>
#include <cmath>
#include <initializer_list>

namespace {

// A colour the overlays stay visible in on `background`: its complement, unless that is too
// close to it in brightness (mid greys), then black or white.
QColor OverlayColourOn(QColor background)
{
    const QColor complement(
        255 - background.red(), 255 - background.green(), 255 - background.blue());
    if (std::abs(Luma(complement) - Luma(background)) >= 96)
        return complement;
    return Luma(background) >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}

// The scene of an entry while it is compared: the picture shown placed by its hot spot, in an
// area that holds both installations' pictures so placed, so that a flip between them
// changes neither the canvas's size nor where the hot spot is.
render::FrameScene ComparedScene(const render::WholeImage& shown, const render::WholeImage& other)
{
    auto placed = [](const render::WholeImage& image) {
        render::ImageRect area = image.Shown();
        area.Left -= image.HotSpotX();
        area.Top -= image.HotSpotY();
        return area;
    };
    render::FrameScene scene;
    scene.Image = &shown;
    scene.X = -shown.HotSpotX();
    scene.Y = -shown.HotSpotY();
    scene.Area = render::UniteRects(placed(shown), placed(other));
    return scene;
}

} // namespace

TMagnifier::TMagnifier(const ViewerState& state, QWidget* owner)
    : QWidget(owner, Qt::Tool)
    , m_state(state)
    , m_owner(owner)
    , m_refresh(*this, [this] { Refresh(); })
{
    CreateControls();
    m_zoom = std::make_unique<MagnifierZoom>(*ScrollArea, *Canvas, *ZoomBox);
    m_readout = std::make_unique<MagnifierReadout>(m_state, *ReadoutLabel, *Canvas);
    m_run = std::make_unique<MagnifierRun>(m_state,
        MagnifierRun::Controls { *PlayButton, *FramesBox, *SpeedBox, *GhostCheck, *FrameLabel },
        *Canvas, *m_zoom, *m_readout, m_entry);
    Playback = &m_run->Playback();
    ConnectControls();
    connect(&m_state, &ViewerState::EntryShown, this, &TMagnifier::EntryShown);
    connect(&m_state, &ViewerState::FilesReplaced, this, &TMagnifier::FilesReplaced);
    connect(&m_state, &ViewerState::ComparisonChanged, this, &TMagnifier::ComparisonChanged);
    DifferencesCheck->setEnabled(m_state.Comparing());
    connect(&m_state, &ViewerState::ViewOptionsChanged, this, &TMagnifier::ViewOptionsChanged);
}

TMagnifier::~TMagnifier()
{
    // The controls go after this object's own part; none of them (the canvas reports the
    // mouse leaving as it goes) may call back into it on the way.
    m_refresh.Cancel();
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

int TMagnifier::Zoom() const
{
    return m_zoom->Factor();
}

void TMagnifier::SetZoom(int factor)
{
    m_zoom->Choose(factor);
}

void TMagnifier::ZoomIn()
{
    m_zoom->In();
}

void TMagnifier::ZoomOut()
{
    m_zoom->Out();
}

void TMagnifier::Fit()
{
    m_zoom->ChooseFit(m_run->PictureOnScreen());
}

int TMagnifier::FitZoom() const
{
    return m_zoom->FitFactor(m_run->PictureOnScreen());
}

bool TMagnifier::InRun() const
{
    return m_run->InRun();
}

const render::WholeImage& TMagnifier::ImageOnScreen() const
{
    return m_run->ImageOnScreen();
}

void TMagnifier::SetPlaying(bool playing)
{
    m_run->SetPlaying(playing);
}

void TMagnifier::StepFrame(int steps)
{
    m_run->StepFrame(steps);
}

std::optional<ImagePixel> TMagnifier::CursorPixel() const
{
    return m_readout->Cursor();
}

QRect TMagnifier::VisibleCanvasRect() const
{
    return m_zoom->VisibleCanvasRect();
}

void TMagnifier::EntryShown()
{
    m_run->End();
    m_entryDirty = true;
    ScheduleRefresh();
}

void TMagnifier::FilesReplaced()
{
    m_run->End();
    m_entry.Forget();
    m_entryDirty = true;
    ScheduleRefresh();
}

void TMagnifier::ComparisonChanged()
{
    m_run->End();
    m_entry.Forget();
    if (!m_state.Comparing())
        m_entry.ShowOther(false);
    DifferencesCheck->setEnabled(m_state.Comparing());
    m_entryDirty = true;
    ScheduleRefresh();
}

void TMagnifier::FlipInstallation()
{
    if (!m_state.Comparing())
        return;
    m_run->End();
    m_entry.ShowOther(!m_entry.ShowsOther());
    m_entryDirty = true;
    if (isVisible())
        RefreshNow();
}

void TMagnifier::ViewOptionsChanged()
{
    m_run->End();
    m_coloursDirty = true;
    ScheduleRefresh();
}

void TMagnifier::ScheduleRefresh()
{
    if (isVisible())
        m_refresh.Request();
}

void TMagnifier::RefreshNow()
{
    m_refresh.RunNow();
}

void TMagnifier::Refresh()
{
    ++m_refreshes;
    if (m_coloursDirty)
        UpdateColours();
    if (m_entryDirty)
        DecodeIfNeeded();
    UpdateReadout();
}

void TMagnifier::DecodeIfNeeded()
{
    m_entryDirty = false;
    // Where the old hot spot was in the viewport: the new one is put there too, so frames of
    // one animation stay in place.
    const std::optional<QPointF> hotSpotAt
        = m_entry.Valid() ? m_zoom->HotSpotInViewport(InRun()) : std::optional<QPointF> {};
    if (!m_entry.Follow(m_state))
        return;
    m_paintFailed = false;
    m_readout->NewImage(m_entry.Image());
    Canvas->SetDifference(m_state.Comparing() ? &m_entry.Difference() : nullptr);
    UpdateLayout(hotSpotAt);
    m_entry.ReleasePrevious(); // the canvas holds the new image now
    m_readout->HoverAgain(); // read again from where the mouse is
}

void TMagnifier::UpdateColours()
{
    m_coloursDirty = false;
    const render::RemapSelection remap = m_state.Remap();
    const render::TGamePalette& palette = m_state.GamePalette();
    const QColor background = m_state.Background();
    const uint32_t backgroundPixel = background.rgb() | 0xFF000000u;
    MagnifierCanvas::Colours colours {};
    for (int i = 0; i < 256; ++i) {
        const auto index = static_cast<uint8_t>(i);
        colours[index] = render::ViewSurface::ToPixel(
            render::PaletteColor(palette, render::RemapColor(index, remap)));
        colours[render::kGhostCodeBase + index]
            = render::GhostColour(colours[index], backgroundPixel);
    }
    colours[render::WholeImage::kTransparentCode] = backgroundPixel;
    colours[render::WholeImage::kBackgroundCode] = backgroundPixel;
    m_overlayColour = OverlayColourOn(background);
    Canvas->SetColours(colours, m_overlayColour);
    QPalette viewport = ScrollArea->viewport()->palette();
    viewport.setColor(QPalette::Window, background);
    viewport.setColor(QPalette::Base, background);
    ScrollArea->viewport()->setPalette(viewport);
}

void TMagnifier::UpdateLayout(std::optional<QPointF> keepHotSpotAt)
{
    const render::WholeImage& image = m_entry.Image();
    const bool inRun = InRun();
    const bool draws = inRun || (image.Draws() && m_state.FilesLoaded());
    if (!draws)
        MessageLabel->setText(FromUtf8(render::NothingDrawnText(image, m_state.FilesLoaded())));
    MessageLabel->setAccessibleName(MessageLabel->text());
    ScrollArea->setVisible(draws);
    MessageLabel->setVisible(!draws);
    m_imageNotes.clear();
    if (draws && !inRun) { // a frame's notes are on its own line
        for (const std::string& note : render::ImageNotes(image))
            m_imageNotes << FromUtf8(note);
    }
    for (QWidget* control : std::initializer_list<QWidget*> { PlayButton, FramesBox, SpeedBox })
        control->setEnabled(m_state.FilesLoaded());

    if (inRun)
        Canvas->SetScene(m_run->Scene());
    else if (const render::WholeImage* other = m_entry.ImageNotShown())
        Canvas->SetScene(ComparedScene(image, *other));
    else
        Canvas->SetImage(&image);
    m_zoom->FitOnFirstShow(m_run->PictureOnScreen());
    m_zoom->SizeCanvas();
    // Frames of one animation keep their hot spot where it was; but the picture itself is
    // never left out of view for it.
    if (keepHotSpotAt)
        m_zoom->KeepHotSpotAt(*keepHotSpotAt);
    // The notes take their room first, so the view's size is known when the picture is
    // brought into it; a note about the hot spot that comes or goes with the scroll changes
    // that room again, hence a second pass.
    for (int pass = 0; pass < 3; ++pass) {
        UpdateNotes();
        layout()->activate();
        if (m_zoom->InView(m_run->PictureOnScreen()))
            break;
        m_zoom->Show(m_run->PictureOnScreen());
    }
}

// The notes under the picture: what the decode and the bounds left out, and where the hot
// spot is when the window does not show it. Read again whenever the view scrolls.
void TMagnifier::UpdateNotes(bool mayHide)
{
    const QRect visible = m_zoom->VisibleCanvasRect();
    Canvas->SetViewRect(visible);
    QStringList notes = m_imageNotes;
    const render::WholeImage& image = ImageOnScreen();
    bool mayScrollAway = false;
    if (ScrollArea->isVisibleTo(this) && (InRun() || image.Draws())) {
        const bool arrow = HotSpotCheck->isChecked();
        const bool beyond = !Canvas->HotSpotShown();
        if (beyond || !visible.intersects(Canvas->RectOf({ image.HotSpotX(), image.HotSpotY() })))
            notes << FromUtf8(InRun() ? render::RunHotSpotNote(beyond, arrow)
                                      : render::HotSpotNote(image, beyond, arrow));
        mayScrollAway = !beyond && m_zoom->Scrolls();
        if (m_paintFailed)
            notes << QStringLiteral("Not enough memory to draw the picture at this zoom.");
    }
    const QString text = notes.join(u' ');
    if (NoteLabel->text() != text)
        NoteLabel->setText(text);
    // While scrolling can take the hot spot out of view and back, the note keeps its room, so
    // that the view does not jump under a dragged scroll bar when it comes and goes. A view
    // that moved never hides it: hiding it would resize the view, which moves it again.
    const bool show = !notes.isEmpty() || mayScrollAway;
    if (show || mayHide)
        NoteLabel->setVisible(show);
}

void TMagnifier::UpdateReadout()
{
    std::optional<MagnifierReadout::Comparing> comparing;
    if (m_state.Comparing() && !InRun())
        comparing = MagnifierReadout::Comparing { m_entry.ImageNotShown(), m_entry.ShowsOther() };
    m_readout->Show(ImageOnScreen(), m_run->FrameEntryShown(), comparing);
}

// Another factor: the pixel under the mouse, the notes and the readout follow.
void TMagnifier::Zoomed()
{
    m_paintFailed = false;
    m_readout->HoverAgain(true);
    UpdateNotes();
    UpdateReadout();
}

// The canvas could not get the memory to draw: said under the picture, until the factor or
// the entry changes.
void TMagnifier::PaintFailed()
{
    if (m_paintFailed)
        return;
    m_paintFailed = true;
    UpdateNotes(false);
}

void TMagnifier::OverlaysToggled()
{
    Canvas->SetOverlays({ HotSpotCheck->isChecked(), BoxCheck->isChecked(), GridCheck->isChecked(),
        DifferencesCheck->isChecked() });
    UpdateNotes();
}

void TMagnifier::MoveCursor(int dx, int dy)
{
    if (!InRun() && !ImageOnScreen().Draws())
        return;
    m_zoom->ShowPixel(m_readout->MoveCursor(dx, dy));
    UpdateReadout();
}

bool TMagnifier::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ScrollArea->viewport() && event->type() == QEvent::Resize)
        UpdateNotes(false);
    return QWidget::eventFilter(watched, event);
}

void TMagnifier::showEvent(QShowEvent* event)
{
    if (!m_placed) {
        m_placed = true;
        PlaceBesideOwner(*this, m_owner);
    }
    QWidget::showEvent(event);
    // On another screen the scale may differ: the same factor then takes another number of
    // device pixels, and the canvas another size.
    if (!m_screenWatched && windowHandle() != nullptr) {
        m_screenWatched = true;
        connect(windowHandle(), &QWindow::screenChanged, this, &TMagnifier::ScreenChanged);
    }
    // Brought up to date at once, so its first paint shows the current entry.
    m_entryDirty = true;
    m_coloursDirty = true;
    RefreshNow();
    Canvas->setFocus();
}

void TMagnifier::ScreenChanged(QScreen* /*screen*/)
{
    m_zoom->SizeCanvas();
    Canvas->update();
    UpdateNotes();
}

void TMagnifier::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_refresh.Cancel();
    if (!event->spontaneous()) {
        m_run->End();
        emit Hidden();
    }
}
