/*
 * Turns how an entry compared with a second installation into a frame and a phrase. Paint takes
 * colour and line style from LookOf and thickness from FrameWidth, then draws inside the given
 * square; Words switches over the same marks separately, so a new mark needs a case in both.
 * Nothing is kept between calls.
 */
#include "sheet/ComparisonMark.h"

#include "common/Luma.h"

#include <QPainter>
#include <QPen>
#include <cmath>

namespace comparisonmark {

Look LookOf(Comparison comparison)
{
    switch (comparison) {
    case Comparison::PixelsDiffer:
        return { QColor(0xE0, 0x20, 0x20), Qt::SolidLine };
    case Comparison::OffsetsDiffer:
        return { QColor(0xF0, 0xA0, 0x00), Qt::DashLine };
    case Comparison::OnlyHere:
        return { QColor(0x20, 0x70, 0xF0), Qt::SolidLine };
    case Comparison::OnlyThere:
        return { QColor(0x20, 0x70, 0xF0), Qt::DotLine };
    case Comparison::Undecodable:
        return { QColor(0x90, 0x90, 0x90), Qt::DotLine };
    case Comparison::NotCompared:
    case Comparison::Same:
        break;
    }
    // Same and NotCompared end here: the default Look has NoPen, which Paint takes as no frame.
    return {};
}

int FrameWidth(double scale)
{
    // Halves round away from zero, so a scale of 1.25 gives 3; scales below 1 still give 2.
    return std::max(2, static_cast<int>(std::lround(2 * scale)));
}

void Paint(
    QPainter& painter, const QRect& square, Comparison comparison, QColor background, double scale)
{
    const Look look = LookOf(comparison);
    if (look.Line == Qt::NoPen)
        return;
    const int width = FrameWidth(scale);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // A pen of even width is centred on the rectangle's edge: half a width in from it, so that
    // the whole frame lies inside the square.
    const QRectF frame
        = QRectF(square).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0);
    // Dashes over a background-contrasting line, so that the gaps read as gaps on any
    // background.
    QPen edge(Luma(background) >= 128 ? Qt::black : Qt::white, 1);
    painter.setPen(edge);
    // The extra half pixel centres the one-pixel line just inside the frame: at width 2 the frame
    // covers pixels 0 and 1, and this line pixel 2.
    painter.drawRect(QRectF(square).adjusted(width + 0.5, width + 0.5, -width - 0.5, -width - 0.5));
    // Flat caps keep dashes from growing into their gaps, and mitred joins keep the corners
    // square.
    QPen pen(look.Colour, width, look.Line, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRect(frame);
    painter.restore();
}

QString Words(Comparison comparison)
{
    switch (comparison) {
    case Comparison::Same:
        return QStringLiteral("the same in both installations");
    case Comparison::PixelsDiffer:
        return QStringLiteral("different pixels in the other installation");
    case Comparison::OffsetsDiffer:
        return QStringLiteral("the same pixels, different offsets or kind in the other "
                              "installation");
    case Comparison::OnlyHere:
        return QStringLiteral("only in this installation");
    case Comparison::OnlyThere:
        return QStringLiteral("only in the other installation");
    case Comparison::Undecodable:
        return QStringLiteral("could not be decoded whole in one of the installations");
    case Comparison::NotCompared:
        break;
    }
    // Only NotCompared has no words; Same has some despite having no frame.
    return {};
}

} // namespace comparisonmark
