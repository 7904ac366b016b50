#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <WholeImage.h>
#include <array>
#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;
class TMainForm;

// An image pixel, in image coordinates (see render::ImageRect).
struct ImagePixel {
    int64_t X = 0;
    int64_t Y = 0;
    friend bool operator==(const ImagePixel&, const ImagePixel&) = default;
};

// The magnified image inside the magnifier's scroll area: the shown area of a whole image,
// every image pixel a square of the same whole number of device pixels, with a margin of
// background around it, and the overlays on top. It draws what its window gives it and
// reports the mouse; it holds no state of its own beyond that.
class MagnifierCanvas : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMargin = 8; // logical pixels of background around the image

    explicit MagnifierCanvas(QWidget* parent = nullptr);

    struct Overlays {
        bool HotSpot = true;
        bool Box = true;
        bool Grid = true; // drawn from kGridFactor up
    };
    static constexpr int kGridFactor = 6;

    // The image (owned by the window, kept alive while shown; null shows the background).
    void SetImage(const render::WholeImage* image);
    // The colour of each canvas code (0xFFRRGGBB), and of the overlays.
    void SetColours(
        const std::array<uint32_t, render::WholeImage::kCodeCount>& colours, QColor overlay);
    void SetZoom(int factor);
    void SetOverlays(const Overlays& overlays);
    void SetCursorPixel(std::optional<ImagePixel> pixel);

    int Zoom() const { return m_zoom; }
    // Device pixels per image pixel at the widget's screen scale: round(zoom x scale).
    int DevicePixelsPerPixel() const;
    static int DevicePixelsPerPixel(int zoom, double devicePixelRatio);
    // The size (logical) the canvas needs for the shown area at `zoom`.
    QSize SizeFor(int zoom) const;
    // The image pixel under a point of the widget (logical), if it lies in the shown area.
    std::optional<ImagePixel> PixelAt(QPointF point) const;
    // The widget point (logical) at the centre of an image pixel, and its rectangle.
    QPointF CentreOf(ImagePixel pixel) const;
    QRect RectOf(ImagePixel pixel) const;
    // Image position (in pixels, fractional) of a widget point, and back, for keeping a spot
    // in place when the zoom changes.
    QPointF ImagePointAt(QPointF point) const;
    QPointF PointOfImage(QPointF imagePoint, int zoom) const;

signals:
    void Hovered(std::optional<ImagePixel> pixel);
    void ZoomWheel(int steps, QPointF at); // Ctrl + wheel, in whole notches
    void CursorKey(int dx, int dy);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int MarginDevice() const;
    void PaintPixels(QPainter& painter, const QRect& device, const QPoint& origin);
    void PaintOverlays(QPainter& painter, const QRect& device, const QPoint& origin);

    const render::WholeImage* m_image = nullptr;
    std::array<uint32_t, render::WholeImage::kCodeCount> m_colours {};
    QColor m_overlay = Qt::white;
    int m_zoom = 1;
    Overlays m_overlays;
    std::optional<ImagePixel> m_cursor;
    QImage m_buffer; // the device pixels of a paint, reused
    int m_wheelAngle = 0; // Ctrl + wheel rotation not yet a whole notch
};

// The magnifier: a tool window of the main window that shows the main view's current entry
// whole, enlarged by a whole factor, with its hot spot, its box, a pixel grid and a line that
// reads out the pixel under the mouse or the keyboard's pixel cursor.
//
// The main window owns all state; the magnifier holds only its zoom, its overlays and its
// scroll position. It reads the entry, the schemes and the background from the main window,
// which tells it of changes through its signals, and never changes them: Page Up and Page
// Down reach the main window's own step keys (see CreateControls). The
// decoded image is a cache of the current entry: decoded once when the entry changes, kept
// for a change of scheme or background, and read by the readout without reading the file.
// Refreshes after a change wait for the screen's next frame when one came less than a frame
// ago, so a scan is never slowed by magnifier paints the screen could not show.
class TMagnifier : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 16;
    static constexpr int kDefaultWidth = 440;
    static constexpr int kDefaultHeight = 460;

    TMagnifier(const TMainForm& form, QWidget* owner);

    // The controls.
    QComboBox* ZoomBox = nullptr;
    QToolButton* ZoomOutButton = nullptr;
    QToolButton* ZoomInButton = nullptr;
    QToolButton* FitButton = nullptr;
    QCheckBox* HotSpotCheck = nullptr;
    QCheckBox* BoxCheck = nullptr;
    QCheckBox* GridCheck = nullptr;
    QScrollArea* ScrollArea = nullptr;
    MagnifierCanvas* Canvas = nullptr;
    QLabel* MessageLabel = nullptr; // instead of the picture, for entries that draw nothing
    QLabel* NoteLabel = nullptr; // the image is cut, paints nothing, or its hot spot is outside
    QLabel* ReadoutLabel = nullptr;

    int Zoom() const { return m_zoom; }
    void SetZoom(int factor); // keeps the centre of the view on the same spot
    void ZoomIn();
    void ZoomOut();
    void Fit();
    // The largest factor at which the shown area fits the scroll area without scroll bars.
    int FitZoom() const;

    // The decoded image of the entry shown, and how many decodes there have been.
    const render::WholeImage& Image() const { return m_image; }
    int32_t ImageIndexOffset() const { return m_imageOffset; }
    int DecodeCount() const { return m_decodes; }
    int RefreshCount() const { return m_refreshes; }
    std::optional<ImagePixel> CursorPixel() const { return m_cursor; }
    QColor OverlayColour() const { return m_overlayColour; }

    // Brings the window up to date with the main window now, rather than at the next frame.
    void RefreshNow();

signals:
    void Hidden(); // closed by its own close button, Escape, or the main window

public slots:
    // The main window's current entry changed.
    void EntryShown();
    // A scheme or the background changed.
    void ViewOptionsChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateControls();
    void PlaceBesideOwner();
    void ScheduleRefresh();
    void Refresh();
    void DecodeIfNeeded();
    void UpdateColours();
    void UpdateLayout(std::optional<QPointF> keepHotSpotAt);
    void UpdateReadout();
    void ApplyZoom(int factor, QPointF anchor);
    void ScrollToKeep(QPointF imagePoint, QPointF viewportPoint);
    void OverlaysToggled();
    void MoveCursor(int dx, int dy);
    qint64 FrameNanoseconds() const;

    const TMainForm& m_form;
    QWidget* m_owner;

    int m_zoom = 1;
    bool m_fitOnShow = true; // the first opening fits the image
    bool m_placed = false;

    render::WholeImage m_image;
    bool m_imageValid = false;
    int32_t m_imageOffset = -1;
    const void* m_imageGraphics = nullptr;
    int m_decodes = 0;
    int m_refreshes = 0;
    bool m_entryDirty = true;
    bool m_coloursDirty = true;
    QColor m_overlayColour;

    std::optional<ImagePixel> m_hovered;
    std::optional<ImagePixel> m_cursor;
    bool m_readoutFromCursor = false;

    QTimer m_refreshTimer;
    QElapsedTimer m_sinceRefresh;
};
