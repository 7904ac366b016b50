#pragma once

// Shared by the contact sheet's tests: a small table of entries the sheet shows differently,
// the main window with the sheet open, and the check of one cell against the whole-image
// decode (its own area average for the pictures scaled down).

#include "MagnifierFixture.h"

#include <CellPicture.h>
#include <CellWording.h>
#include <QFontDatabase>
#include <QItemSelectionModel>
#include <WholeImage.h>
#include <cmath>
#include <sheet/ContactSheet.h>
#include <sheet/ContactSheetDelegate.h>
#include <sheet/ContactSheetModel.h>
#include <sheet/ContactSheetView.h>

namespace sheetfixture {

using namespace fixture;

// The entries:
//   0: plain 3 x 2, rows 226 0 10 / 0 0 20, Xoff -1, Yoff -1
//   1: plain 2 x 1 of the remap indices 249 (Color 1) and 208 (Color 2)
//   2: palette, 236 entries from index 10, at 0001A2B0
//   3: run-length 3 x 2 with both remap ranges: row 0 the run 249 0 208, row 1 the run 202
//      at column 1
//   4: run-length 300 x 280, larger than the main view, hot spot at its centre
//   5: plain 100 x 40, larger than a cell of 64 (not of 128)
//   6: plain 40 x 30 with offsets -60, -50: the hot spot lies far beyond its bottom-right
//   7: Flags 2: draws nothing
//   8: run-length 20 x 20 starting past the end of the graphics file
//   9: plain 20 x 20 whose data runs past the end of the graphics file (150 of its 400 bytes)
//   then blank entries (Flags 0) up to `count`
inline spritewriter::SpriteFileWriter SheetSet(int count = 40)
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
        { 4, 0, 9, 0, 0x83, 0, 249, 0, 208, 0x81, 1, 202 });
    writer.Add({ 0, 300, 280, -150, -140, gamedata::kFlagsRunLength },
        *spritewriter::EncodeRunLength(magnifierfixture::LargePicture(300, 280)));
    Picture wide(100, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            wide.At(x, y) = (x / 7 + y / 5) % 3 == 0 ? 0 : static_cast<uint8_t>(60 + x + y);
    writer.Add({ 0, 100, 40, 0, 0, gamedata::kFlagsPlain }, spritewriter::EncodePlain(wide));
    Picture offset(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            offset.At(x, y) = (x + y) % 4 == 0 ? 0 : static_cast<uint8_t>(100 + (x + 2 * y) % 50);
    writer.Add({ 0, 40, 30, -60, -50, gamedata::kFlagsPlain }, spritewriter::EncodePlain(offset));
    writer.Add({ 0, 2, 2, 0, 0, 2 }, spritewriter::EncodePlain(Picture(2, 2, 5)));
    writer.AddRecord({ 0x7FFFFF00, 20, 20, 0, 0, gamedata::kFlagsRunLength });
    // The last data in the file: what runs past its end is not there.
    writer.Add({ 0, 20, 20, 0, 0, gamedata::kFlagsPlain }, std::vector<uint8_t>(150, 64));
    AddBlankEntries(writer, count - static_cast<int>(writer.EntryCount()));
    return writer;
}

// What the table above makes of each entry: how its cell looks.
enum class CellKind { Picture, Palette, Empty };
struct SheetEntry {
    int Entry;
    CellKind Kind;
    bool Marked;
};
inline constexpr SheetEntry kSheetEntries[] = {
    { 0, CellKind::Picture, false },
    { 1, CellKind::Picture, false },
    { 2, CellKind::Palette, false },
    { 3, CellKind::Picture, false },
    { 4, CellKind::Picture, false },
    { 5, CellKind::Picture, false },
    { 6, CellKind::Picture, false },
    { 7, CellKind::Empty, false },
    { 8, CellKind::Picture, true },
    { 9, CellKind::Picture, true },
};

// The main window on `writer`'s files, shown, with the contact sheet opened from the menu.
// The offscreen screen leaves the sheet little room beside the main window: it is then made
// the size it has where there is room.
struct Sheeted {
    testsupport::TempDir Dir;
    std::unique_ptr<TMainForm> Form;
    TContactSheet* Sheet = nullptr;

    explicit Sheeted(const spritewriter::SpriteFileWriter& writer = SheetSet())
        : Form(std::make_unique<TMainForm>(InstallGame(Dir, writer)))
    {
        Form->show();
        if (!QTest::qWaitForWindowExposed(Form.get()))
            qFatal("the window is not shown");
        Form->ContactSheet1->trigger();
        Sheet = Form->ContactSheet();
        if (Sheet == nullptr || !QTest::qWaitForWindowExposed(Sheet))
            qFatal("the contact sheet is not shown");
        Sheet->resize(TContactSheet::kDefaultWidth, TContactSheet::kDefaultHeight);
        QApplication::processEvents();
    }

    ContactSheetView& View() const { return *Sheet->View; }
    int CurrentRow() const { return View().selectionModel()->currentIndex().row(); }
    int MainEntry() const { return static_cast<int>(gamedata::EntryNumber(Form->IndexOffset())); }

    // Types `entry` into the index field, then lets the sheet catch up.
    bool Show(int entry)
    {
        Form->MaskEdit1->SetText(QString::number(entry));
        return Settle();
    }

    // Waits until the sheet highlights the main window's current entry (in its row, under a
    // filter; none when the filter leaves it out).
    bool Settle() const
    {
        for (int i = 0; i < 300; ++i) {
            QApplication::processEvents();
            const std::optional<int> row = Sheet->Model()->RowOf(MainEntry());
            if (CurrentRow() == row.value_or(-1) && (!row || View().CurrentEntry() == MainEntry()))
                return true;
            QTest::qWait(2);
        }
        return false;
    }

    // The current entry's cell lies wholly inside the view.
    bool CurrentInView() const
    {
        const QRect cell = View().visualRect(View().selectionModel()->currentIndex());
        return View().viewport()->rect().contains(cell);
    }

    // The viewport as painted in one paint that gave every cell its picture (device pixels).
    QImage Grab() const
    {
        for (int i = 0; i < 200; ++i) {
            const int complete = View().CompletePaintCount();
            const QImage image
                = View().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            if (View().CompletePaintCount() > complete)
                return image;
        }
        qFatal("no complete paint of the contact sheet");
    }

    // The view's point at the centre of `entry`'s picture (logical).
    QPoint CentreOf(int entry) const
    {
        return Sheet->Delegate()
            ->PictureSquare(View().visualRect(Sheet->Model()->index(entry, 0)))
            .center();
    }
};

inline QString Hex(QRgb rgb)
{
    return QString("%1").arg(rgb & 0xFFFFFF, 6, 16, QChar('0'));
}

// The picture area's pixel (x, y) in the colour the view shows it.
inline QRgb AreaColour(
    const render::WholeImage& image, const render::CodeColours& colours, int64_t x, int64_t y)
{
    const render::ImageRect area = image.Picture();
    return colours[image.CodeAt(area.Left + x, area.Top + y)] & 0xFFFFFF;
}

// Cell pixel (i, j) of the picture area scaled down to w x h, worked out here on its own:
// the exact average of the area's pixels under the cell pixel, each weighted by how much of
// it lies there, rounded half up.
inline QRgb AreaAverage(
    const render::WholeImage& image, const render::CodeColours& colours, int w, int h, int i, int j)
{
    const int64_t W = image.Picture().Width;
    const int64_t H = image.Picture().Height;
    // Cell pixel (i, j) covers [i W / w, (i + 1) W / w) x [j H / h, (j + 1) H / h) of the
    // area; in units of 1 / (w h) of an area pixel every overlap is whole.
    uint64_t sum[3] = {};
    for (int64_t y = 0; y < H; ++y) {
        const int64_t oy = std::min((y + 1) * h, (j + 1) * H) - std::max(y * h, j * H);
        if (oy <= 0)
            continue;
        for (int64_t x = 0; x < W; ++x) {
            const int64_t ox = std::min((x + 1) * w, (i + 1) * W) - std::max(x * w, i * W);
            if (ox <= 0)
                continue;
            const QRgb c = AreaColour(image, colours, x, y);
            const auto weight = static_cast<uint64_t>(ox * oy);
            sum[0] += static_cast<uint64_t>(qRed(c)) * weight;
            sum[1] += static_cast<uint64_t>(qGreen(c)) * weight;
            sum[2] += static_cast<uint64_t>(qBlue(c)) * weight;
        }
    }
    const auto total = static_cast<uint64_t>(W * H);
    auto channel = [&](int k) { return static_cast<int>((sum[k] + total / 2) / total); };
    return qRgb(channel(0), channel(1), channel(2)) & 0xFFFFFF;
}

// Checks `entry`'s cell in `grab` (the viewport's device pixels at `scale`): the square of
// the cell size in device pixels, in the background, with the whole image's picture area in
// its middle, enlarged by the largest whole factor that fits or scaled down to fit (the
// longer side filling the square) as the area average; a marked cell has the corner
// triangle in a colour other than the background; a palette's cell has its word inside the
// square, clear of its edges. Returns an empty string when it holds,
// else the first difference.
// `other`: the entry is decoded from the installation compared with the open one, and the
// square's outer `edge` device pixels (its comparison frame) are left out.
inline QString CheckCell(const Sheeted& s, const QImage& grab, const SheetEntry& e, double scale,
    bool other = false, int edge = 0)
{
    const TMainForm& form = *s.Form;
    const int side = s.Sheet->CellSize();
    const QRect square = s.Sheet->Delegate()->PictureSquare(
        s.View().visualRect(s.Sheet->Model()->index(e.Entry, 0)));
    const int ox = static_cast<int>(std::lround(square.left() * scale));
    const int oy = static_cast<int>(std::lround(square.top() * scale));
    const int n = std::max(1, static_cast<int>(std::lround(side * scale)));

    gamedata::TIndexEntry record;
    (other ? form.State().ComparedFiles().IndexStream : form.IndexStream())
        .ReadRecord(int64_t { e.Entry } * 16, record);
    const render::WholeImage image = render::DecodeWholeImage(
        record, other ? form.State().ComparedGraphics() : form.ViewGraphics());
    const QRgb background = form.ViewBackground().rgb() & 0xFFFFFF;
    const render::CodeColours colours
        = render::ColoursOfCodes(form.GamePalette(), form.ViewRemap(), form.ViewBackground().rgb());
    const render::ImageRect area = image.Picture();
    const int64_t W = area.Width;
    const int64_t H = area.Height;
    int64_t k = 0;
    int64_t pw = 0;
    int64_t ph = 0;
    if (e.Kind == CellKind::Picture) {
        if (W <= n && H <= n) {
            k = std::min(n / W, n / H);
            pw = W * k;
            ph = H * k;
        } else if (W >= H) {
            pw = n;
            ph = std::max<int64_t>(1, std::lround(static_cast<double>(H) * n / W));
        } else {
            ph = n;
            pw = std::max<int64_t>(1, std::lround(static_cast<double>(W) * n / H));
        }
    }
    const int64_t px = (n - pw) / 2;
    const int64_t py = (n - ph) / 2;
    const int m = std::min(
        n, std::max(3, static_cast<int>(std::lround(ContactSheetDelegate::kMarkSize * scale))));
    const QRgb mark = ContactSheetDelegate::MarkColourOn(form.ViewBackground()).rgb() & 0xFFFFFF;
    if (e.Marked && mark == background)
        return "the mark's colour is the background's";
    int textPixels = 0;
    int textAtEdges = 0; // in the square's first or last column: the word cut off there
    for (int dy = 0; dy < n; ++dy) {
        for (int dx = 0; dx < n; ++dx) {
            if (dx < edge || dy < edge || dx >= n - edge || dy >= n - edge)
                continue;
            QRgb want = background;
            if (e.Marked && dy < m && dx >= n - m + dy)
                want = mark;
            else if (dx >= px && dx < px + pw && dy >= py && dy < py + ph)
                want = k > 0
                    ? AreaColour(image, colours, (dx - px) / k, (dy - py) / k)
                    : AreaAverage(image, colours, static_cast<int>(pw), static_cast<int>(ph),
                        static_cast<int>(dx - px), static_cast<int>(dy - py));
            const QRgb got = grab.pixel(ox + dx, oy + dy) & 0xFFFFFF;
            if (e.Kind == CellKind::Palette) {
                textPixels += got != background ? 1 : 0; // the word "palette"
                textAtEdges += got != background && (dx == 0 || dx == n - 1) ? 1 : 0;
                continue;
            }
            if (got != want)
                return QString("entry %1, cell %2 at scale %3: device pixel %4, %5 of its square "
                               "is %6, not %7 (factor %8)")
                    .arg(e.Entry)
                    .arg(side)
                    .arg(scale)
                    .arg(dx)
                    .arg(dy)
                    .arg(Hex(got), Hex(want))
                    .arg(k);
        }
    }
    // The offscreen platform has no fonts on Windows: the word is then not drawn.
    if (e.Kind == CellKind::Palette && textPixels == 0 && !QFontDatabase::families().isEmpty())
        return QString("entry %1: the palette cell says nothing").arg(e.Entry);
    if (textAtEdges > 0)
        return QString("entry %1, cell %2 at scale %3: the word runs into the square's edges")
            .arg(e.Entry)
            .arg(side)
            .arg(scale);
    return {};
}

// Every entry of the table, in every cell size, at `scale`.
inline void CheckEveryCell(double scale)
{
    Sheeted s;
    QCOMPARE(s.View().devicePixelRatioF(), scale);
    for (const int side : TContactSheet::kCellSizes) {
        s.Sheet->SetCellSize(side);
        for (const SheetEntry& e : kSheetEntries) {
            s.View().scrollTo(s.Sheet->Model()->index(e.Entry, 0));
            const QImage grab = s.Grab();
            const QString difference = CheckCell(s, grab, e, scale);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
    }
}

} // namespace sheetfixture
