#pragma once

// Shared by the magnifier's playback tests: entries that make a run of frames with different
// offsets and sizes, and the check that every frame of a run is drawn on the run's common hot
// spot, pixel for pixel as the main view's renderer paints it with the hot spot at the view's
// centre, and the ghost under it (at a screen scale given by each program, as
// QT_SCALE_FACTOR is read when the application starts).

#include "MagnifierFixture.h"

#include <FrameScene.h>
#include <PlaybackRun.h>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <cmath>
#include <magnifier/MagnifierPlayback.h>
#include <model/ViewerState.h>
#include <widgets/ColorBox.h>

namespace magnifierfixture {

// A picture whose pixels differ with `seed`, with transparent holes.
inline spritewriter::Picture FramePicture(int width, int height, int seed)
{
    spritewriter::Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.At(x, y) = (x + 2 * y + seed) % 5 == 0
                ? 0
                : static_cast<uint8_t>(100 + (x * 3 + y + seed * 7) % 90);
    return p;
}

// The entries:
//   0: plain 4 x 4 at its hot spot (the entry before the run)
//   1: plain 10 x 8 at -5, -4          5: Flags 2, draws nothing
//   2: run-length 14 x 6 at -12, -2     6: run-length 8 x 8 at -2, 3
//   3: plain 6 x 12 at 2, -10           7: plain 12 x 3 at -20, 6
//   4: palette (236 from 10)            8: plain 5 x 5 at -2, -2, its data running past the
//                                          end of the file after 9 bytes
//   9 to 11: plain 3 x 3 at 0, -1, -2 (the index's last three entries, the file's last data)
inline spritewriter::SpriteFileWriter PlaybackSet()
{
    spritewriter::SpriteFileWriter writer;
    auto plain = [&](int w, int h, int xoff, int yoff) {
        writer.Add(
            { 0, static_cast<uint16_t>(w), static_cast<uint16_t>(h), static_cast<int16_t>(xoff),
                static_cast<int16_t>(yoff), gamedata::kFlagsPlain },
            spritewriter::EncodePlain(FramePicture(w, h, static_cast<int>(writer.EntryCount()))));
    };
    auto runs = [&](int w, int h, int xoff, int yoff) {
        writer.Add(
            { 0, static_cast<uint16_t>(w), static_cast<uint16_t>(h), static_cast<int16_t>(xoff),
                static_cast<int16_t>(yoff), gamedata::kFlagsRunLength },
            *spritewriter::EncodeRunLength(
                FramePicture(w, h, static_cast<int>(writer.EntryCount()))));
    };
    plain(4, 4, 0, 0);
    plain(10, 8, -5, -4);
    runs(14, 6, -12, -2);
    plain(6, 12, 2, -10);
    writer.AddRecord({ 0x1A2B0, 236, 0, 10, 0, gamedata::kFlagsPalette });
    writer.Add({ 0, 2, 2, 0, 0, 2 }, spritewriter::EncodePlain(spritewriter::Picture(2, 2, 5)));
    runs(8, 8, -2, 3);
    plain(12, 3, -20, 6);
    // Entry 8 starts at entry 11's 9 bytes, the last of the file: its data runs past the end.
    writer.AddRecord({ static_cast<uint32_t>(writer.Graphics().size() + 18), 5, 5, -2, -2,
        gamedata::kFlagsPlain });
    plain(3, 3, 0, 0);
    plain(3, 3, -1, -1);
    plain(3, 3, -2, -2);
    return writer;
}

// The main view's renderer on a view so large that nothing is pulled in: entry `entry`'s hot
// spot at the view's centre, on `background`.
struct RenderedFrame {
    static constexpr int kSize = 401;
    static constexpr int kCentre = kSize / 2;
    QImage View { kSize, kSize, QImage::Format_RGB32 };

    RenderedFrame(const TMainForm& form, int64_t entry, QColor background)
    {
        gamedata::TIndexEntry record;
        form.State().Files().IndexStream.ReadRecord(entry * gamedata::kIndexRecordSize, record);
        View.fill(background);
        render::ViewSurface surface(
            reinterpret_cast<uint32_t*>(View.bits()), kSize, kSize, View.bytesPerLine() / 4);
        render::PaintSprite(
            record, form.ViewGraphics(), form.GamePalette(), form.ViewRemap(), surface);
    }
    // The colour at a point of the run (hot-spot relative).
    QRgb At(int64_t x, int64_t y) const
    {
        return View.pixel(static_cast<int>(kCentre + x), static_cast<int>(kCentre + y)) & 0xFFFFFF;
    }
};

// What a frame paints at a point of the run, if anything: the same colour on two backgrounds.
inline std::optional<QRgb> PaintedAt(
    const RenderedFrame& onOne, const RenderedFrame& onOther, int64_t x, int64_t y)
{
    const QRgb a = onOne.At(x, y);
    if (a != onOther.At(x, y))
        return std::nullopt;
    return a;
}

// Plays the run from entry 1 frame by frame ("."), at 3x, with and without the ghost: the
// hot spot stays on one spot of the screen, the canvas keeps its size and scroll, and every
// device pixel is the renderer's colour of the frame there (a frame whose data runs past the
// end as far as it goes), or the ghost of the frame before it where the frame paints
// nothing, or the background.
inline void CheckRunOnItsHotSpot(double scale)
{
    Magnified m(PlaybackSet());
    QCOMPARE(m.Mag->Canvas->devicePixelRatioF(), scale);
    m.Overlays(false);
    m.Form->ColorBox1->setCurrentIndex(m.Form->ColorBox1->findText("clNavy"));
    const QColor background = m.Form->ViewBackground();
    QCOMPARE(background, QColor(0, 0, 0x80));
    const QColor other(0xE0, 0xC0, 0xA0); // for telling painted pixels from the background
    m.Show(1);
    m.Mag->SetZoom(3);
    const int k = static_cast<int>(std::lround(3 * scale));
    const int margin = static_cast<int>(std::lround(MagnifierCanvas::kMargin * scale));
    QTest::keyClick(m.Mag->Canvas, Qt::Key_Period); // frame 2 of the run from entry 1
    QTest::keyClick(m.Mag->Canvas, Qt::Key_Comma); // back to frame 1
    QVERIFY(m.Mag->InRun());
    QCOMPARE(m.Mag->Playback->Entries().Count, 8);
    const render::ImageRect area = m.Mag->Playback->Geometry().Area();
    // Every frame's box and the hot spot.
    for (int e = 1; e <= 8; ++e) {
        gamedata::TIndexEntry r;
        m.Form->State().Files().IndexStream.ReadRecord(e * 16, r);
        if (render::KindOfEntry(r.Flags) != render::EntryKind::Plain
            && render::KindOfEntry(r.Flags) != render::EntryKind::RunLength)
            continue;
        QVERIFY(area.Contains(r.Xoff, r.Yoff));
        QVERIFY(area.Contains(r.Xoff + r.Width - 1, r.Yoff + r.Height - 1));
    }
    QVERIFY(area.Contains(0, 0));

    auto hotSpotOnScreen = [&] {
        const render::WholeImage& frame = m.Mag->ImageOnScreen();
        return m.Mag->Canvas->mapTo(m.Mag->ScrollArea->viewport(),
            m.Mag->Canvas->CentreOf({ frame.HotSpotX(), frame.HotSpotY() }));
    };
    const QPointF hotSpot = hotSpotOnScreen();
    const QSize canvasSize = m.Mag->Canvas->size();
    const QRect visible = m.Mag->VisibleCanvasRect();

    for (bool ghost : { false, true }) {
        m.Mag->GhostCheck->setChecked(ghost);
        for (int step = 0; step < 8; ++step) {
            const int64_t entry = m.Mag->Playback->FrameEntry();
            QCOMPARE(entry, 1 + step);
            QCOMPARE(m.Mag->FrameLabel->text().left(25),
                QString("frame %1 of 8: entry %2")
                    .arg(step + 1)
                    .arg(EntryText(static_cast<int>(entry))));
            QCOMPARE(hotSpotOnScreen(), hotSpot);
            QCOMPARE(m.Mag->Canvas->size(), canvasSize);
            QCOMPARE(m.Mag->VisibleCanvasRect(), visible);

            if (entry == 8) // 9 bytes: row 0 and 4 pixels of row 1
                QCOMPARE(m.Mag->ImageOnScreen().Painted(), (render::ImageRect { 0, 0, 5, 2 }));
            const int64_t before = entry == 1 ? 8 : entry - 1;
            const RenderedFrame frame(*m.Form, entry, background);
            const RenderedFrame frameOther(*m.Form, entry, other);
            const RenderedFrame previous(*m.Form, before, background);
            const RenderedFrame previousOther(*m.Form, before, other);
            const QImage canvas = m.GrabCanvas();
            QCOMPARE(canvas.width(), static_cast<int>(area.Width * k + 2 * margin));
            const uint32_t bg = background.rgb() | 0xFF000000u;
            for (int y = 0; y < canvas.height(); ++y) {
                for (int x = 0; x < canvas.width(); ++x) {
                    const int64_t cx = x - margin;
                    const int64_t cy = y - margin;
                    QRgb want = bg & 0xFFFFFF;
                    if (cx >= 0 && cy >= 0 && cx < area.Width * k && cy < area.Height * k) {
                        const int64_t sx = area.Left + cx / k;
                        const int64_t sy = area.Top + cy / k;
                        if (const auto painted = PaintedAt(frame, frameOther, sx, sy))
                            want = *painted;
                        else if (const auto under = PaintedAt(previous, previousOther, sx, sy);
                                 ghost && under)
                            want = render::GhostColour(*under | 0xFF000000u, bg) & 0xFFFFFF;
                    }
                    const QRgb got = canvas.pixel(x, y) & 0xFFFFFF;
                    QVERIFY2(got == want,
                        qPrintable(QString("entry %1%2: device pixel %3, %4 is %5, not %6")
                                       .arg(entry)
                                       .arg(ghost ? " with the ghost" : "")
                                       .arg(x)
                                       .arg(y)
                                       .arg(got, 6, 16, QChar('0'))
                                       .arg(want, 6, 16, QChar('0'))));
                }
            }
            QTest::keyClick(m.Mag->Canvas, Qt::Key_Period);
        }
        QCOMPARE(m.Mag->Playback->FrameEntry(), 1); // round the loop
    }
    // The main window stayed on entry 1 all along.
    QCOMPARE(m.Form->IndexOffset(), 16);
}

} // namespace magnifierfixture
