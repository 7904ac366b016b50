#pragma once

// Shared by the magnifier's tests: a small set of entries the magnifier shows differently,
// the main window with the magnifier open, and the renderer's own output to compare with.

#include "MainFixture.h"

#include <QCheckBox>
#include <QScreen>
#include <QScrollArea>
#include <SpriteRenderer.h>
#include <ViewSurface.h>
#include <magnifier/Magnifier.h>
#include <widgets/IndexField.h>

namespace magnifierfixture {

using namespace fixture;

// Rows of the bench's large sprite: each row one stretch from column 0, so it is storable
// as runs and larger than the main view both ways.
inline spritewriter::Picture LargePicture(int width, int height)
{
    static const uint8_t kIndices[] = { 10, 12, 64, 100, 202, 208, 213, 226, 243, 249, 254, 1 };
    spritewriter::Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width - y; ++x)
            p.At(x, y) = kIndices[(x / 3 + y / 5 + (x * y) % 7) % std::size(kIndices)];
    return p;
}

// The entries:
//   0: plain 3 x 2, rows 226 0 10 / 0 0 20, Xoff -1, Yoff -1 (hot spot at image pixel 1, 1)
//   1: plain 2 x 1 of the remap indices 249 and 208, hot spot at its top-left
//   2: palette, 236 entries from index 10, at 0001A2B0
//   3: run-length 3 x 2: row 0 the run 226 0 243 at column 0, row 1 the run 202 at column 1
//   4: run-length 300 x 280, larger than the main view, hot spot at its centre
//   5: plain 40 x 30 with offsets -60, -50: the hot spot lies beyond its bottom-right
//   6: Flags 2: draws nothing
//   7: run-length whose one row paints 3 pixels from column 250 of a 4-wide image
//   then blank entries up to `count`
inline spritewriter::SpriteFileWriter MagnifierSet(int count = 12)
{
    using spritewriter::Picture;
    spritewriter::SpriteFileWriter writer;
    Picture corner(3, 2);
    corner.At(0, 0) = 226;
    corner.At(2, 0) = 10;
    corner.At(2, 1) = 20;
    writer.Add({ 0, 3, 2, -1, -1, gamedata::kFlagsPlain }, spritewriter::EncodePlain(corner));
    Picture remap(2, 1);
    remap.At(0, 0) = 249;
    remap.At(1, 0) = 208;
    writer.Add({ 0, 2, 1, 0, 0, gamedata::kFlagsPlain }, spritewriter::EncodePlain(remap));
    writer.AddRecord({ 0x1A2B0, 236, 0, 10, 0, gamedata::kFlagsPalette });
    writer.Add({ 0, 3, 2, 0, 0, gamedata::kFlagsRunLength },
        { 4, 0, 9, 0, 0x83, 0, 226, 0, 243, 0x81, 1, 202 });
    writer.Add({ 0, 300, 280, -150, -140, gamedata::kFlagsRunLength },
        *spritewriter::EncodeRunLength(LargePicture(300, 280)));
    Picture offset(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            offset.At(x, y) = (x + y) % 4 == 0 ? 0 : static_cast<uint8_t>(100 + (x + 2 * y) % 50);
    writer.Add({ 0, 40, 30, -60, -50, gamedata::kFlagsPlain }, spritewriter::EncodePlain(offset));
    writer.Add({ 0, 2, 2, 0, 0, 2 }, spritewriter::EncodePlain(Picture(2, 2, 5)));
    writer.Add({ 0, 4, 1, 0, 0, gamedata::kFlagsRunLength }, { 2, 0, 0x83, 250, 7, 8, 9 });
    AddBlankEntries(writer, count - static_cast<int>(writer.EntryCount()));
    return writer;
}

// The main window on `writer`'s files, shown, with the magnifier opened from the menu.
struct Magnified {
    testsupport::TempDir Dir;
    std::unique_ptr<TMainForm> Form;
    TMagnifier* Mag = nullptr;

    explicit Magnified(const spritewriter::SpriteFileWriter& writer = MagnifierSet())
    {
        Form = std::make_unique<TMainForm>(InstallGame(Dir, writer));
        Form->show();
        if (!QTest::qWaitForWindowExposed(Form.get()))
            qFatal("the window is not shown");
        // Centred on the offscreen screen, the main window leaves neither side room for the
        // magnifier, which would then open below it, shorter: at the screen's left edge, the
        // main window leaves it its height on the right.
        Form->move(Form->screen()->availableGeometry().topLeft());
        Form->Magnifier1->trigger();
        Mag = Form->Magnifier();
        if (Mag == nullptr || !QTest::qWaitForWindowExposed(Mag))
            qFatal("the magnifier is not shown");
    }

    // Shows `entry` by typing it, then lets the magnifier catch up.
    void Show(int entry)
    {
        Form->MaskEdit1->SetText(QString::number(entry));
        Settle();
    }

    // Waits until the magnifier has refreshed for the main window's current entry.
    bool Settle()
    {
        for (int i = 0; i < 200; ++i) {
            QApplication::processEvents();
            if (Mag->ImageIndexOffset() == Form->IndexOffset())
                return true;
            QTest::qWait(2);
        }
        return false;
    }

    void Overlays(bool on)
    {
        Mag->HotSpotCheck->setChecked(on);
        Mag->BoxCheck->setChecked(on);
        Mag->GridCheck->setChecked(on);
    }

    QImage GrabCanvas() const
    {
        return Mag->Canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// The renderer's own output for the current entry on a view so large that nothing is pulled
// in, on the window's background: image pixel (x, y) lands at (Left + x, Top + y).
struct RendererOutput {
    static constexpr int kSize = 1201;
    QImage View { kSize, kSize, QImage::Format_RGB32 };
    int64_t Left = 0;
    int64_t Top = 0;

    explicit RendererOutput(const TMainForm& form)
    {
        View.fill(form.ViewBackground());
        render::ViewSurface surface(
            reinterpret_cast<uint32_t*>(View.bits()), kSize, kSize, View.bytesPerLine() / 4);
        const gamedata::TIndexEntry& entry = form.CurrentEntry();
        render::PaintSprite(
            entry, form.ViewGraphics(), form.GamePalette(), form.ViewRemap(), surface);
        const render::ViewOrigin o = render::PlaceEntry(entry, kSize, kSize);
        Left = o.X + entry.Xoff;
        Top = o.Y + entry.Yoff;
    }

    QRgb At(int64_t x, int64_t y) const
    {
        return View.pixel(static_cast<int>(Left + x), static_cast<int>(Top + y)) & 0xFFFFFF;
    }
};

// Checks that `canvas` (a grab of the magnifier's canvas, device pixels) shows the renderer's
// output scaled by k device pixels per image pixel, on the background around it. Returns an
// empty string when it does, else the first difference.
inline QString CompareMagnified(const QImage& canvas, const RendererOutput& rendered,
    const render::ImageRect& shown, int k, int margin, QRgb background)
{
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const int64_t cx = x - margin;
            const int64_t cy = y - margin;
            QRgb want = background & 0xFFFFFF;
            if (cx >= 0 && cy >= 0 && cx < shown.Width * k && cy < shown.Height * k)
                want = rendered.At(shown.Left + cx / k, shown.Top + cy / k);
            const QRgb got = canvas.pixel(x, y) & 0xFFFFFF;
            if (got != want)
                return QStringLiteral("device pixel %1, %2 is %3, not %4")
                    .arg(x)
                    .arg(y)
                    .arg(got, 6, 16, QChar('0'))
                    .arg(want, 6, 16, QChar('0'));
        }
    }
    return {};
}

} // namespace magnifierfixture
