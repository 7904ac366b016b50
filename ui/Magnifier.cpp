/*
 * Shows the main form's current entry enlarged in a tool window, with zoom, overlays, a pixel
 * cursor and a readout line. The window owns the decoded image and gives the canvas a pointer to
 * it and a table from pixel code to colour, so a colour change needs no new decode. Changes in the
 * form set dirty flags and schedule a refresh, which brings colours, image and readout up to date
 * in that order. The canvas paints, converts between widget points and image pixels, and signals
 * mouse and key input; the window decides the zoom, cursor and scrolling that follow.
 */
#include "Magnifier.h"

#include "FormFont.h"
#include "Main.h"

#include <IndexEntry.h>
#include <QAccessible>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <RemapColors.h>
#include <SpriteRenderer.h>
#include <ViewSurface.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Rounds towards minus infinity, where C++ division rounds towards zero; b must be positive. With
// b = 8, a = -1 gives -((1 + 7) / 8) = -1 and a = -9 gives -2.
int64_t FloorDiv(int64_t a, int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

QString Signed(int64_t v)
{
    // QString::number writes a minus but no plus, so the plus is added here; 0 stays bare.
    return v > 0 ? QStringLiteral("+%1").arg(v) : QString::number(v);
}

// Writes the lowest byte first, so the value 0x0000FF reads FF0000. Each part is padded to two
// digits, which keeps the text six characters long.
QString Rrggbb(render::Color colour)
{
    return QStringLiteral("%1%2%3")
        .arg(colour & 0xFFu, 2, 16, QChar('0'))
        .arg((colour >> 8) & 0xFFu, 2, 16, QChar('0'))
        .arg((colour >> 16) & 0xFFu, 2, 16, QChar('0'))
        .toUpper();
}

// A colour the overlays stay visible in on `background`: its complement, unless that is too
// close to it in brightness (mid greys), then black or white.
QColor OverlayColourOn(QColor background)
{
    const QColor complement(
        255 - background.red(), 255 - background.green(), 255 - background.blue());
    // The weights add up to 1000, so the result stays within 0 to 255 like the channels.
    auto luma = [](QColor c) { return (299 * c.red() + 587 * c.green() + 114 * c.blue()) / 1000; };
    // Grey 120 has the complement 135, only 15 apart, so it falls through to white. Dark blue (0,
    // 0, 128) has brightness 14 against 240 for its complement, which is then used.
    if (std::abs(luma(complement) - luma(background)) >= 96)
        return complement;
    return luma(background) >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace

// The readout's words for a pixel, one line.
QString PixelReadoutText(const render::PixelInfo& p)
{
    QString text = QStringLiteral("x %1, y %2 (hot spot %3, %4): ")
                       .arg(p.X)
                       .arg(p.Y)
                       .arg(Signed(p.FromHotSpotX), Signed(p.FromHotSpotY));
    switch (p.State) {
    case render::PixelState::Background:
        return text + QStringLiteral("background");
    case render::PixelState::Transparent:
        return text + QStringLiteral("byte 0, transparent");
    case render::PixelState::Painted:
        break;
    }
    text += QStringLiteral("byte %1").arg(p.Byte);
    // For a byte in a remapped range the text gives both the stored byte and the index the scheme
    // turns it into; the colour that follows belongs to the latter.
    if (p.Range != render::RemapRange::None) {
        text += QStringLiteral(", Color %1 scheme %2 makes it %3")
                    .arg(p.Range == render::RemapRange::Color1 ? 1 : 2)
                    .arg(p.Scheme)
                    .arg(p.Index);
    }
    return text + QStringLiteral(", color ") + Rrggbb(p.Colour);
}

// ---------------------------------------------------------------------------------------
// MagnifierCanvas

MagnifierCanvas::MagnifierCanvas(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, move events arrive only while a button is held, and the readout would not
    // follow the mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Not marked opaque: a scroll then repaints the canvas rather than shifting what the
    // backing store holds, which at a fractional screen scale could land half a device pixel
    // off and make columns uneven.
}

// Keeps the pointer and copies nothing, so the image must live as long as the canvas uses it. The
// repaint is asked for even when the pointer is the same, because the owner decodes new entries
// into the same object.
void MagnifierCanvas::SetImage(const render::WholeImage* image)
{
    m_image = image;
    update();
}

// The table is indexed by pixel code, which covers the 256 byte values and the separate codes for
// transparent and background.
void MagnifierCanvas::SetColours(
    const std::array<uint32_t, render::WholeImage::kCodeCount>& colours, QColor overlay)
{
    m_colours = colours;
    m_overlay = overlay;
    update();
}

// Changes the factor but not the widget's size. The caller resizes to SizeFor of the same factor
// straight after, or the image would be painted past the widget's edge or leave a gap.
void MagnifierCanvas::SetZoom(int factor)
{
    m_zoom = factor;
    update();
}

void MagnifierCanvas::SetOverlays(const Overlays& overlays)
{
    m_overlays = overlays;
    update();
}

void MagnifierCanvas::SetCursorPixel(std::optional<ImagePixel> pixel)
{
    // Callers pass the cursor again after each decode, so an unchanged one is not worth a repaint.
    if (pixel == m_cursor)
        return;
    m_cursor = pixel;
    update();
}

// Rounded to a whole number so that all image pixels come out equally wide: zoom 3 at scale 1.5 is
// 4.5 and becomes 5. The least value of 1 keeps the divisions by it valid.
int MagnifierCanvas::DevicePixelsPerPixel(int zoom, double devicePixelRatio)
{
    return std::max(1, static_cast<int>(std::lround(zoom * devicePixelRatio)));
}

int MagnifierCanvas::DevicePixelsPerPixel() const
{
    return DevicePixelsPerPixel(m_zoom, devicePixelRatioF());
}

// Rounded as well, so that the image's first column starts on a device pixel boundary.
int MagnifierCanvas::MarginDevice() const
{
    return static_cast<int>(std::lround(kMargin * devicePixelRatioF()));
}

// Adds up the size in device pixels and turns it into logical ones at the end, rounding up so that
// the last column is not cut: 23 device pixels at scale 1.5 need 16 logical ones. With no image
// the margins alone are left.
QSize MagnifierCanvas::SizeFor(int zoom) const
{
    const double dpr = devicePixelRatioF();
    const int k = DevicePixelsPerPixel(zoom, dpr);
    const render::ImageRect shown = m_image ? m_image->Shown() : render::ImageRect {};
    const double margin = 2.0 * MarginDevice();
    const double w = (static_cast<double>(shown.Width) * k + margin) / dpr;
    const double h = (static_cast<double>(shown.Height) * k + margin) / dpr;
    // The largest size Qt gives a widget. It is applied while the values are still doubles, so the
    // casts to int cannot overflow.
    constexpr double kMax = QWIDGETSIZE_MAX;
    return { static_cast<int>(std::min(kMax, std::ceil(w))),
        static_cast<int>(std::min(kMax, std::ceil(h))) };
}

// Undoes the mapping PaintPixels draws with, using the same margin and k, so the pixel reported is
// the one seen under the point. The two must be changed together.
std::optional<ImagePixel> MagnifierCanvas::PixelAt(QPointF point) const
{
    if (!m_image)
        return std::nullopt;
    const double dpr = devicePixelRatioF();
    const int k = DevicePixelsPerPixel();
    const int64_t dx = static_cast<int64_t>(std::floor(point.x() * dpr)) - MarginDevice();
    const int64_t dy = static_cast<int64_t>(std::floor(point.y() * dpr)) - MarginDevice();
    const render::ImageRect shown = m_image->Shown();
    // Points in the left or top margin give negative distances. With k = 8, dx = -3 becomes column
    // -1 and is rejected below, where plain division would give 0 and report the first column.
    const ImagePixel pixel { shown.Left + FloorDiv(dx, k), shown.Top + FloorDiv(dy, k) };
    if (!shown.Contains(pixel.X, pixel.Y))
        return std::nullopt;
    return pixel;
}

// The result is in logical pixels and widened outwards to whole ones, so it can be slightly larger
// than the pixel drawn. MoveCursor scrolls by it.
QRect MagnifierCanvas::RectOf(ImagePixel pixel) const
{
    const double dpr = devicePixelRatioF();
    const int k = DevicePixelsPerPixel();
    const render::ImageRect shown = m_image ? m_image->Shown() : render::ImageRect {};
    const double x = (MarginDevice() + static_cast<double>(pixel.X - shown.Left) * k) / dpr;
    const double y = (MarginDevice() + static_cast<double>(pixel.Y - shown.Top) * k) / dpr;
    return QRectF(x, y, k / dpr, k / dpr).toAlignedRect();
}

// The added 0.5 aims at the middle of the pixel. UpdateLayout adds the same half to the new hot
// spot, so both ends of the scroll correction refer to the same spot.
QPointF MagnifierCanvas::CentreOf(ImagePixel pixel) const
{
    const double dpr = devicePixelRatioF();
    const int k = DevicePixelsPerPixel();
    const render::ImageRect shown = m_image ? m_image->Shown() : render::ImageRect {};
    return { (MarginDevice() + (static_cast<double>(pixel.X - shown.Left) + 0.5) * k) / dpr,
        (MarginDevice() + (static_cast<double>(pixel.Y - shown.Top) + 0.5) * k) / dpr };
}

// Unlike PixelAt, this keeps the fraction and accepts points outside the image: 10.25 is a quarter
// of the way into column 10. A zoom needs the fraction to hold the exact spot under its anchor.
QPointF MagnifierCanvas::ImagePointAt(QPointF point) const
{
    const double dpr = devicePixelRatioF();
    const int k = DevicePixelsPerPixel();
    const render::ImageRect shown = m_image ? m_image->Shown() : render::ImageRect {};
    return { static_cast<double>(shown.Left) + (point.x() * dpr - MarginDevice()) / k,
        static_cast<double>(shown.Top) + (point.y() * dpr - MarginDevice()) / k };
}

// The inverse of ImagePointAt when given the canvas's own factor. The result may lie outside the
// widget.
QPointF MagnifierCanvas::PointOfImage(QPointF imagePoint, int zoom) const
{
    const double dpr = devicePixelRatioF();
    const int k = DevicePixelsPerPixel(zoom, dpr);
    const render::ImageRect shown = m_image ? m_image->Shown() : render::ImageRect {};
    return { (MarginDevice() + (imagePoint.x() - static_cast<double>(shown.Left)) * k) / dpr,
        (MarginDevice() + (imagePoint.y() - static_cast<double>(shown.Top)) * k) / dpr };
}

bool MagnifierCanvas::event(QEvent* event)
{
    // On another screen the scale may differ: the same factor then takes another number of
    // device pixels, and the canvas another size.
    if (event->type() == QEvent::ScreenChangeInternal)
        resize(SizeFor(m_zoom));
    // The base class has to see each event, since it is what passes paint, mouse and key events on
    // to the handlers below.
    return QWidget::event(event);
}

void MagnifierCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Everything below is drawn in the paint device's own pixels: the transform from the
    // widget's logical pixels is undone, and the widget's origin is taken to the nearest
    // device pixel, so every image pixel covers exactly k x k device pixels at any scale.
    const QTransform toDevice = painter.deviceTransform();
    // The canvas may be painted into a store shared with its window, so its origin need not be (0,
    // 0), and at a fractional scale it can fall between two device pixels.
    const QPointF origin = toDevice.map(QPointF(0, 0));
    const QPoint deviceOrigin(
        static_cast<int>(std::lround(origin.x())), static_cast<int>(std::lround(origin.y())));
    // The area to repaint is rounded outwards, so no partly covered device pixel is missed, then
    // cut to the widget. The extra pixel in each direction makes up for rounding of the origin and
    // size.
    const QRect device
        = toDevice.mapRect(QRectF(event->rect()))
              .toAlignedRect()
              .intersected(QRect(deviceOrigin,
                  QSizeF(QSizeF(size()) * devicePixelRatioF()).toSize() + QSize(1, 1)));
    if (device.isEmpty())
        return;
    // The world transform is applied before the device's own, so its inverse cancels that one, and
    // coordinates given from here on are device pixels.
    painter.setWorldTransform(toDevice.inverted());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The image goes first, as it fills the whole area and would cover the overlays.
    PaintPixels(painter, device, deviceOrigin);
    PaintOverlays(painter, device, deviceOrigin);
}

// The device pixels of `device` (paint-device coordinates; the widget's origin is at
// `origin`): each row built once per image row, then copied for the image row's other
// device rows.
void MagnifierCanvas::PaintPixels(QPainter& painter, const QRect& device, const QPoint& origin)
{
    // The buffer grows in either direction but does not shrink, so most repaints allocate nothing.
    // It can therefore be larger than the area painted and hold old pixels beyond it.
    if (m_buffer.width() < device.width() || m_buffer.height() < device.height())
        m_buffer = QImage(std::max(m_buffer.width(), device.width()),
            std::max(m_buffer.height(), device.height()), QImage::Format_RGB32);
    const uint32_t background = m_colours[render::WholeImage::kBackgroundCode];
    const int k = DevicePixelsPerPixel();
    const int64_t margin = MarginDevice();
    const render::ImageRect shown = m_image ? m_image->Shown() : render::ImageRect {};
    const render::ImageRect canvas = m_image ? m_image->Canvas() : render::ImageRect {};
    // The image's extent without its margins; columns and rows beyond it are filled with the
    // background.
    const int64_t imageWidth = shown.Width * k; // device pixels
    const int64_t imageHeight = shown.Height * k;
    // Device columns of the paint, relative to the image's left edge.
    const int64_t firstColumn = device.left() - origin.x() - margin;
    const int width = device.width();

    // INT64_MIN stands for a row above or below the image. A null `previous` tells the first pass
    // from a repeat of such a row, which would otherwise compare equal and copy from nothing.
    int64_t previousRow = INT64_MIN;
    uint32_t* previous = nullptr;
    for (int i = 0; i < device.height(); ++i) {
        auto* out = reinterpret_cast<uint32_t*>(m_buffer.scanLine(i));
        const int64_t r = device.top() + i - origin.y() - margin;
        // The test for r >= 0 comes first because the division rounds towards zero. With k = 8,
        // rows 8 to 15 all belong to the image row shown.Top + 1.
        const int64_t imageRow = r >= 0 && r < imageHeight ? shown.Top + r / k : INT64_MIN;
        // With k = 8, up to seven of eight device rows are plain copies; margin rows are copied
        // from one another too.
        if (previous != nullptr && imageRow == previousRow) {
            std::memcpy(out, previous, static_cast<size_t>(width) * sizeof(uint32_t));
            continue;
        }
        previousRow = imageRow;
        previous = out;
        if (imageRow == INT64_MIN) {
            std::fill(out, out + width, background);
            continue;
        }
        // The shown rectangle can reach beyond the decoded canvas, to take in the box or the hot
        // spot, and rows out there have no codes to read.
        const uint16_t* codes
            = imageRow >= 0 && imageRow < canvas.Height ? m_image->CodeRow(imageRow) : nullptr;
        int x = 0;
        // The left margin, when the repaint starts within it.
        for (; x < width && firstColumn + x < 0; ++x)
            out[x] = background;
        while (x < width && firstColumn + x < imageWidth) {
            const int64_t c = firstColumn + x;
            const int64_t column = shown.Left + c / k;
            const uint16_t code = codes != nullptr && column >= 0 && column < canvas.Width
                ? codes[column]
                : render::WholeImage::kBackgroundCode;
            const uint32_t colour = m_colours[code];
            // A repaint may start inside an image pixel. With k = 8 and c = 13, 8 - 5 = 3 device
            // columns of that pixel are left; the pixels after it get 8 each until the width cuts
            // the last one.
            const int end = static_cast<int>(std::min<int64_t>(width, x + (k - c % k)));
            std::fill(out + x, out + end, colour);
            x = end;
        }
        std::fill(out + x, out + width, background);
    }
    // The source rectangle leaves out whatever lies in the buffer beyond this repaint.
    painter.drawImage(device.topLeft(), m_buffer, QRect(0, 0, width, device.height()));
}

// Draws each line as a filled rectangle, in the order grid, box, hot spot and cursor, so that the
// cursor ends up on top.
void MagnifierCanvas::PaintOverlays(QPainter& painter, const QRect& device, const QPoint& origin)
{
    if (!m_image)
        return;
    const double dpr = devicePixelRatioF();
    const int k = DevicePixelsPerPixel();
    const int64_t margin = MarginDevice();
    // One logical pixel in whole device pixels, and at least 1, so lines do not vanish at a small
    // scale.
    const int t = std::max(1, static_cast<int>(std::lround(dpr))); // line width
    const render::ImageRect shown = m_image->Shown();
    painter.setClipRect(device);
    // The device rectangle of image pixels [x0, x1) x [y0, y1), in paint-device coordinates.
    auto deviceX = [&](int64_t x) { return origin.x() + margin + (x - shown.Left) * k; };
    auto deviceY = [&](int64_t y) { return origin.y() + margin + (y - shown.Top) * k; };
    // Works in 64 bits and limits the values before they become int. Half the int range for
    // position and for size keeps their sum within int, and the intersection drops what lies
    // outside the repaint.
    auto fillIn = [&](int64_t x, int64_t y, int64_t w, int64_t h, const QColor& colour) {
        const QRect r = QRect(static_cast<int>(std::clamp<int64_t>(x, INT_MIN / 2, INT_MAX / 2)),
            static_cast<int>(std::clamp<int64_t>(y, INT_MIN / 2, INT_MAX / 2)),
            static_cast<int>(std::min<int64_t>(w, INT_MAX / 2)),
            static_cast<int>(std::min<int64_t>(h, INT_MAX / 2)))
                            .intersected(device);
        if (!r.isEmpty())
            painter.fillRect(r, colour);
    };
    auto fill = [&](int64_t x, int64_t y, int64_t w, int64_t h) { fillIn(x, y, w, h, m_overlay); };
    // An outline of width t just outside a rectangle of device pixels.
    auto outline = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        // The top and bottom strips include the corners and the side strips run between them, so
        // no part is filled twice.
        fill(x0 - t, y0 - t, x1 - x0 + 2 * t, t);
        fill(x0 - t, y1, x1 - x0 + 2 * t, t);
        fill(x0 - t, y0, t, y1 - y0);
        fill(x1, y0, t, y1 - y0);
    };

    // Each grid line takes one of the k device pixels of an image pixel, which at low factors
    // would hide much of the image.
    if (m_overlays.Grid && m_zoom >= kGridFactor) {
        // One device pixel on the first column and row of every image pixel, halfway between
        // the background and the other overlays: visible, without outshining the pixels.
        const QColor b = QColor::fromRgb(m_colours[render::WholeImage::kBackgroundCode]);
        const QColor grid((b.red() + m_overlay.red()) / 2, (b.green() + m_overlay.green()) / 2,
            (b.blue() + m_overlay.blue()) / 2);
        const int64_t top = deviceY(shown.Top);
        const int64_t height = shown.Height * k;
        const int64_t left = deviceX(shown.Left);
        const int64_t width = shown.Width * k;
        // Limits the loop to lines near the repaint. With k = 10, left = 0 and a repaint of
        // columns 35 to 74, it runs from 3 up to but not including 8. QRect's right edge is
        // inclusive, hence the + 1.
        const int64_t firstX = std::max<int64_t>(0, (device.left() - left) / k);
        const int64_t endX = std::min<int64_t>(shown.Width, (device.right() - left) / k + 1);
        for (int64_t i = firstX; i < endX; ++i)
            fillIn(left + i * k, top, 1, height, grid);
        const int64_t firstY = std::max<int64_t>(0, (device.top() - top) / k);
        const int64_t endY = std::min<int64_t>(shown.Height, (device.bottom() - top) / k + 1);
        for (int64_t j = firstY; j < endY; ++j)
            fillIn(left, top + j * k, width, 1, grid);
    }

    const render::ImageRect box = m_image->Box();
    // The strips lie outside the box, so its edge pixels stay visible; an empty box has nothing to
    // surround.
    if (m_overlays.Box && !box.IsEmpty())
        outline(deviceX(box.Left), deviceY(box.Top), deviceX(box.Right()), deviceY(box.Bottom()));

    if (m_overlays.HotSpot && m_image->HotSpotShown()) {
        // Four arms pointing at the hot spot's pixel, which itself stays uncovered.
        const int64_t x = deviceX(m_image->HotSpotX());
        const int64_t y = deviceY(m_image->HotSpotY());
        // Three image pixels long, but at least 12 logical pixels, so the arms can still be seen
        // at low factors.
        const int64_t arm = std::max<int64_t>(3 * k, std::lround(12 * dpr));
        const int64_t gap = t;
        // Centres the arm on the pixel: with k = 8 and t = 2 it starts 3 device pixels in and
        // leaves 3 on the other side.
        const int64_t across = (k - t) / 2;
        fill(x - gap - arm, y + across, arm, t);
        fill(x + k + gap, y + across, arm, t);
        fill(x + across, y - gap - arm, t, arm);
        fill(x + across, y + k + gap, t, arm);
    }

    if (m_cursor) {
        const int64_t x = deviceX(m_cursor->X);
        const int64_t y = deviceY(m_cursor->Y);
        outline(x, y, x + k, y + k);
    }
    painter.setClipping(false);
}

void MagnifierCanvas::mouseMoveEvent(QMouseEvent* event)
{
    // Sent at each move, also within the same pixel, and with no value over the margin.
    emit Hovered(PixelAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void MagnifierCanvas::leaveEvent(QEvent* event)
{
    // No move event comes from outside the widget, so without this the last pixel would stay in
    // the readout.
    emit Hovered(std::nullopt);
    QWidget::leaveEvent(event);
}

void MagnifierCanvas::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore(); // the scroll area scrolls
        return;
    }
    // Fine wheels and touchpads send parts of a step, so the rest is carried over. Three turns of
    // 50 add up to 150, which gives one step of 120 and leaves 30; the division rounds towards
    // zero, so turning back works alike.
    m_wheelAngle += event->angleDelta().y();
    const int steps = m_wheelAngle / QWheelEvent::DefaultDeltasPerStep;
    m_wheelAngle -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0)
        emit ZoomWheel(steps, event->position());
    // Accepted even when no full step is reached yet, or the scroll area would scroll during a
    // zoom.
    event->accept();
}

void MagnifierCanvas::keyPressEvent(QKeyEvent* event)
{
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (event->key()) {
    case Qt::Key_Left:
        emit CursorKey(-step, 0);
        return;
    case Qt::Key_Right:
        emit CursorKey(step, 0);
        return;
    case Qt::Key_Up:
        emit CursorKey(0, -step);
        return;
    case Qt::Key_Down:
        emit CursorKey(0, step);
        return;
    default:
        // Other keys are left to the base class, which lets them go on to the parent. The arrow
        // keys return before this, so the scroll area does not scroll by them as well.
        QWidget::keyPressEvent(event);
    }
}

// ---------------------------------------------------------------------------------------
// TMagnifier

TMagnifier::TMagnifier(const TMainForm& form, QWidget* owner)
    : QWidget(owner, Qt::Tool)
    , m_form(form)
    , m_owner(owner)
{
    // The controls must exist before anything can refresh, since a refresh writes to them without
    // checking.
    CreateControls();
    m_refreshTimer.setSingleShot(true);
    // A coarse timer may be off by several percent, and waits here are as short as one frame.
    m_refreshTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_refreshTimer, &QTimer::timeout, this, &TMagnifier::Refresh);
    // Started here so that the first ScheduleRefresh has a valid elapsed time to read.
    m_sinceRefresh.start();
}

void TMagnifier::CreateControls()
{
    setObjectName(QStringLiteral("Magnifier"));
    setWindowTitle(QStringLiteral("Magnifier"));
    setAccessibleName(QStringLiteral("Magnifier"));
    setFont(FormFont());
    resize(kDefaultWidth, kDefaultHeight);

    auto* zoomLabel = new QLabel(QStringLiteral("&Zoom"), this);
    zoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
    zoomLabel->setAccessibleName(QStringLiteral("Zoom"));
    ZoomBox = new QComboBox(this);
    ZoomBox->setObjectName(QStringLiteral("ZoomBox"));
    // One item per factor from kMinZoom up, so an item's index is its factor minus kMinZoom; the
    // code that selects items relies on this.
    for (int f = kMinZoom; f <= kMaxZoom; ++f)
        ZoomBox->addItem(QStringLiteral("%1\u00D7").arg(f), f);
    ZoomBox->setAccessibleName(QStringLiteral("Zoom"));
    ZoomBox->setToolTip(QStringLiteral("Zoom factor (+, -, Ctrl + wheel)"));
    zoomLabel->setBuddy(ZoomBox);

    auto button = [this](QToolButton*& b, const char* name, const QString& text,
                      const QString& accessible, const QString& tip) {
        b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setAccessibleName(accessible);
        b->setToolTip(tip);
        b->setAutoRaise(false);
    };
    button(ZoomOutButton, "ZoomOutButton", QStringLiteral("-"), QStringLiteral("Zoom out"),
        QStringLiteral("Zoom out (-)"));
    button(ZoomInButton, "ZoomInButton", QStringLiteral("+"), QStringLiteral("Zoom in"),
        QStringLiteral("Zoom in (+)"));
    button(FitButton, "FitButton", QStringLiteral("&Fit"), QStringLiteral("Fit"),
        QStringLiteral("The largest factor at which the image fits (F)"));

    auto check = [this](QCheckBox*& c, const char* name, const QString& text,
                     const QString& accessible, const QString& tip) {
        c = new QCheckBox(text, this);
        c->setObjectName(QString::fromLatin1(name));
        // Checked before the signal is connected: OverlaysToggled reads all three boxes, and the
        // later ones are not built yet when the first is set.
        c->setChecked(true);
        c->setAccessibleName(accessible);
        c->setToolTip(tip);
        connect(c, &QCheckBox::toggled, this, &TMagnifier::OverlaysToggled);
    };
    check(HotSpotCheck, "HotSpotCheck", QStringLiteral("Hot s&pot"), QStringLiteral("Hot spot"),
        QStringLiteral("The hot spot as a crosshair"));
    check(BoxCheck, "BoxCheck", QStringLiteral("&Box"), QStringLiteral("Box"),
        QStringLiteral("The image's box: Width x Height at Xoff, Yoff"));
    check(GridCheck, "GridCheck", QStringLiteral("&Grid"), QStringLiteral("Grid"),
        QStringLiteral("A pixel grid, from %1\u00D7 up").arg(MagnifierCanvas::kGridFactor));

    ScrollArea = new QScrollArea(this);
    ScrollArea->setObjectName(QStringLiteral("ScrollArea"));
    ScrollArea->setAccessibleName(QStringLiteral("Magnified image"));
    ScrollArea->setAlignment(Qt::AlignCenter);
    // The canvas keeps the size SizeFor gives it; a resizable one would be stretched to the
    // viewport and the scrolling by factor would be lost.
    ScrollArea->setWidgetResizable(false);
    // Lets the viewport fill itself, so the colour UpdateColours gives it shows around a canvas
    // smaller than the window.
    ScrollArea->viewport()->setAutoFillBackground(true);
    // Created without a parent, as setWidget below hands it to the scroll area, which then owns
    // it.
    Canvas = new MagnifierCanvas;
    Canvas->setObjectName(QStringLiteral("Canvas"));
    Canvas->setAccessibleName(QStringLiteral("Magnified image"));
    ScrollArea->setWidget(Canvas);
    // Focus given to the scroll area goes to the canvas, which handles the arrow keys.
    ScrollArea->setFocusProxy(Canvas);

    MessageLabel = new QLabel(this);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setAlignment(Qt::AlignCenter);
    MessageLabel->setWordWrap(true);
    MessageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    MessageLabel->hide();

    NoteLabel = new QLabel(this);
    NoteLabel->setObjectName(QStringLiteral("NoteLabel"));
    NoteLabel->setWordWrap(true);
    // Its text is its accessible name, announced when it changes, as for the readout.
    NoteLabel->hide();

    // The readout's accessible name is its text, so a screen reader reads the line itself
    // and hears of every change (a label with no name of its own announces its new text).
    ReadoutLabel = new QLabel(this);
    ReadoutLabel->setObjectName(QStringLiteral("ReadoutLabel"));
    // Plain text, not selectable: a selectable label lays its text out as a document at
    // every change, several times the cost of the rest of a mouse move.
    ReadoutLabel->setTextFormat(Qt::PlainText);
    ReadoutLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // With the ignored width policy, this keeps a long line from setting the window's width, so
    // the window does not jump while the mouse moves.
    ReadoutLabel->setMinimumWidth(1);
    ReadoutLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto* tools = new QHBoxLayout;
    tools->setSpacing(4);
    tools->addWidget(zoomLabel);
    tools->addWidget(ZoomBox);
    tools->addWidget(ZoomOutButton);
    tools->addWidget(ZoomInButton);
    tools->addWidget(FitButton);
    tools->addSpacing(8);
    tools->addWidget(HotSpotCheck);
    tools->addWidget(BoxCheck);
    tools->addWidget(GridCheck);
    tools->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(tools);
    // The scroll area and the message share the same stretch and UpdateLayout shows one of them at
    // a time, so either fills the middle of the window.
    layout->addWidget(ScrollArea, 1);
    layout->addWidget(MessageLabel, 1);
    layout->addWidget(NoteLabel);
    layout->addWidget(ReadoutLabel);

    // `activated` comes from the user's choice and not from setCurrentIndex, so ApplyZoom can
    // update the box without being called again.
    connect(ZoomBox, &QComboBox::activated, this,
        [this](int index) { SetZoom(ZoomBox->itemData(index).toInt()); });
    connect(ZoomInButton, &QToolButton::clicked, this, &TMagnifier::ZoomIn);
    connect(ZoomOutButton, &QToolButton::clicked, this, &TMagnifier::ZoomOut);
    connect(FitButton, &QToolButton::clicked, this, &TMagnifier::Fit);
    // Over a pixel the readout follows the mouse. In the margin or outside the canvas it goes back
    // to the pixel cursor, if one is set.
    connect(Canvas, &MagnifierCanvas::Hovered, this, [this](std::optional<ImagePixel> pixel) {
        m_hovered = pixel;
        m_readoutFromCursor = !pixel.has_value();
        UpdateReadout();
    });
    // The wheel position arrives in canvas coordinates, which shift with scrolling, while
    // ApplyZoom wants its anchor in the viewport's.
    connect(Canvas, &MagnifierCanvas::ZoomWheel, this, [this](int steps, QPointF at) {
        ApplyZoom(std::clamp(m_zoom + steps, kMinZoom, kMaxZoom),
            Canvas->mapTo(ScrollArea->viewport(), at));
    });
    connect(Canvas, &MagnifierCanvas::CursorKey, this, &TMagnifier::MoveCursor);

    // Keys of the window. The main window's step keys (Page Up, Page Down, Ctrl+Left,
    // Ctrl+Right) need nothing here: Qt keeps a window's shortcuts working while a tool
    // window of it is active, so they press the main window's step buttons, as there.
    const struct {
        QKeySequence keys;
        std::function<void()> action;
    } keys[] = {
        { QKeySequence(Qt::Key_Plus), [this] { ZoomIn(); } },
        { QKeySequence(Qt::Key_Equal), [this] { ZoomIn(); } },
        { QKeySequence(QKeySequence::ZoomIn), [this] { ZoomIn(); } },
        { QKeySequence(Qt::Key_Minus), [this] { ZoomOut(); } },
        { QKeySequence(QKeySequence::ZoomOut), [this] { ZoomOut(); } },
        { QKeySequence(Qt::Key_F), [this] { Fit(); } },
        { QKeySequence(Qt::Key_Escape), [this] { close(); } },
    };
    // Each shortcut is a child of the window and works wherever the focus is inside it. The equals
    // key is bound like plus, so keyboards with both on one key need no Shift.
    for (const auto& k : keys) {
        auto* shortcut = new QShortcut(k.keys, this);
        connect(shortcut, &QShortcut::activated, this, k.action);
    }
    // Shows the starting factor, which no call to ApplyZoom has put into the box yet.
    ZoomBox->setCurrentIndex(m_zoom - kMinZoom);
}

// A screen may report a rate of 0 or something odd, so values outside 24 to 500 are replaced by
// 60, which gives 16,666,666 ns.
qint64 TMagnifier::FrameNanoseconds() const
{
    double rate = 60;
    if (const QScreen* s = screen();
        s != nullptr && s->refreshRate() >= 24 && s->refreshRate() <= 500)
        rate = s->refreshRate();
    return static_cast<qint64>(1e9 / rate);
}

// The flag is set even while the window is hidden and no refresh is scheduled. Several entries
// shown before the next refresh cost one decode, of the last one.
void TMagnifier::EntryShown()
{
    m_entryDirty = true;
    ScheduleRefresh();
}

// Options affect the colour table and the readout but not the decoded codes, so the image is left
// as it is.
void TMagnifier::ViewOptionsChanged()
{
    m_coloursDirty = true;
    ScheduleRefresh();
}

// A refresh is due: at the next pass of the event loop, or, when the last refresh came less
// than a frame ago, a frame after it. Changes that come faster (a scan) are taken together.
void TMagnifier::ScheduleRefresh()
{
    // A timer already running will pick up the new flag too. Starting it again would push the
    // refresh back at each change, and a fast scan might show nothing until it ended.
    if (!isVisible() || m_refreshTimer.isActive())
        return;
    const qint64 wait = FrameNanoseconds() - m_sinceRefresh.nsecsElapsed();
    // Rounded up to whole milliseconds, so the refresh does not come early: 16.2 ms becomes 17. A
    // wait of 0 fires once the event loop is free.
    m_refreshTimer.start(wait > 0 ? static_cast<int>((wait + 999'999) / 1'000'000) : 0);
}

void TMagnifier::RefreshNow()
{
    // A pending timer would repeat the work done here.
    m_refreshTimer.stop();
    Refresh();
}

void TMagnifier::Refresh()
{
    // Counted from the start of the work, so the time a refresh takes is part of its frame.
    m_sinceRefresh.restart();
    ++m_refreshes;
    if (m_coloursDirty)
        UpdateColours();
    if (m_entryDirty)
        DecodeIfNeeded();
    // Run at each refresh, because the text depends on the entry as well as on the remap and
    // palette.
    UpdateReadout();
}

void TMagnifier::DecodeIfNeeded()
{
    m_entryDirty = false;
    const gamedata::GraphicsSource* graphics = m_form.ViewGraphics();
    const gamedata::TIndexEntry& entry = m_form.CurrentEntry();
    // When the index offset, the record and the graphics source all match the last decode, the
    // image, layout and scroll position are left alone.
    if (m_imageValid && m_imageOffset == m_form.IndexOffset() && m_image.Entry() == entry
        && m_imageGraphics == graphics)
        return;

    // Where the old hot spot was in the viewport: the new one is put there too, so frames of
    // one animation stay in place.
    std::optional<QPointF> hotSpotAt;
    // Measured before the decode below: the canvas reads the same m_image through its pointer, and
    // its old layout is lost once that changes.
    if (m_imageValid && m_image.Draws() && m_image.HotSpotShown())
        hotSpotAt = Canvas->mapTo(
            ScrollArea->viewport(), Canvas->CentreOf({ m_image.HotSpotX(), m_image.HotSpotY() }));

    // Replaced in place, so the canvas's pointer stays valid, but its size fits the new image only
    // after UpdateLayout.
    m_image = render::DecodeWholeImage(entry, graphics);
    m_imageValid = true;
    m_imageOffset = m_form.IndexOffset();
    m_imageGraphics = graphics;
    ++m_decodes;
    // The cursor keeps its image coordinates from entry to entry, so one spot can be followed
    // through an animation until an image does not reach it.
    if (m_cursor && !m_image.Shown().Contains(m_cursor->X, m_cursor->Y))
        m_cursor.reset();
    Canvas->SetCursorPixel(m_cursor);
    m_hovered.reset(); // read again below from where the mouse is
    // Has to come before the hover is read again, since it resizes and scrolls the canvas under
    // the mouse.
    UpdateLayout(hotSpotAt);
    // A mouse at rest sends no move event, though a different pixel may now lie under it.
    if (Canvas->underMouse())
        m_hovered = Canvas->PixelAt(Canvas->mapFromGlobal(QCursor::pos()));
}

void TMagnifier::UpdateColours()
{
    m_coloursDirty = false;
    const render::RemapSelection remap = m_form.ViewRemap();
    const render::TGamePalette& palette = m_form.GamePalette();
    std::array<uint32_t, render::WholeImage::kCodeCount> colours {};
    // Each byte goes through the remap first and the result through the palette, so the remap is
    // settled here and painting is a single table lookup.
    for (int i = 0; i < 256; ++i) {
        const auto index = static_cast<uint8_t>(i);
        colours[index] = render::ViewSurface::ToPixel(
            render::PaletteColor(palette, render::RemapColor(index, remap)));
    }
    const QColor background = m_form.ViewBackground();
    // Transparent pixels look the same as the background, but keep a code of their own because the
    // readout words the two differently.
    colours[render::WholeImage::kTransparentCode] = background.rgb() | 0xFF000000u;
    colours[render::WholeImage::kBackgroundCode] = background.rgb() | 0xFF000000u;
    m_overlayColour = OverlayColourOn(background);
    Canvas->SetColours(colours, m_overlayColour);
    // Both roles are set, so the area around the canvas matches the image's background whichever
    // of them is used to fill it.
    QPalette viewport = ScrollArea->viewport()->palette();
    viewport.setColor(QPalette::Window, background);
    viewport.setColor(QPalette::Base, background);
    ScrollArea->viewport()->setPalette(viewport);
}

// Chooses between image and message, collects the notes, then gives the canvas its image, factor,
// size and scroll position. The notes come before the fit, since a visible note takes height from
// the scroll area.
void TMagnifier::UpdateLayout(std::optional<QPointF> keepHotSpotAt)
{
    const bool draws = m_image.Draws();
    if (!draws) {
        if (m_image.Kind() == render::EntryKind::Palette) {
            MessageLabel->setText(QStringLiteral("Palette entry, not drawn:\n%1")
                                      .arg(QString::fromStdString(*m_image.PaletteLine())));
        } else {
            MessageLabel->setText(QStringLiteral("Flags %1: this entry draws nothing.")
                                      .arg(QString::fromStdString(
                                          gamedata::FormatIndexEntry(m_image.Entry()).Flags)));
        }
    }
    MessageLabel->setAccessibleName(MessageLabel->text());
    ScrollArea->setVisible(draws);
    MessageLabel->setVisible(!draws);

    QStringList notes;
    if (draws) {
        const render::ImageRect canvas = m_image.Canvas();
        // A cut in decoding is reported in place of a cut in what is shown. The latter is reported
        // only while the hot spot is shown, as otherwise the note on the hot spot already says
        // that something lies outside.
        if (m_image.DecodeCut()) {
            if (m_image.Kind() == render::EntryKind::RunLength)
                notes << QStringLiteral("The image is cut: only the first %1 of its %2 rows are "
                                        "decoded.")
                             .arg(canvas.Height)
                             .arg(m_image.RowCount());
            else
                notes << QStringLiteral("The image is cut: only %1 \u00D7 %2 of its %3 \u00D7 %4 "
                                        "pixels are decoded.")
                             .arg(canvas.Width)
                             .arg(canvas.Height)
                             .arg(m_image.Entry().Width)
                             .arg(m_image.Entry().Height);
        } else if (m_image.ShownCut() && m_image.HotSpotShown()) {
            notes << QStringLiteral("The image is cut: its box reaches beyond what is shown.");
        }
        if (!m_image.HotSpotShown())
            notes << QStringLiteral("The hot spot (%1, %2) lies outside what is shown.")
                         .arg(m_image.HotSpotX())
                         .arg(m_image.HotSpotY());
        if (m_image.Painted().IsEmpty())
            notes << QStringLiteral("This image paints no pixels.");
    }
    // The notes share one label, which is hidden when there are none and then takes no room.
    NoteLabel->setText(notes.join(u' '));
    NoteLabel->setVisible(!notes.isEmpty());

    Canvas->SetImage(&m_image);
    // The first image shown picks its own factor. A hidden window has no final size to measure, so
    // the fit waits until it is visible.
    if (m_fitOnShow && isVisible()) {
        m_fitOnShow = false;
        // Applies the visibility changes made above at once; FitZoom would otherwise measure the
        // scroll area's old size.
        layout()->activate();
        m_zoom = FitZoom();
        ZoomBox->setCurrentIndex(m_zoom - kMinZoom);
    }
    // The factor and size come before the scroll, because the scroll bars' ranges follow from the
    // canvas's size and would cut the new position.
    Canvas->SetZoom(m_zoom);
    Canvas->resize(Canvas->SizeFor(m_zoom));
    if (keepHotSpotAt && m_image.HotSpotShown())
        ScrollToKeep(QPointF(static_cast<double>(m_image.HotSpotX()) + 0.5,
                         static_cast<double>(m_image.HotSpotY()) + 0.5),
            *keepHotSpotAt);
}

void TMagnifier::UpdateReadout()
{
    // Either source may be empty, which leads to the hint text below.
    std::optional<ImagePixel> pixel = m_readoutFromCursor ? m_cursor : m_hovered;
    QString text;
    if (!m_image.Draws()) {
        text = QStringLiteral(" ");
    } else if (pixel) {
        text = PixelReadoutText(render::DescribePixel(
            m_image, pixel->X, pixel->Y, m_form.ViewRemap(), m_form.GamePalette()));
    } else {
        text = QStringLiteral("Point at a pixel, or move the pixel cursor with the arrow keys.");
    }
    // Setting the same text again would cost a repaint and could make a screen reader repeat it.
    if (ReadoutLabel->text() != text)
        ReadoutLabel->setText(text);
    // The canvas holds the focus while the arrow keys are used, so the line is given as its
    // description too.
    if (Canvas->accessibleDescription() != text) {
        Canvas->setAccessibleDescription(text);
        QAccessibleEvent event(Canvas, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// Sizes grow with the factor, so the last one that fits is the largest. When none fits, the result
// is kMinZoom and the image scrolls.
int TMagnifier::FitZoom() const
{
    // The scroll area's own inside is measured and not the viewport, which is smaller while scroll
    // bars are showing and would make the fit depend on the current zoom.
    const QSize room = ScrollArea->contentsRect().size();
    int best = kMinZoom;
    for (int f = kMinZoom; f <= kMaxZoom; ++f) {
        const QSize need = Canvas->SizeFor(f);
        if (need.width() <= room.width() && need.height() <= room.height())
            best = f;
    }
    return best;
}

// Buttons, keys and the list give no position, so the middle of the viewport is the spot that
// stays put.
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
}

// A new factor, with the image spot under `anchor` (viewport coordinates) kept there.
void TMagnifier::ApplyZoom(int factor, QPointF anchor)
{
    factor = std::clamp(factor, kMinZoom, kMaxZoom);
    // A factor chosen before the first fit has happened is kept, even when it equals the current
    // one.
    m_fitOnShow = false;
    if (ZoomBox->currentIndex() != factor - kMinZoom)
        ZoomBox->setCurrentIndex(factor - kMinZoom);
    if (factor == m_zoom)
        return;
    // Must run before m_zoom changes, as it reads the spot at the old factor. The mapping takes
    // whole points, so the anchor is rounded and the difference added back: 100.5 is mapped as 101
    // and then moved by -0.5.
    const QPointF imagePoint = Canvas->ImagePointAt(
        Canvas->mapFrom(ScrollArea->viewport(), anchor.toPoint()) + (anchor - anchor.toPoint()));
    m_zoom = factor;
    Canvas->SetZoom(m_zoom);
    Canvas->resize(Canvas->SizeFor(m_zoom));
    ScrollToKeep(imagePoint, anchor);
    // The image has moved under a mouse that may be at rest, so the hovered pixel is looked up
    // again.
    if (m_hovered && Canvas->underMouse())
        m_hovered = Canvas->PixelAt(Canvas->mapFromGlobal(QCursor::pos()));
    UpdateReadout();
}

// Scrolls so that `imagePoint` (image pixels) lands at `viewportPoint`, as far as it can.
void TMagnifier::ScrollToKeep(QPointF imagePoint, QPointF viewportPoint)
{
    // The scroll value is the canvas position minus the wanted viewport position: to put canvas x
    // 500 at viewport x 120, the bar goes to 380.
    const QPointF at = Canvas->PointOfImage(imagePoint, m_zoom);
    QScrollBar* h = ScrollArea->horizontalScrollBar();
    QScrollBar* v = ScrollArea->verticalScrollBar();
    // setValue limits the value to the bar's range, so near the image's edge, or when the image is
    // smaller than the viewport, the spot moves after all.
    h->setValue(static_cast<int>(std::lround(at.x() - viewportPoint.x())));
    v->setValue(static_cast<int>(std::lround(at.y() - viewportPoint.y())));
}

void TMagnifier::OverlaysToggled()
{
    // The values go in by position, so their order must match the members of Overlays.
    Canvas->SetOverlays(
        { HotSpotCheck->isChecked(), BoxCheck->isChecked(), GridCheck->isChecked() });
}

void TMagnifier::MoveCursor(int dx, int dy)
{
    if (!m_image.Draws())
        return;
    const render::ImageRect shown = m_image.Shown();
    // An existing cursor moves by the step, and so does the hovered pixel when there is no cursor.
    // With neither, the first key press places the cursor and ignores the step.
    ImagePixel p;
    if (m_cursor)
        p = { m_cursor->X + dx, m_cursor->Y + dy };
    else if (m_hovered)
        p = { m_hovered->X + dx, m_hovered->Y + dy };
    else if (shown.Contains(m_image.HotSpotX(), m_image.HotSpotY()))
        p = { m_image.HotSpotX(), m_image.HotSpotY() }; // the first press starts at the hot spot
    else
        p = { std::max<int64_t>(0, shown.Left), std::max<int64_t>(0, shown.Top) };
    // Right() lies one past the last column. With columns 0 to 31, a step of 10 from 28 stops at
    // 31.
    p.X = std::clamp(p.X, shown.Left, shown.Right() - 1);
    p.Y = std::clamp(p.Y, shown.Top, shown.Bottom() - 1);
    m_cursor = p;
    // The readout stays with the cursor until the mouse moves over a pixel again.
    m_readoutFromCursor = true;
    Canvas->SetCursorPixel(m_cursor);
    const QRect r = Canvas->RectOf(p);
    // Takes a centre and the margins around it: half the pixel's size plus 8 brings the whole
    // pixel into view with some of its surroundings.
    ScrollArea->ensureVisible(
        r.center().x(), r.center().y(), r.width() / 2 + 8, r.height() / 2 + 8);
    UpdateReadout();
}

// Tries the right of the main window, then the left, and otherwise narrows this window to fit the
// wider side. The top edges are lined up before both positions are limited to the screen.
void TMagnifier::PlaceBesideOwner()
{
    if (m_owner == nullptr)
        return;
    const QWidget* owner = m_owner->window();
    QScreen* s = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (s == nullptr)
        return;
    const QRect available = s->availableGeometry();
    const QRect main = owner->frameGeometry();
    // The frame around the client area, as the main window's has it.
    const QMargins frame(owner->geometry().left() - main.left(),
        owner->geometry().top() - main.top(), main.right() - owner->geometry().right(),
        main.bottom() - owner->geometry().bottom());
    constexpr int kGap = 8;
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    int width = size().width();
    // Limits the height so that the frame fits on the screen too.
    int height = std::min(size().height(), available.height() - frameHeight);
    // QRect's right edge is inclusive, so the difference counts the free columns. With a screen
    // edge of 1919 and a main window edge of 999, 912 are left after the gap, and the window
    // starts at 1008.
    const int roomRight = available.right() - main.right() - kGap;
    const int roomLeft = main.left() - available.left() - kGap;
    int x;
    if (roomRight >= width + frameWidth) {
        x = main.right() + 1 + kGap;
    } else if (roomLeft >= width + frameWidth) {
        x = main.left() - kGap - width - frameWidth;
    } else {
        // Narrowed to the wider side's room, down to its least width; then kept on the screen.
        const bool right = roomRight >= roomLeft;
        // With 400 free columns and 16 of frame, the width becomes 384. The least width wins over
        // the room, in which case the window may overlap the main one.
        width = std::max(minimumSizeHint().width(), std::max(roomRight, roomLeft) - frameWidth);
        x = right ? main.right() + 1 + kGap : main.left() - kGap - width - frameWidth;
    }
    int y = main.top();
    // The upper limit is raised to the lower one when the window is wider than the screen, as
    // std::clamp needs them in order; the left edge then stays visible.
    x = std::clamp(x, available.left(),
        std::max(available.left(), available.right() + 1 - width - frameWidth));
    y = std::clamp(y, available.top(),
        std::max(available.top(), available.bottom() + 1 - height - frameHeight));
    // resize takes the size without the frame and move the position of the frame, which is why the
    // frame's size was counted separately above.
    resize(width, height);
    move(x, y);
}

void TMagnifier::showEvent(QShowEvent* event)
{
    // Placed at the first show only, so a later one keeps the place the user chose. It comes
    // before the refresh because it can change the size that the fit measures.
    if (!m_placed) {
        m_placed = true;
        PlaceBesideOwner();
    }
    QWidget::showEvent(event);
    // Brought up to date at once, so its first paint shows the current entry.
    m_entryDirty = true;
    m_coloursDirty = true;
    // Runs even if nothing changed while hidden; an unchanged entry is recognised by
    // DecodeIfNeeded and not decoded again.
    RefreshNow();
    // The arrow keys work at once, without a click on the image.
    Canvas->setFocus();
}

void TMagnifier::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Flags that are still set are kept, and the next show refreshes anyway.
    m_refreshTimer.stop();
    // A spontaneous hide comes from the window system, as when the window is minimised, and is not
    // reported as the window being put away.
    if (!event->spontaneous())
        emit Hidden();
}
