/*
 * Turns a pixel of the image on the canvas into a line of text, shown in the label and repeated as
 * the canvas's accessible description. Mouse and keyboard each leave their own pixel here, and a
 * flag set by whichever acted last picks the one Show reads. The other calls only update this
 * state, so the text stays as it was until Show runs again.
 */
#include "magnifier/MagnifierReadout.h"

#include "common/Utf8.h"
#include "model/ViewerState.h"

#include <EntryComparison.h>
#include <ImageWording.h>
#include <QAccessible>
#include <QCursor>
#include <QLabel>
#include <algorithm>

MagnifierReadout::MagnifierReadout(const ViewerState& state, QLabel& line, MagnifierCanvas& canvas)
    : m_state(state)
    , m_line(line)
    , m_canvas(canvas)
{
}

void MagnifierReadout::Hover(std::optional<ImagePixel> pixel)
{
    m_hovered = pixel;
    // Leaving the image hands the line back to the pixel cursor; pointing at a pixel takes it
    // over.
    m_fromCursor = !pixel.has_value();
}

// Leaves m_fromCursor alone, so a picture changing under a resting mouse doesn't take the line
// from the keyboard.
void MagnifierReadout::HoverAgain(bool onlyIfHovering)
{
    if (onlyIfHovering && !m_hovered)
        return;
    if (m_canvas.underMouse())
        m_hovered = m_canvas.PixelAt(m_canvas.mapFromGlobal(QCursor::pos()));
}

ImagePixel MagnifierReadout::MoveCursor(int dx, int dy)
{
    const render::WholeImage* image = m_canvas.Scene().Image;
    const render::ImageRect shown = m_canvas.ShownArea();
    ImagePixel p;
    if (m_cursor)
        p = { m_cursor->X + dx, m_cursor->Y + dy };
    else if (m_hovered)
        p = { m_hovered->X + dx, m_hovered->Y + dy };
    else if (image != nullptr && shown.Contains(image->HotSpotX(), image->HotSpotY()))
        p = { image->HotSpotX(), image->HotSpotY() }; // the first press starts at the hot spot
    else
        p = { std::max<int64_t>(0, shown.Left), std::max<int64_t>(0, shown.Top) };
    // Right() and Bottom() lie one past the last pixel: with Right() at 16, a step from 15 to 16
    // stays at 15. The area must hold at least one pixel, since std::clamp needs its low bound no
    // higher than its high one.
    p.X = std::clamp(p.X, shown.Left, shown.Right() - 1);
    p.Y = std::clamp(p.Y, shown.Top, shown.Bottom() - 1);
    m_cursor = p;
    m_fromCursor = true;
    m_canvas.SetCursorPixel(m_cursor);
    return p;
}

void MagnifierReadout::NewImage(const render::WholeImage& image)
{
    if (m_cursor && !image.Shown().Contains(m_cursor->X, m_cursor->Y))
        m_cursor.reset();
    m_canvas.SetCursorPixel(m_cursor);
    m_hovered.reset();
}

// Call it once the canvas has its new scene, because the moved pixels are checked against the area
// shown now. A cursor at (5, 5) shifted by (3, -2) lands on (8, 3).
void MagnifierReadout::Shift(std::array<int64_t, 2> by)
{
    const render::ImageRect shown = m_canvas.ShownArea();
    for (std::optional<ImagePixel>* pixel : { &m_cursor, &m_hovered }) {
        if (*pixel)
            **pixel = { (*pixel)->X + by[0], (*pixel)->Y + by[1] };
        if (*pixel && !shown.Contains((*pixel)->X, (*pixel)->Y))
            pixel->reset();
    }
    m_canvas.SetCursorPixel(m_cursor);
    // A mouse over the canvas overrides the shifted pixel with the one really under it.
    HoverAgain();
}

void MagnifierReadout::Show(const render::WholeImage& image, std::optional<int64_t> runEntry,
    std::optional<Comparing> comparing)
{
    const std::optional<ImagePixel> pixel = m_fromCursor ? m_cursor : m_hovered;
    // A run's frame is named first; while comparing, the installation shown.
    QString entry
        = runEntry ? FromUtf8("entry " + render::EntryNumberText(*runEntry) + ": ") : QString();
    if (comparing)
        entry = (comparing->ShowsOther ? QStringLiteral("Other installation: ")
                                       : QStringLiteral("This installation: "))
            + entry;
    QString text;
    if (!image.Draws()) {
        text
            = runEntry || comparing ? entry + QStringLiteral("draws nothing") : QStringLiteral(" ");
    } else if (pixel) {
        text = entry
            + FromUtf8(render::PixelReadoutText(render::DescribePixel(
                image, pixel->X, pixel->Y, m_state.Remap(), m_state.GamePalette())));
        if (comparing && comparing->NotShown != nullptr) {
            // Swapped as needed so that this installation's byte is passed first, whichever
            // picture is on the canvas.
            const render::WholeImage& here = comparing->ShowsOther ? *comparing->NotShown : image;
            const render::WholeImage& there = comparing->ShowsOther ? image : *comparing->NotShown;
            if (const std::string bytes
                = render::DifferingBytesText(here, there, pixel->X, pixel->Y);
                !bytes.empty())
                text += QStringLiteral("; differs: ") + FromUtf8(bytes);
        }
    } else {
        text = entry
            + QStringLiteral("Point at a pixel, or move the pixel cursor with the arrow keys.");
    }
    if (m_line.text() != text)
        m_line.setText(text);
    // The event goes out only when the words change, so repeated calls with the same text don't
    // notify assistive tools again.
    if (m_canvas.accessibleDescription() != text) {
        m_canvas.setAccessibleDescription(text);
        QAccessibleEvent event(&m_canvas, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}
