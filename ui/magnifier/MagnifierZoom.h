#pragma once

#include "magnifier/MagnifierCanvas.h"

#include <QObject>
#include <QPointF>
#include <QRect>
#include <WholeImage.h>
#include <optional>

class QComboBox;
class QScrollArea;

// The magnifier's zoom and scrolling: the factor, chosen in the zoom box, by the keys and the
// wheel, or fitted to the picture; the canvas sized for it; and where the scroll area stands
// on the canvas (a spot kept in place when the factor changes, the picture brought into view).
// The pictures it is asked about are in the coordinates of the image on the canvas.
//
// The first opening and the first run are fitted, until the user chooses a factor.
class MagnifierZoom : public QObject {
    Q_OBJECT

public:
    static constexpr int kMin = 1;
    static constexpr int kMax = 16;

    MagnifierZoom(QScrollArea& area, MagnifierCanvas& canvas, QComboBox& box);

    int Factor() const { return m_factor; }

    // The user's choice of factor, with the spot under `anchor` (viewport coordinates) kept
    // there; Changed follows when the factor is new.
    void ChooseAt(int factor, QPointF anchor);
    void Choose(int factor); // keeps the centre of the view on the same spot
    void In();
    void Out();
    void ChooseFit(const render::ImageRect& picture); // the fit, the picture then in view

    // The largest factor at which `picture` (or, when empty, the canvas's whole area) fits the
    // scroll area without scroll bars; the reach to a distant hot spot need not fit.
    int FitFactor(const render::ImageRect& picture) const;
    // Fits `picture` when the window opens for the first time, or the first run is shown,
    // unless the user chose a factor since; true when it did.
    bool FitOnFirstShow(const render::ImageRect& picture);
    bool FitOnFirstRun(const render::ImageRect& picture);
    // After a fit, the room the layout then gave the view: fitted once more when the fit
    // differs there; true when it did.
    bool FitAgain(const render::ImageRect& picture);
    // The canvas sized for the factor (the scene or the screen's scale changed).
    void SizeCanvas();

    // The part of the canvas the scroll area shows (canvas coordinates).
    QRect VisibleCanvasRect() const;
    // Where the hot spot of the scene on the canvas is in the viewport, when it has one.
    // A scene that draws nothing has one only while a run is shown (`run`: a frame's hot spot
    // is the run's).
    std::optional<QPointF> HotSpotInViewport(bool run) const;
    // Scrolls so that the hot spot lands at `viewportPoint`, as far as it can.
    void KeepHotSpotAt(QPointF viewportPoint);
    // The picture is in view: wholly when it fits the window, else its top-left corner.
    bool InView(const render::ImageRect& picture) const;
    // Scrolls `picture` into view: centred when it fits the window, else from its top-left
    // corner, with the canvas's margin around it.
    void Show(const render::ImageRect& picture);
    // Scrolls a pixel (the pixel cursor) into view, with a little room around it.
    void ShowPixel(ImagePixel pixel);
    // The canvas is larger than the viewport either way: scrolling moves the view over it.
    bool Scrolls() const;

signals:
    void Changed(); // another factor, the view scrolled to keep its spot

private:
    void SetFactor(int factor);
    void ScrollToKeep(QPointF imagePoint, QPointF viewportPoint);

    QScrollArea& m_area;
    MagnifierCanvas& m_canvas;
    QComboBox& m_box;
    int m_factor = kMin;
    bool m_fitOnShow = true; // the first opening fits the image
    bool m_runFitted = false; // the first run was fitted, or needed no fit
    bool m_chosen = false; // the user chose a factor
};
