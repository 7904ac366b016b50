#pragma once

#include <EntryComparison.h>
#include <FrameScene.h>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <WholeImage.h>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// An image pixel, in image coordinates (see render::ImageRect).
struct ImagePixel {
    int64_t X = 0;
    int64_t Y = 0;
    friend bool operator==(const ImagePixel&, const ImagePixel&) = default;
};

// The magnified image inside the magnifier's scroll area: the area of a scene (one whole
// image, or a frame of a run with the previous frame as its ghost), every image pixel a square
// of the same whole number of device pixels, with a margin of background around it, and the
// overlays on top; a hot spot out of view is pointed at by an arrow at the edge of the view.
// It draws what its window gives it and reports the mouse; it holds no state of its own
// beyond that. Its pixel positions are those of the image on top (image coordinates of the
// entry or the frame shown), whatever the scene's own coordinates.
class MagnifierCanvas : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMargin = 8; // logical pixels of background around the image

    explicit MagnifierCanvas(QWidget* parent = nullptr);

    struct Overlays {
        bool HotSpot = true;
        bool Box = true;
        bool Grid = true; // drawn from kGridFactor up
        bool Differences = true; // the outline of the pixels set with SetDifference
    };
    static constexpr int kGridFactor = 6;

    // The image (owned by the window, kept alive while shown; null shows the background).
    void SetImage(const render::WholeImage* image);
    // A scene (its images owned by the window, kept alive while shown).
    void SetScene(const render::FrameScene& scene);
    const render::FrameScene& Scene() const { return m_scene; }
    // The colour of each scene code (0xFFRRGGBB), and of the overlays.
    using Colours = std::array<uint32_t, render::kSceneCodeCount>;
    void SetColours(const Colours& colours, QColor overlay);
    void SetZoom(int factor);
    void SetOverlays(const Overlays& overlays);
    void SetCursorPixel(std::optional<ImagePixel> pixel);
    // The pixels where the picture differs from another installation's (owned by the
    // window, kept alive while set; null for none), outlined just outside their edges.
    void SetDifference(const render::PixelDifference* difference);
    static QColor DifferenceColour() { return { 0xFF, 0x20, 0xA0 }; }
    // The part of the canvas its window shows (canvas coordinates), for the arrow to a hot
    // spot out of view.
    void SetViewRect(const QRect& view);

    int Zoom() const { return m_zoom; }
    // The scene's area in the coordinates of the image on top.
    render::ImageRect ShownArea() const;
    bool HotSpotShown() const { return m_scene.HotSpotShown(); }
    // Paints so far, for counting the frames a run shows; and the paints that could not get
    // the memory for their pixels (see PaintFailed).
    int PaintCount() const { return m_paints; }
    int FailedPaintCount() const { return m_failedPaints; }
    // Device pixels per image pixel at the widget's screen scale: round(zoom x scale).
    int DevicePixelsPerPixel() const;
    static int DevicePixelsPerPixel(int zoom, double devicePixelRatio);
    // The size (logical) the canvas needs for the shown area at `zoom`, and the size an area of
    // the image needs (with the margin around it).
    QSize SizeFor(int zoom) const;
    QSize SizeOf(const render::ImageRect& area, int zoom) const;
    // The image pixel under a point of the widget (logical), if it lies in the shown area.
    std::optional<ImagePixel> PixelAt(QPointF point) const;
    // The widget point (logical) at the centre of an image pixel, and its rectangle.
    QPointF CentreOf(ImagePixel pixel) const;
    QRect RectOf(ImagePixel pixel) const;
    // The widget rectangle (logical) of an area of image pixels: its corner pixels' rectangles
    // and what lies between.
    QRect RectOfArea(const render::ImageRect& area) const;
    // Image position (in pixels, fractional) of a widget point, and back, for keeping a spot
    // in place when the zoom changes.
    QPointF ImagePointAt(QPointF point) const;
    QPointF PointOfImage(QPointF imagePoint, int zoom) const;

signals:
    void Hovered(std::optional<ImagePixel> pixel);
    void ZoomWheel(int steps, QPointF at); // Ctrl + wheel, in whole notches
    void CursorKey(int dx, int dy);
    // A paint could not get the memory for the device pixels it covers: it painted the
    // background there instead (and the overlays), and tells its window once per paint.
    void PaintFailed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int MarginDevice() const;
    void PaintPixels(QPainter& painter, const QRect& device, const QPoint& origin);
    void PaintOverlays(QPainter& painter, const QRect& device, const QPoint& origin);
    void PaintHotSpotArrow(QPainter& painter, const QPoint& origin);

    render::FrameScene m_scene;
    Colours m_colours {};
    QColor m_overlay = Qt::white;
    int m_zoom = 1;
    Overlays m_overlays;
    std::optional<ImagePixel> m_cursor;
    const render::PixelDifference* m_difference = nullptr;
    QRect m_view;
    QImage m_buffer; // the device pixels of a paint, reused
    std::vector<uint16_t> m_codes; // the codes of one scene row of a paint, reused
    int m_paints = 0;
    int m_failedPaints = 0;
    int m_wheelAngle = 0; // Ctrl + wheel rotation not yet a whole notch
};
