#include "magnifier/MagnifierCanvas.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

int64_t FloorDiv(int64_t a, int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

MagnifierCanvas::MagnifierCanvas(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Not marked opaque: a scroll then repaints the canvas rather than shifting what the
    // backing store holds, which at a fractional screen scale could land half a device pixel
    // off and make columns uneven.
}

void MagnifierCanvas::SetImage(const render::WholeImage* image)
{
    SetScene(image != nullptr ? render::FrameScene::Single(*image) : render::FrameScene {});
}

void MagnifierCanvas::SetScene(const render::FrameScene& scene)
{
    m_scene = scene;
    update();
}

render::ImageRect MagnifierCanvas::ShownArea() const
{
    const render::ImageRect& area = m_scene.Area;
    return { area.Left - m_scene.X, area.Top - m_scene.Y, area.Width, area.Height };
}

void MagnifierCanvas::SetColours(const Colours& colours, QColor overlay)
{
    m_colours = colours;
    m_overlay = overlay;
    update();
}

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

void MagnifierCanvas::SetDifference(const render::PixelDifference* difference)
{
    m_difference = difference;
    update();
}

void MagnifierCanvas::SetCursorPixel(std::optional<ImagePixel> pixel)
{
    if (pixel == m_cursor)
        return;
    m_cursor = pixel;
    update();
}

void MagnifierCanvas::SetViewRect(const QRect& view)
{
    if (view == m_view)
        return;
    m_view = view;
    update();
}

int MagnifierCanvas::DevicePixelsPerPixel(int zoom, double devicePixelRatio)
{
    return std::max(1, static_cast<int>(std::lround(zoom * devicePixelRatio)));
}

int MagnifierCanvas::DevicePixelsPerPixel() const
{
    return DevicePixelsPerPixel(m_zoom, devicePixelRatioF());
}

int MagnifierCanvas::MarginDevice() const
{
    return static_cast<int>(std::lround(kMargin * devicePixelRatioF()));
}

QSize MagnifierCanvas::SizeFor(int zoom) const
{
    return SizeOf(ShownArea(), zoom);
}

QSize MagnifierCanvas::SizeOf(const render::ImageRect& shown, int zoom) const
{
    const double dpr = devicePixelRatioF();
    const int k = DevicePixelsPerPixel(zoom, dpr);
    const double margin = 2.0 * MarginDevice();
    const double w = (static_cast<double>(shown.Width) * k + margin) / dpr;
    const double h = (static_cast<double>(shown.Height) * k + margin) / dpr;
    constexpr double kMax = QWIDGETSIZE_MAX;
    return { static_cast<int>(std::min(kMax, std::ceil(w))),
        static_cast<int>(std::min(kMax, std::ceil(h))) };
}

std::optional<ImagePixel> MagnifierCanvas::PixelAt(QPointF point) const
{
    if (m_scene.Image == nullptr)
        return std::nullopt;
    const double dpr = devicePixelRatioF();
    const int k = DevicePixelsPerPixel();
    const int64_t dx = static_cast<int64_t>(std::floor(point.x() * dpr)) - MarginDevice();
    const int64_t dy = static_cast<int64_t>(std::floor(point.y() * dpr)) - MarginDevice();
    const render::ImageRect shown = ShownArea();
    const ImagePixel pixel { shown.Left + FloorDiv(dx, k), shown.Top + FloorDiv(dy, k) };
    if (!shown.Contains(pixel.X, pixel.Y))
        return std::nullopt;
    return pixel;
}

QRect MagnifierCanvas::RectOf(ImagePixel pixel) const
{
    const double dpr = devicePixelRatioF();
    const int k = DevicePixelsPerPixel();
    const render::ImageRect shown = ShownArea();
    const double x = (MarginDevice() + static_cast<double>(pixel.X - shown.Left) * k) / dpr;
    const double y = (MarginDevice() + static_cast<double>(pixel.Y - shown.Top) * k) / dpr;
    return QRectF(x, y, k / dpr, k / dpr).toAlignedRect();
}

QRect MagnifierCanvas::RectOfArea(const render::ImageRect& area) const
{
    return RectOf({ area.Left, area.Top }).united(RectOf({ area.Right() - 1, area.Bottom() - 1 }));
}

QPointF MagnifierCanvas::CentreOf(ImagePixel pixel) const
{
    const double dpr = devicePixelRatioF();
    const int k = DevicePixelsPerPixel();
    const render::ImageRect shown = ShownArea();
    return { (MarginDevice() + (static_cast<double>(pixel.X - shown.Left) + 0.5) * k) / dpr,
        (MarginDevice() + (static_cast<double>(pixel.Y - shown.Top) + 0.5) * k) / dpr };
}

QPointF MagnifierCanvas::ImagePointAt(QPointF point) const
{
    const double dpr = devicePixelRatioF();
    const int k = DevicePixelsPerPixel();
    const render::ImageRect shown = ShownArea();
    return { static_cast<double>(shown.Left) + (point.x() * dpr - MarginDevice()) / k,
        static_cast<double>(shown.Top) + (point.y() * dpr - MarginDevice()) / k };
}

QPointF MagnifierCanvas::PointOfImage(QPointF imagePoint, int zoom) const
{
    const double dpr = devicePixelRatioF();
    const int k = DevicePixelsPerPixel(zoom, dpr);
    const render::ImageRect shown = ShownArea();
    return { (MarginDevice() + (imagePoint.x() - static_cast<double>(shown.Left)) * k) / dpr,
        (MarginDevice() + (imagePoint.y() - static_cast<double>(shown.Top)) * k) / dpr };
}

void MagnifierCanvas::paintEvent(QPaintEvent* event)
{
    ++m_paints;
    QPainter painter(this);
    // Everything below is drawn in the paint device's own pixels: the transform from the
    // widget's logical pixels is undone, and the widget's origin is taken to the nearest
    // device pixel, so every image pixel covers exactly k x k device pixels at any scale.
    const QTransform toDevice = painter.deviceTransform();
    const QPointF origin = toDevice.map(QPointF(0, 0));
    const QPoint deviceOrigin(
        static_cast<int>(std::lround(origin.x())), static_cast<int>(std::lround(origin.y())));
    const QRect device
        = toDevice.mapRect(QRectF(event->rect()))
              .toAlignedRect()
              .intersected(QRect(deviceOrigin,
                  QSizeF(QSizeF(size()) * devicePixelRatioF()).toSize() + QSize(1, 1)));
    if (device.isEmpty())
        return;
    painter.setWorldTransform(toDevice.inverted());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    PaintPixels(painter, device, deviceOrigin);
    PaintOverlays(painter, device, deviceOrigin);
    PaintHotSpotArrow(painter, deviceOrigin);
}

// A hot spot outside the part of the canvas the window shows (scrolled away, or beyond the
// shown area) is pointed at by an arrow just inside the edge of the view, on the line from
// the view's centre to it.
void MagnifierCanvas::PaintHotSpotArrow(QPainter& painter, const QPoint& origin)
{
    if (m_scene.Image == nullptr || !m_overlays.HotSpot)
        return;
    const QRect visible = m_view.intersected(rect());
    if (visible.isEmpty())
        return;
    const ImagePixel hotSpot { m_scene.Image->HotSpotX(), m_scene.Image->HotSpotY() };
    const QPointF target = CentreOf(hotSpot);
    if (m_scene.HotSpotShown() && visible.intersects(RectOf(hotSpot)))
        return;
    const double dpr = devicePixelRatioF();
    constexpr double kInset = 14; // logical pixels from the view's edge to the arrow's tip
    constexpr double kLength = 12;
    constexpr double kHalfWidth = 6;
    const QRectF inner = QRectF(visible).adjusted(kInset, kInset, -kInset, -kInset);
    if (inner.width() <= 0 || inner.height() <= 0)
        return;
    const QPointF centre = inner.center();
    const QPointF to = target - centre;
    const double length = std::hypot(to.x(), to.y());
    if (length < 1)
        return;
    // Where the line from the centre leaves the inner rectangle.
    const double sx = to.x() != 0 ? (inner.width() / 2) / std::abs(to.x()) : 1e300;
    const double sy = to.y() != 0 ? (inner.height() / 2) / std::abs(to.y()) : 1e300;
    const QPointF tip = centre + to * std::min({ sx, sy, 1.0 });
    const QPointF along = to / length;
    const QPointF across(-along.y(), along.x());
    const QPointF base = tip - along * kLength;
    QPainterPath arrow;
    auto device = [&](QPointF p) { return QPointF(origin) + p * dpr; };
    arrow.moveTo(device(tip));
    arrow.lineTo(device(base + across * kHalfWidth));
    arrow.lineTo(device(base - across * kHalfWidth));
    arrow.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor background = QColor::fromRgb(m_colours[render::WholeImage::kBackgroundCode]);
    painter.setPen(QPen(background, dpr));
    painter.setBrush(m_overlay);
    painter.drawPath(arrow);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

// The device pixels of `device` (paint-device coordinates; the widget's origin is at
// `origin`): each row built once per scene row, from the codes of the scene pixels the paint
// covers, then copied for the scene row's other device rows.
void MagnifierCanvas::PaintPixels(QPainter& painter, const QRect& device, const QPoint& origin)
{
    const uint32_t background = m_colours[render::WholeImage::kBackgroundCode];
    if (m_buffer.width() < device.width() || m_buffer.height() < device.height()) {
        // A paint as large as the whole canvas (QWidget::render) at a high factor can ask
        // for more than there is: no row is written then, and the window is told.
        m_buffer = QImage(std::max(m_buffer.width(), device.width()),
            std::max(m_buffer.height(), device.height()), QImage::Format_RGB32);
        if (m_buffer.isNull()) {
            ++m_failedPaints;
            painter.fillRect(device, QColor::fromRgb(background));
            emit PaintFailed();
            return;
        }
    }
    const int k = DevicePixelsPerPixel();
    const int64_t margin = MarginDevice();
    const render::ImageRect area = m_scene.Image != nullptr ? m_scene.Area : render::ImageRect {};
    const int64_t areaWidth = area.Width * k; // device pixels
    const int64_t areaHeight = area.Height * k;
    // Device columns of the paint, relative to the area's left edge, and the scene columns
    // they cover.
    const int64_t firstColumn = device.left() - origin.x() - margin;
    const int width = device.width();
    const int64_t columnFrom = std::max<int64_t>(0, firstColumn);
    const int64_t columnEnd = std::min<int64_t>(areaWidth, firstColumn + width);
    const int64_t sceneFrom = columnFrom / k;
    const int64_t sceneCount = columnEnd > columnFrom ? (columnEnd - 1) / k - sceneFrom + 1 : 0;
    if (m_codes.size() < static_cast<size_t>(sceneCount))
        m_codes.resize(static_cast<size_t>(sceneCount));

    int64_t previousRow = INT64_MIN;
    uint32_t* previous = nullptr;
    for (int i = 0; i < device.height(); ++i) {
        auto* out = reinterpret_cast<uint32_t*>(m_buffer.scanLine(i));
        const int64_t r = device.top() + i - origin.y() - margin;
        const int64_t sceneRow = r >= 0 && r < areaHeight ? area.Top + r / k : INT64_MIN;
        if (previous != nullptr && sceneRow == previousRow) {
            std::memcpy(out, previous, static_cast<size_t>(width) * sizeof(uint32_t));
            continue;
        }
        previousRow = sceneRow;
        previous = out;
        if (sceneRow == INT64_MIN || sceneCount == 0) {
            std::fill(out, out + width, background);
            continue;
        }
        m_scene.CodeRow(area.Left + sceneFrom, sceneRow, sceneCount, m_codes.data());
        int x = static_cast<int>(columnFrom - firstColumn);
        std::fill(out, out + x, background);
        while (x < width && firstColumn + x < columnEnd) {
            const int64_t c = firstColumn + x;
            const uint32_t colour = m_colours[m_codes[static_cast<size_t>(c / k - sceneFrom)]];
            const int end = static_cast<int>(std::min<int64_t>(width, x + (k - c % k)));
            std::fill(out + x, out + end, colour);
            x = end;
        }
        std::fill(out + x, out + width, background);
    }
    painter.drawImage(device.topLeft(), m_buffer, QRect(0, 0, width, device.height()));
}

void MagnifierCanvas::PaintOverlays(QPainter& painter, const QRect& device, const QPoint& origin)
{
    const render::WholeImage* image = m_scene.Image;
    if (image == nullptr)
        return;
    const double dpr = devicePixelRatioF();
    const int k = DevicePixelsPerPixel();
    const int64_t margin = MarginDevice();
    const int t = std::max(1, static_cast<int>(std::lround(dpr))); // line width
    const render::ImageRect shown = ShownArea();
    painter.setClipRect(device);
    // The device rectangle of image pixels [x0, x1) x [y0, y1), in paint-device coordinates.
    auto deviceX = [&](int64_t x) { return origin.x() + margin + (x - shown.Left) * k; };
    auto deviceY = [&](int64_t y) { return origin.y() + margin + (y - shown.Top) * k; };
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
        fill(x0 - t, y0 - t, x1 - x0 + 2 * t, t);
        fill(x0 - t, y1, x1 - x0 + 2 * t, t);
        fill(x0 - t, y0, t, y1 - y0);
        fill(x1, y0, t, y1 - y0);
    };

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
        const int64_t firstX = std::max<int64_t>(0, (device.left() - left) / k);
        const int64_t endX = std::min<int64_t>(shown.Width, (device.right() - left) / k + 1);
        for (int64_t i = firstX; i < endX; ++i)
            fillIn(left + i * k, top, 1, height, grid);
        const int64_t firstY = std::max<int64_t>(0, (device.top() - top) / k);
        const int64_t endY = std::min<int64_t>(shown.Height, (device.bottom() - top) / k + 1);
        for (int64_t j = firstY; j < endY; ++j)
            fillIn(left, top + j * k, width, 1, grid);
    }

    // A frame of a run that draws nothing has no box; its hot spot is the run's.
    const render::ImageRect box = image->Draws() ? image->Box() : render::ImageRect {};
    if (m_overlays.Box && !box.IsEmpty())
        outline(deviceX(box.Left), deviceY(box.Top), deviceX(box.Right()), deviceY(box.Bottom()));

    if (m_overlays.HotSpot && m_scene.HotSpotShown()) {
        // Four arms pointing at the hot spot's pixel, which itself stays uncovered.
        const int64_t x = deviceX(image->HotSpotX());
        const int64_t y = deviceY(image->HotSpotY());
        const int64_t arm = std::max<int64_t>(3 * k, std::lround(12 * dpr));
        const int64_t gap = t;
        const int64_t across = (k - t) / 2;
        fill(x - gap - arm, y + across, arm, t);
        fill(x + k + gap, y + across, arm, t);
        fill(x + across, y - gap - arm, t, arm);
        fill(x + across, y + k + gap, t, arm);
    }

    if (m_overlays.Differences && m_difference != nullptr && m_difference->Count > 0) {
        // Each differing pixel's edges that border a pixel that does not differ, drawn just
        // outside it, over the unchanged neighbour: the changed pixels themselves stay
        // uncovered. Only the pixels of the part painted are walked.
        const render::ImageRect& area = m_difference->Area;
        const int64_t firstX
            = std::max(area.Left, shown.Left + (device.left() - deviceX(shown.Left)) / k - 1);
        const int64_t endX
            = std::min(area.Right(), shown.Left + (device.right() - deviceX(shown.Left)) / k + 2);
        const int64_t firstY
            = std::max(area.Top, shown.Top + (device.top() - deviceY(shown.Top)) / k - 1);
        const int64_t endY
            = std::min(area.Bottom(), shown.Top + (device.bottom() - deviceY(shown.Top)) / k + 2);
        const QColor colour = DifferenceColour();
        for (int64_t y = firstY; y < endY; ++y) {
            for (int64_t x = firstX; x < endX; ++x) {
                if (!m_difference->At(x, y))
                    continue;
                const int64_t x0 = deviceX(x);
                const int64_t y0 = deviceY(y);
                if (!m_difference->At(x, y - 1))
                    fillIn(x0 - t, y0 - t, k + 2 * t, t, colour);
                if (!m_difference->At(x, y + 1))
                    fillIn(x0 - t, y0 + k, k + 2 * t, t, colour);
                if (!m_difference->At(x - 1, y))
                    fillIn(x0 - t, y0, t, k, colour);
                if (!m_difference->At(x + 1, y))
                    fillIn(x0 + k, y0, t, k, colour);
            }
        }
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
    emit Hovered(PixelAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void MagnifierCanvas::leaveEvent(QEvent* event)
{
    emit Hovered(std::nullopt);
    QWidget::leaveEvent(event);
}

void MagnifierCanvas::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore(); // the scroll area scrolls
        return;
    }
    m_wheelAngle += event->angleDelta().y();
    const int steps = m_wheelAngle / QWheelEvent::DefaultDeltasPerStep;
    m_wheelAngle -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0)
        emit ZoomWheel(steps, event->position());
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
        QWidget::keyPressEvent(event);
    }
}
