/*
 * Keeps one zoom factor in step with the combo box, the canvas size and the scroll bars. A chosen
 * factor runs through ChooseAt, which notes the image point under an anchor, resizes the canvas,
 * scrolls that point back and emits Changed. The automatic fits only store the factor and return
 * true, so the canvas still has its old size until SizeCanvas runs. Scroll positions are worked
 * out in canvas coordinates, so they hold only once the canvas has been sized for the current
 * factor.
 */
#include "magnifier/MagnifierZoom.h"

#include <QComboBox>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

MagnifierZoom::MagnifierZoom(QScrollArea& area, MagnifierCanvas& canvas, QComboBox& box)
    : m_area(area)
    , m_canvas(canvas)
    , m_box(box)
{
    // Row 0 of the box stands for kMin, so factor 5 is row 4.
    m_box.setCurrentIndex(m_factor - kMin);
}

void MagnifierZoom::SetFactor(int factor)
{
    // Stored before the box moves, so a slot on the box's index change already reads the new
    // factor.
    m_factor = factor;
    m_box.setCurrentIndex(m_factor - kMin);
}

void MagnifierZoom::SizeCanvas()
{
    m_canvas.SetZoom(m_factor);
    m_canvas.resize(m_canvas.SizeFor(m_factor));
}

void MagnifierZoom::ChooseAt(int factor, QPointF anchor)
{
    factor = std::clamp(factor, kMin, kMax);
    // Set before the early return below: picking the factor already in use also counts as a choice
    // and ends the automatic fits.
    m_fitOnShow = false;
    m_chosen = true;
    if (m_box.currentIndex() != factor - kMin)
        m_box.setCurrentIndex(factor - kMin);
    if (factor == m_factor)
        return;
    // The image point must be read while the canvas still has the old factor. The anchor is
    // rounded for mapFrom and the remainder added back: 100.5 maps as 101, then -0.5 is added.
    const QWidget* viewport = m_area.viewport();
    const QPointF imagePoint = m_canvas.ImagePointAt(
        m_canvas.mapFrom(viewport, anchor.toPoint()) + (anchor - anchor.toPoint()));
    m_factor = factor;
    SizeCanvas();
    // Only after the resize, because setValue clamps to a range that follows the canvas size.
    ScrollToKeep(imagePoint, anchor);
    emit Changed();
}

void MagnifierZoom::Choose(int factor)
{
    const QWidget* viewport = m_area.viewport();
    ChooseAt(factor, QPointF(viewport->width() / 2.0, viewport->height() / 2.0));
}

void MagnifierZoom::In()
{
    Choose(std::min(m_factor + 1, kMax));
}

void MagnifierZoom::Out()
{
    Choose(std::max(m_factor - 1, kMin));
}

void MagnifierZoom::ChooseFit(const render::ImageRect& picture)
{
    // Changed, if emitted, comes before Show scrolls. With an empty picture the fit uses the
    // canvas's shown area and Show does nothing.
    Choose(FitFactor(picture));
    Show(picture);
}

int MagnifierZoom::FitFactor(const render::ImageRect& fitted) const
{
    // Measured inside the frame but with any scroll bars included, so the result doesn't depend on
    // which bars are showing now.
    const QSize area = m_area.contentsRect().size();
    const render::ImageRect picture = fitted.IsEmpty() ? m_canvas.ShownArea() : fitted;
    const int barWidth = m_area.verticalScrollBar()->sizeHint().width();
    const int barHeight = m_area.horizontalScrollBar()->sizeHint().height();
    int best = kMin;
    for (int f = kMin; f <= kMax; ++f) {
        // The reach to a distant hot spot may not fit where the picture does: the scroll
        // bars it brings take their room from the picture's.
        const QSize shown = m_canvas.SizeFor(f);
        // One bar can bring on the other. With an area of 300x200, bars of 16 and a canvas of
        // 290x210, the height overflows, the vertical bar leaves 284 across, and 290 then
        // overflows too: the room is 284x184.
        bool across = shown.width() > area.width();
        const bool down = shown.height() > area.height() - (across ? barHeight : 0);
        across = across || shown.width() > area.width() - (down ? barWidth : 0);
        const QSize room(
            area.width() - (down ? barWidth : 0), area.height() - (across ? barHeight : 0));
        const QSize need = m_canvas.SizeOf(picture, f);
        if (need.width() <= room.width() && need.height() <= room.height())
            best = f;
    }
    // Still kMin when the picture fits at no factor.
    return best;
}

bool MagnifierZoom::FitOnFirstShow(const render::ImageRect& picture)
{
    QWidget* window = m_area.window();
    // While the window is hidden the flag stays set, so a later call can still fit.
    if (!m_fitOnShow || !window->isVisible())
        return false;
    m_fitOnShow = false;
    // The layout must settle first, or FitFactor would measure an outdated size.
    window->layout()->activate();
    SetFactor(FitFactor(picture));
    return true;
}

bool MagnifierZoom::FitOnFirstRun(const render::ImageRect& picture)
{
    const bool fitting = !m_runFitted && !m_chosen;
    // The first call uses up the chance even when a chosen factor prevents the fit.
    m_runFitted = true;
    if (!fitting)
        return false;
    m_area.window()->layout()->activate();
    SetFactor(FitFactor(picture));
    return true;
}

bool MagnifierZoom::FitAgain(const render::ImageRect& picture)
{
    // m_chosen isn't consulted here, so a call at another time than after a fit would replace the
    // user's factor.
    const int fit = FitFactor(picture);
    if (fit == m_factor)
        return false;
    SetFactor(fit);
    return true;
}

QRect MagnifierZoom::VisibleCanvasRect() const
{
    const QWidget* viewport = m_area.viewport();
    // Clipped, since a canvas smaller than the viewport leaves part of it uncovered.
    return QRect(m_canvas.mapFrom(viewport, QPoint(0, 0)), viewport->size())
        .intersected(m_canvas.rect());
}

std::optional<QPointF> MagnifierZoom::HotSpotInViewport(bool run) const
{
    const render::WholeImage* image = m_canvas.Scene().Image;
    if (image == nullptr || !(run || image->Draws()) || !m_canvas.HotSpotShown())
        return std::nullopt;
    return m_canvas.mapTo(
        m_area.viewport(), m_canvas.CentreOf({ image->HotSpotX(), image->HotSpotY() }));
}

void MagnifierZoom::KeepHotSpotAt(QPointF viewportPoint)
{
    const render::WholeImage* image = m_canvas.Scene().Image;
    if (image == nullptr || !m_canvas.HotSpotShown())
        return;
    // Half a pixel is added to aim at the pixel's middle: hot spot 10 becomes 10.5.
    ScrollToKeep(QPointF(static_cast<double>(image->HotSpotX()) + 0.5,
                     static_cast<double>(image->HotSpotY()) + 0.5),
        viewportPoint);
}

// Scrolls so that `imagePoint` (image pixels) lands at `viewportPoint`, as far as it can.
void MagnifierZoom::ScrollToKeep(QPointF imagePoint, QPointF viewportPoint)
{
    // A bar's value is the canvas coordinate at the viewport's edge: a point at 500 wanted at 120
    // needs 380. Values out of range stop at the bar's ends.
    const QPointF at = m_canvas.PointOfImage(imagePoint, m_factor);
    m_area.horizontalScrollBar()->setValue(
        static_cast<int>(std::lround(at.x() - viewportPoint.x())));
    m_area.verticalScrollBar()->setValue(static_cast<int>(std::lround(at.y() - viewportPoint.y())));
}

bool MagnifierZoom::InView(const render::ImageRect& picture) const
{
    if (picture.IsEmpty())
        return true;
    // QRect's right and bottom are the last pixels inside, hence <= for a whole fit. The strict <
    // asks for more than the leading edge's single pixel.
    const QRect visible = VisibleCanvasRect();
    const QRect area = m_canvas.RectOfArea(picture);
    const QSize room = m_area.viewport()->size();
    // Along each axis: wholly in view where the picture fits the window, else from its
    // leading edge.
    const bool acrossInView = area.width() <= room.width()
        ? area.left() >= visible.left() && area.right() <= visible.right()
        : area.left() >= visible.left() && area.left() < visible.right();
    const bool downInView = area.height() <= room.height()
        ? area.top() >= visible.top() && area.bottom() <= visible.bottom()
        : area.top() >= visible.top() && area.top() < visible.bottom();
    return acrossInView && downInView;
}

void MagnifierZoom::Show(const render::ImageRect& picture)
{
    if (picture.IsEmpty())
        return;
    const QSize room = m_area.viewport()->size();
    const QRect area = m_canvas.RectOfArea(picture);
    const int margin = MagnifierCanvas::kMargin;
    // Half the spare room goes before the picture: left 400, width 100 in a room of 300 scrolls to
    // 300.
    const int x = area.width() <= room.width() ? area.left() - (room.width() - area.width()) / 2
                                               : area.left() - margin;
    const int y = area.height() <= room.height() ? area.top() - (room.height() - area.height()) / 2
                                                 : area.top() - margin;
    m_area.horizontalScrollBar()->setValue(x);
    m_area.verticalScrollBar()->setValue(y);
}

void MagnifierZoom::ShowPixel(ImagePixel pixel)
{
    const QRect r = m_canvas.RectOf(pixel);
    // The margins count from the pixel's centre, so half its size is included: a 16-wide square
    // gets 8 + 8 on each side.
    m_area.ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 8, r.height() / 2 + 8);
}

bool MagnifierZoom::Scrolls() const
{
    const QSize room = m_area.viewport()->size();
    return m_canvas.width() > room.width() || m_canvas.height() > room.height();
}
