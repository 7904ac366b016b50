#pragma once

#include <EntryMarks.h>
#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

// How a cell of the contact sheet shows its entry's comparison with a second installation:
// a frame around the picture's square, its colour and its line both telling the mark, so that
// it reads without the colours too and at the smallest cells (a frame of two logical pixels
// at least): different pixels a solid red frame, different offsets only a dashed amber one,
// only in this installation a solid blue one, only in the other a dotted blue one, could not
// be decoded a dotted grey one. The same, and not compared (yet), have no frame. Each frame
// has a one-pixel edge inside it in black or white, whichever stands out on the background.
namespace comparisonmark {

using render::EntryMark::Comparison;

struct Look {
    QColor Colour;
    Qt::PenStyle Line = Qt::NoPen; // NoPen: no frame
};
Look LookOf(Comparison comparison);

// The frame's width in device pixels at `scale` device pixels per logical pixel.
int FrameWidth(double scale);

// Paints the frame of `comparison` inside `square`, given in the painter's (device) pixels.
void Paint(
    QPainter& painter, const QRect& square, Comparison comparison, QColor background, double scale);

// "different pixels", for the cell's tooltip and accessible description; empty for
// NotCompared.
QString Words(Comparison comparison);

} // namespace comparisonmark
