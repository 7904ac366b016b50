#pragma once

// The magnifier's blink between two installations on a screen scaled by a given factor
// (each scale a program of its own, see ScaledScreenCheck.cpp): B shows the other
// installation's picture of the entry, pixel for pixel as the renderer paints that one's
// entry, with the hot spot where it was; B again shows this one's again, the same device
// pixels as before.

#include "CompareFixture.h"
#include "MagnifierFixture.h"

#include <QScrollArea>
#include <cmath>

namespace magnifierfixture {

// The renderer's output for `record` of `graphics`, as RendererOutput gives it for the main
// window's entry.
struct RecordOutput {
    static constexpr int kSize = RendererOutput::kSize;
    QImage View { kSize, kSize, QImage::Format_RGB32 };
    int64_t Left = 0;
    int64_t Top = 0;

    RecordOutput(const TMainForm& form, const gamedata::TIndexEntry& record,
        const gamedata::GraphicsSource* graphics)
    {
        View.fill(form.ViewBackground());
        render::ViewSurface surface(
            reinterpret_cast<uint32_t*>(View.bits()), kSize, kSize, View.bytesPerLine() / 4);
        render::PaintSprite(record, graphics, form.GamePalette(), form.ViewRemap(), surface);
        const render::ViewOrigin o = render::PlaceEntry(record, kSize, kSize);
        Left = o.X + record.Xoff;
        Top = o.Y + record.Yoff;
    }
};

// Where the hot spot's pixel is in the scroll area's viewport (logical pixels).
inline QPoint HotSpotInViewport(const Magnified& m)
{
    const render::WholeImage& image = m.Mag->Image();
    return m.Mag->Canvas->mapTo(m.Mag->ScrollArea->viewport(),
        m.Mag->Canvas->RectOf({ image.HotSpotX(), image.HotSpotY() }).topLeft());
}

// The magnifier's set compared with another release of it: entry 0 with one pixel changed
// (its 10 made 20), entry 3 moved two pixels right, entry 5 the same (laid out elsewhere).
inline void CheckBlink(double scale)
{
    testsupport::TempDir otherDir;
    const QString other = comparefixture::WriteGameFolder(otherDir, "Other",
        comparefixture::OtherRelease(MagnifierSet(),
            [](int entry, gamedata::TIndexEntry& record, std::vector<uint8_t>& graphics) {
                if (entry == 0)
                    graphics[record.StartAddress + 2] = 20;
                if (entry == 3)
                    record.Xoff = static_cast<int16_t>(record.Xoff + 2);
            }));
    Magnified m;
    QCOMPARE(m.Mag->Canvas->devicePixelRatioF(), scale);
    m.Form->SetFolderChooser([&](const QString&) { return other; });
    m.Form->CompareWithFolder1->trigger();
    QVERIFY(m.Form->State().Comparing());
    m.Overlays(false);
    m.Mag->DifferencesCheck->setChecked(false);
    const int margin = static_cast<int>(std::lround(MagnifierCanvas::kMargin * scale));
    const ViewerState& state = m.Form->State();

    for (int entry : { 0, 3, 5 }) {
        m.Show(entry);
        for (int zoom : { 1, 4 }) {
            m.Mag->SetZoom(zoom);
            m.Mag->RefreshNow();
            const int k = std::max(1, static_cast<int>(std::lround(zoom * scale)));
            const QString where = QString("entry %1 at %2x").arg(entry).arg(zoom);
            QVERIFY2(!m.Mag->ShowsOtherInstallation(), qPrintable(where));
            const QImage here = m.GrabCanvas();
            const QPoint hotSpot = HotSpotInViewport(m);
            const RendererOutput hereOutput(*m.Form);
            QString difference = CompareMagnified(here, hereOutput, m.Mag->Image().Shown(), k,
                margin, m.Form->ViewBackground().rgb());
            QVERIFY2(difference.isEmpty(), qPrintable(where + ", here: " + difference));

            QTest::keyClick(m.Mag->Canvas, Qt::Key_B);
            QVERIFY2(m.Mag->ShowsOtherInstallation(), qPrintable(where));
            QCOMPARE(m.Mag->Image().Entry(), state.ComparedRecord(entry));
            const RecordOutput there(
                *m.Form, state.ComparedRecord(entry), state.ComparedGraphics());
            RendererOutput thereOutput(*m.Form);
            thereOutput.View = there.View;
            thereOutput.Left = there.Left;
            thereOutput.Top = there.Top;
            const QImage shownThere = m.GrabCanvas();
            difference = CompareMagnified(shownThere, thereOutput, m.Mag->Image().Shown(), k,
                margin, m.Form->ViewBackground().rgb());
            QVERIFY2(difference.isEmpty(), qPrintable(where + ", there: " + difference));
            QCOMPARE(HotSpotInViewport(m), hotSpot);
            // A blink only where they differ.
            QCOMPARE(shownThere == here, entry == 5);

            QTest::keyClick(m.Mag->Canvas, Qt::Key_B);
            QVERIFY2(!m.Mag->ShowsOtherInstallation(), qPrintable(where));
            QCOMPARE(HotSpotInViewport(m), hotSpot);
            QVERIFY2(m.GrabCanvas() == here, qPrintable(where + ": not the same after two flips"));
        }
    }
}

} // namespace magnifierfixture
