#include "magnifier/Magnifier.h"

#include "common/ToolWindowPlacement.h"
#include "magnifier/MagnifierPlayback.h"
#include "model/ViewerState.h"

#include <FrameScene.h>
#include <ImageWording.h>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QWindow>
#include <RemapColors.h>
#include <ViewSurface.h>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// A colour the overlays stay visible in on `background`: its complement, unless that is too
// close to it in brightness (mid greys), then black or white.
QColor OverlayColourOn(QColor background)
{
    const QColor complement(
        255 - background.red(), 255 - background.green(), 255 - background.blue());
    auto luma = [](QColor c) { return (299 * c.red() + 587 * c.green() + 114 * c.blue()) / 1000; };
    if (std::abs(luma(complement) - luma(background)) >= 96)
        return complement;
    return luma(background) >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

TMagnifier::TMagnifier(const ViewerState& state, QWidget* owner)
    : QWidget(owner, Qt::Tool)
    , m_state(state)
    , m_owner(owner)
{
    CreateControls();
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_refreshTimer, &QTimer::timeout, this, &TMagnifier::Refresh);
    m_sinceRefresh.start();
    connect(&m_state, &ViewerState::EntryShown, this, &TMagnifier::EntryShown);
    connect(&m_state, &ViewerState::FilesReplaced, this, &TMagnifier::FilesReplaced);
    connect(&m_state, &ViewerState::ViewOptionsChanged, this, &TMagnifier::ViewOptionsChanged);
}

TMagnifier::~TMagnifier()
{
    // The controls go after this object's own part; none of them (the canvas reports the
    // mouse leaving as it goes) may call back into it on the way.
    m_refreshTimer.stop();
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

qint64 TMagnifier::FrameNanoseconds() const
{
    double rate = 60;
    if (const QScreen* s = screen();
        s != nullptr && s->refreshRate() >= 24 && s->refreshRate() <= 500)
        rate = s->refreshRate();
    return static_cast<qint64>(1e9 / rate);
}

void TMagnifier::EntryShown()
{
    EndRun();
    m_entryDirty = true;
    ScheduleRefresh();
}

// Other files are open: what was decoded from the old ones is stale, even where the new
// entry's offset and record are the same.
void TMagnifier::FilesReplaced()
{
    EndRun();
    m_imageValid = false;
    m_entryDirty = true;
    ScheduleRefresh();
}

void TMagnifier::ViewOptionsChanged()
{
    EndRun();
    m_coloursDirty = true;
    ScheduleRefresh();
}

// A refresh is due: at the next pass of the event loop, or, when the last refresh came less
// than a frame ago, a frame after it. Changes that come faster (a scan) are taken together.
void TMagnifier::ScheduleRefresh()
{
    if (!isVisible() || m_refreshTimer.isActive())
        return;
    const qint64 wait = FrameNanoseconds() - m_sinceRefresh.nsecsElapsed();
    m_refreshTimer.start(wait > 0 ? static_cast<int>((wait + 999'999) / 1'000'000) : 0);
}

void TMagnifier::RefreshNow()
{
    m_refreshTimer.stop();
    Refresh();
}

void TMagnifier::Refresh()
{
    m_sinceRefresh.restart();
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
    const gamedata::TIndexEntry& entry = m_state.CurrentEntry();
    if (m_imageValid && m_imageOffset == m_state.IndexOffset() && m_image->Entry() == entry
        && m_imageFiles == m_state.FilesSerial())
        return;

    // Where the old hot spot was in the viewport: the new one is put there too, so frames of
    // one animation stay in place.
    const std::optional<QPointF> hotSpotAt
        = m_imageValid ? HotSpotInViewport() : std::optional<QPointF> {};

    // The image shown so far stays alive until the canvas holds the new one.
    const render::DecodeCache::Image shown
        = std::exchange(m_image, m_state.Decode(m_state.CurrentEntryNumber()));
    m_imageValid = true;
    m_imageOffset = m_state.IndexOffset();
    m_imageFiles = m_state.FilesSerial();
    ++m_decodes;
    if (m_cursor && !m_image->Shown().Contains(m_cursor->X, m_cursor->Y))
        m_cursor.reset();
    Canvas->SetCursorPixel(m_cursor);
    m_hovered.reset(); // read again below from where the mouse is
    UpdateLayout(hotSpotAt);
    if (Canvas->underMouse())
        m_hovered = Canvas->PixelAt(Canvas->mapFromGlobal(QCursor::pos()));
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
    const bool inRun = InRun();
    const bool draws = inRun || (m_image->Draws() && m_state.FilesLoaded());
    if (!draws)
        MessageLabel->setText(Text(render::NothingDrawnText(*m_image, m_state.FilesLoaded())));
    MessageLabel->setAccessibleName(MessageLabel->text());
    ScrollArea->setVisible(draws);
    MessageLabel->setVisible(!draws);
    m_imageNotes.clear();
    if (draws && !inRun) { // a frame's notes are on its own line
        for (const std::string& note : render::ImageNotes(*m_image))
            m_imageNotes << Text(note);
    }
    for (QWidget* control : std::initializer_list<QWidget*> { PlayButton, FramesBox, SpeedBox })
        control->setEnabled(m_state.FilesLoaded());

    if (inRun)
        Canvas->SetScene(RunScene());
    else
        Canvas->SetImage(m_image.get());
    if (m_fitOnShow && isVisible()) {
        m_fitOnShow = false;
        layout()->activate();
        m_zoom = FitZoom();
        ZoomBox->setCurrentIndex(m_zoom - kMinZoom);
    }
    Canvas->SetZoom(m_zoom);
    Canvas->resize(Canvas->SizeFor(m_zoom));
    // Frames of one animation keep their hot spot where it was; but the picture itself is
    // never left out of view for it.
    const render::WholeImage& image = ImageOnScreen();
    if (keepHotSpotAt && Canvas->HotSpotShown())
        ScrollToKeep(QPointF(static_cast<double>(image.HotSpotX()) + 0.5,
                         static_cast<double>(image.HotSpotY()) + 0.5),
            *keepHotSpotAt);
    // The notes take their room first, so the view's size is known when the picture is
    // brought into it; a note about the hot spot that comes or goes with the scroll changes
    // that room again, hence a second pass.
    for (int pass = 0; pass < 3; ++pass) {
        UpdateNotes();
        layout()->activate();
        if (PictureInView())
            break;
        ShowPicture();
    }
}

void TMagnifier::UpdateReadout()
{
    std::optional<ImagePixel> pixel = m_readoutFromCursor ? m_cursor : m_hovered;
    const render::WholeImage& image = ImageOnScreen();
    // A run's frame is named first.
    const QString entry = InRun()
        ? Text("entry " + render::EntryNumberText(Playback->FrameEntry()) + ": ")
        : QString();
    QString text;
    if (!image.Draws()) {
        text = InRun() ? entry + QStringLiteral("draws nothing") : QStringLiteral(" ");
    } else if (pixel) {
        text = entry
            + Text(render::PixelReadoutText(render::DescribePixel(
                image, pixel->X, pixel->Y, m_state.Remap(), m_state.GamePalette())));
    } else {
        text = entry
            + QStringLiteral("Point at a pixel, or move the pixel cursor with the arrow keys.");
    }
    if (ReadoutLabel->text() != text)
        ReadoutLabel->setText(text);
    if (Canvas->accessibleDescription() != text) {
        Canvas->setAccessibleDescription(text);
        QAccessibleEvent event(Canvas, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

int TMagnifier::FitZoom() const
{
    const QSize area = ScrollArea->contentsRect().size();
    const render::ImageRect picture
        = PictureOnScreen().IsEmpty() ? Canvas->ShownArea() : PictureOnScreen();
    const int barWidth = ScrollArea->verticalScrollBar()->sizeHint().width();
    const int barHeight = ScrollArea->horizontalScrollBar()->sizeHint().height();
    int best = kMinZoom;
    for (int f = kMinZoom; f <= kMaxZoom; ++f) {
        // The reach to a distant hot spot may not fit where the picture does: the scroll
        // bars it brings take their room from the picture's.
        const QSize shown = Canvas->SizeFor(f);
        bool across = shown.width() > area.width();
        const bool down = shown.height() > area.height() - (across ? barHeight : 0);
        across = across || shown.width() > area.width() - (down ? barWidth : 0);
        const QSize room(
            area.width() - (down ? barWidth : 0), area.height() - (across ? barHeight : 0));
        const QSize need = Canvas->SizeOf(picture, f);
        if (need.width() <= room.width() && need.height() <= room.height())
            best = f;
    }
    return best;
}

void TMagnifier::SetZoom(int factor)
{
    const QWidget* viewport = ScrollArea->viewport();
    ApplyZoom(factor, QPointF(viewport->width() / 2.0, viewport->height() / 2.0));
}

void TMagnifier::ZoomIn()
{
    SetZoom(std::min(m_zoom + 1, kMaxZoom));
}

void TMagnifier::ZoomOut()
{
    SetZoom(std::max(m_zoom - 1, kMinZoom));
}

void TMagnifier::Fit()
{
    SetZoom(FitZoom());
    ShowPicture();
}

// A new factor, with the image spot under `anchor` (viewport coordinates) kept there.
void TMagnifier::ApplyZoom(int factor, QPointF anchor)
{
    factor = std::clamp(factor, kMinZoom, kMaxZoom);
    m_fitOnShow = false;
    m_zoomChosen = true;
    if (ZoomBox->currentIndex() != factor - kMinZoom)
        ZoomBox->setCurrentIndex(factor - kMinZoom);
    if (factor == m_zoom)
        return;
    const QPointF imagePoint = Canvas->ImagePointAt(
        Canvas->mapFrom(ScrollArea->viewport(), anchor.toPoint()) + (anchor - anchor.toPoint()));
    m_zoom = factor;
    Canvas->SetZoom(m_zoom);
    Canvas->resize(Canvas->SizeFor(m_zoom));
    ScrollToKeep(imagePoint, anchor);
    if (m_hovered && Canvas->underMouse())
        m_hovered = Canvas->PixelAt(Canvas->mapFromGlobal(QCursor::pos()));
    UpdateNotes();
    UpdateReadout();
}

// Scrolls so that `imagePoint` (image pixels) lands at `viewportPoint`, as far as it can.
void TMagnifier::ScrollToKeep(QPointF imagePoint, QPointF viewportPoint)
{
    const QPointF at = Canvas->PointOfImage(imagePoint, m_zoom);
    QScrollBar* h = ScrollArea->horizontalScrollBar();
    QScrollBar* v = ScrollArea->verticalScrollBar();
    h->setValue(static_cast<int>(std::lround(at.x() - viewportPoint.x())));
    v->setValue(static_cast<int>(std::lround(at.y() - viewportPoint.y())));
}

void TMagnifier::OverlaysToggled()
{
    Canvas->SetOverlays(
        { HotSpotCheck->isChecked(), BoxCheck->isChecked(), GridCheck->isChecked() });
    UpdateNotes();
}

void TMagnifier::MoveCursor(int dx, int dy)
{
    const render::WholeImage& image = ImageOnScreen();
    if (!InRun() && !image.Draws())
        return;
    const render::ImageRect shown = Canvas->ShownArea();
    ImagePixel p;
    if (m_cursor)
        p = { m_cursor->X + dx, m_cursor->Y + dy };
    else if (m_hovered)
        p = { m_hovered->X + dx, m_hovered->Y + dy };
    else if (shown.Contains(image.HotSpotX(), image.HotSpotY()))
        p = { image.HotSpotX(), image.HotSpotY() }; // the first press starts at the hot spot
    else
        p = { std::max<int64_t>(0, shown.Left), std::max<int64_t>(0, shown.Top) };
    p.X = std::clamp(p.X, shown.Left, shown.Right() - 1);
    p.Y = std::clamp(p.Y, shown.Top, shown.Bottom() - 1);
    m_cursor = p;
    m_readoutFromCursor = true;
    Canvas->SetCursorPixel(m_cursor);
    const QRect r = Canvas->RectOf(p);
    ScrollArea->ensureVisible(
        r.center().x(), r.center().y(), r.width() / 2 + 8, r.height() / 2 + 8);
    UpdateReadout();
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
    Canvas->resize(Canvas->SizeFor(m_zoom));
    Canvas->update();
    UpdateNotes();
}

void TMagnifier::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_refreshTimer.stop();
    if (!event->spontaneous()) {
        EndRun();
        emit Hidden();
    }
}
