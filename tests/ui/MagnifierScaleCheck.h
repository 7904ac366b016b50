#pragma once

// The magnifier on a screen scaled by a given factor (each scale is a test program of its
// own, as QT_SCALE_FACTOR is read when the application starts): every image pixel is a
// square of exactly round(zoom x scale) device pixels of its colour, with no uneven columns
// and no smoothing, also when the canvas lands on a fractional device position.

#include "MagnifierFixture.h"

#include <cmath>

namespace magnifierfixture {

inline void CheckMagnifierScale(double scale)
{
    Magnified m;
    QCOMPARE(m.Mag->Canvas->devicePixelRatioF(), scale);
    m.Overlays(false);
    const int margin = static_cast<int>(std::lround(MagnifierCanvas::kMargin * scale));
    for (int entry : { 0, 1, 3, 4, 5 }) {
        m.Show(entry);
        for (int zoom : { 1, 2, 3, 5, 8 }) {
            m.Mag->SetZoom(zoom);
            const int k = std::max(1, static_cast<int>(std::lround(zoom * scale)));
            QCOMPARE(m.Mag->Canvas->DevicePixelsPerPixel(), k);
            const RendererOutput rendered(*m.Form);
            const render::ImageRect shown = m.Mag->Image().Shown();
            const QImage canvas = m.GrabCanvas();
            const QString difference = CompareMagnified(
                canvas, rendered, shown, k, margin, m.Form->ViewBackground().rgb());
            QVERIFY2(difference.isEmpty(),
                qPrintable(QString("entry %1 at %2x: %3").arg(entry).arg(zoom).arg(difference)));

            // Drawn at an offset of 3 logical pixels, a fractional number of device pixels
            // at 1.25 and 1.5: the image moves by whole device pixels and stays even.
            const int offset = 3;
            const QSize size(canvas.width() + 8, canvas.height() + 8);
            QImage target(size, QImage::Format_RGB32);
            target.setDevicePixelRatio(scale);
            target.fill(Qt::magenta);
            m.Mag->Canvas->render(&target, QPoint(offset, offset));
            const int shift = static_cast<int>(std::lround(offset * scale));
            for (int64_t y = 0; y < std::min<int64_t>(shown.Height, 40); ++y) {
                for (int64_t x = 0; x < std::min<int64_t>(shown.Width, 40); ++x) {
                    const QRgb want = rendered.At(shown.Left + x, shown.Top + y);
                    for (int j = 0; j < k; ++j) {
                        for (int i = 0; i < k; ++i) {
                            const int dx = shift + margin + static_cast<int>(x) * k + i;
                            const int dy = shift + margin + static_cast<int>(y) * k + j;
                            const QRgb got = target.pixel(dx, dy) & 0xFFFFFF;
                            QVERIFY2(got == want,
                                qPrintable(QString("offset render, entry %1 at %2x: device pixel "
                                                   "%3, %4 is %5, not %6")
                                               .arg(entry)
                                               .arg(zoom)
                                               .arg(dx)
                                               .arg(dy)
                                               .arg(got, 6, 16, QChar('0'))
                                               .arg(want, 6, 16, QChar('0'))));
                        }
                    }
                }
            }
        }
    }
}

} // namespace magnifierfixture
