#pragma once

#include "magnifier/MagnifierCanvas.h"

#include <WholeImage.h>
#include <array>
#include <cstdint>
#include <optional>

class QLabel;
class ViewerState;

// The magnifier's readout: the line under the picture that reads out the pixel under the
// mouse, or the keyboard's pixel cursor, and the canvas's accessible description, which says
// the same. It holds the pixel pointed at and the pixel cursor (image coordinates of the image
// on the canvas); the line follows the one used last.
class MagnifierReadout {
public:
    MagnifierReadout(const ViewerState& state, QLabel& line, MagnifierCanvas& canvas);

    std::optional<ImagePixel> Cursor() const { return m_cursor; }

    // The mouse is over `pixel`, or over none of the image.
    void Hover(std::optional<ImagePixel> pixel);
    // The pixel under the mouse read again, when it is over the canvas (after the canvas
    // changed under it); with `onlyIfHovering`, only when a pixel was pointed at before.
    void HoverAgain(bool onlyIfHovering = false);
    // Moves the pixel cursor by (dx, dy) within the canvas's area (from the pixel pointed
    // at, or else the hot spot, when there is no cursor yet); the pixel it is now on.
    ImagePixel MoveCursor(int dx, int dy);
    // A new image on the canvas: a cursor off it is dropped, the pixel pointed at forgotten
    // until HoverAgain.
    void NewImage(const render::WholeImage& image);
    // The image on the canvas moved by (dx, dy) image pixels: both pixels follow it, so that
    // they keep their spot on the screen, and are dropped where it leaves them off the area.
    void Shift(std::array<int64_t, 2> by);

    // While a second installation is compared: the picture of the entry not on the canvas,
    // and whether the one on it is the other installation's.
    struct Comparing {
        const render::WholeImage* NotShown = nullptr;
        bool ShowsOther = false;
    };

    // The line for `image` (the image on the canvas); `runEntry`: which entry it is, while a
    // run's frame is shown. While comparing, the line begins with the installation shown and
    // gives both bytes of a pixel the two differ in.
    void Show(const render::WholeImage& image, std::optional<int64_t> runEntry,
        std::optional<Comparing> comparing = {});

private:
    const ViewerState& m_state;
    QLabel& m_line;
    MagnifierCanvas& m_canvas;
    std::optional<ImagePixel> m_hovered;
    std::optional<ImagePixel> m_cursor;
    bool m_fromCursor = false;
};
