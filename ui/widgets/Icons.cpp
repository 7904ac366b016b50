#include "widgets/Icons.h"

#include <QPixmap>
#include <array>
#include <cstdlib>
#include <utility>

namespace {

constexpr QRgb kOpaqueBlack = 0xFF000000u;
constexpr QRgb kTransparent = 0x00000000u;
// The disabled glyph is the classic engraved look: a white copy one pixel down and right,
// under the shape in the button shadow grey.
constexpr QRgb kEngraveLight = 0xFFFFFFFFu;
constexpr QRgb kEngraveShadow = 0xFF808080u;

using ArrowMask = std::array<std::array<bool, kArrowIconSize>, kArrowIconSize>;

// A left-pointing wedge of five columns whose tip is at column `tip` on row 7: column
// tip + i covers rows 7 - i to 7 + i.
void AddWedge(ArrowMask& mask, int tip)
{
    constexpr int kMiddleRow = 7;
    for (int i = 0; i < 5; ++i) {
        for (int row = kMiddleRow - i; row <= kMiddleRow + i; ++row)
            mask[row][tip + i] = true;
    }
}

ArrowMask MakeArrowMask(ArrowKind kind)
{
    ArrowMask mask {};
    switch (kind) {
    case ArrowKind::StepDown:
    case ArrowKind::StepUp:
        AddWedge(mask, 5);
        break;
    case ArrowKind::ScanDown:
    case ArrowKind::ScanUp:
        AddWedge(mask, 3);
        AddWedge(mask, 8);
        break;
    }
    if (kind == ArrowKind::StepUp || kind == ArrowKind::ScanUp) {
        for (auto& row : mask) {
            for (int x = 0; x < kArrowIconSize / 2; ++x)
                std::swap(row[x], row[kArrowIconSize - 1 - x]);
        }
    }
    return mask;
}

// The classic 16 colours of the VGA text modes.
enum Vga {
    Black,
    Blue,
    Green,
    Cyan,
    Red,
    Magenta,
    Brown,
    LightGray,
    DarkGray,
    LightBlue,
    LightGreen,
    LightCyan,
    LightRed,
    LightMagenta,
    Yellow,
    White,
    None = -1,
};

// The picture under the glass: a 6 x 6 board of 3 x 3 cells between one-pixel grid lines,
// holding a four-coloured gem on a transparency checkerboard.
constexpr int kCellPitch = 4;
constexpr int kBoardCells = 6;
constexpr int kBoardSize = kCellPitch * kBoardCells + 1;
constexpr const char* kBoardPattern[kBoardCells] = {
    "..ry..",
    ".rRYy.",
    "rRRYYy",
    "bBBGGg",
    ".bBGg.",
    "..bg..",
};

int BoardColor(int x, int y)
{
    if (x < 0 || y < 0 || x >= kBoardSize || y >= kBoardSize)
        return None;
    if (x % kCellPitch == 0 || y % kCellPitch == 0)
        return DarkGray;
    const int column = x / kCellPitch;
    const int row = y / kCellPitch;
    switch (kBoardPattern[row][column]) {
    case 'r':
        return Red;
    case 'R':
        return LightRed;
    case 'y':
        return Brown;
    case 'Y':
        return Yellow;
    case 'b':
        return Blue;
    case 'B':
        return LightBlue;
    case 'g':
        return Green;
    case 'G':
        return LightGreen;
    default:
        return (row + column) % 2 == 0 ? White : LightGray;
    }
}

// All geometry is in integers on doubled coordinates, where the centre of pixel (x, y) is
// (2x + 1, 2y + 1), so the picture is the same on every compiler.
constexpr int kLensCentre2 = 26; // the lens is centred on the pixel corner (13, 13)
constexpr int kGlassRadius2Sq = 15 * 15; // 7.5 pixels
constexpr int kRimRadius2Sq = 17 * 17; // 8.5 pixels
constexpr int kOuterRadius2Sq = 19 * 19; // 9.5 pixels
constexpr int kGlintRadius2Sq = 12 * 12; // 6 pixels

int ProgramIconColor(int x, int y)
{
    const int dx = 2 * x + 1 - kLensCentre2;
    const int dy = 2 * y + 1 - kLensCentre2;
    const int distanceSq = dx * dx + dy * dy;

    if (distanceSq < kGlassRadius2Sq) {
        // Through the glass the board is magnified twice around the lens centre; a thin
        // arc of light sits in the glass's upper left.
        if (distanceSq >= kGlintRadius2Sq && dx < -4 && dy < -4 && dx + dy < -14)
            return White;
        const int sx = (2 * x + 27) / 4;
        const int sy = (2 * y + 27) / 4;
        return BoardColor(sx, sy);
    }
    if (distanceSq < kRimRadius2Sq)
        return LightGray;
    if (distanceSq < kOuterRadius2Sq)
        return Black;

    // The handle runs down the diagonal from the rim to the bottom-right corner.
    const int across = x - y;
    const int along = x + y;
    if (along >= 38 && along <= 59 && std::abs(across) <= 2) {
        if (along == 59 || std::abs(across) == 2)
            return Black;
        return along < 42 ? DarkGray : Brown;
    }
    return BoardColor(x, y);
}

} // namespace

QImage ArrowImage(ArrowKind kind, QIcon::Mode mode)
{
    const ArrowMask mask = MakeArrowMask(kind);
    QImage image(kArrowIconSize, kArrowIconSize, QImage::Format_ARGB32);
    image.fill(kTransparent);
    for (int y = 0; y < kArrowIconSize; ++y) {
        for (int x = 0; x < kArrowIconSize; ++x) {
            if (!mask[y][x])
                continue;
            if (mode == QIcon::Disabled) {
                if (x + 1 < kArrowIconSize && y + 1 < kArrowIconSize)
                    image.setPixel(x + 1, y + 1, kEngraveLight);
            } else {
                image.setPixel(x, y, kOpaqueBlack);
            }
        }
    }
    if (mode == QIcon::Disabled) {
        for (int y = 0; y < kArrowIconSize; ++y) {
            for (int x = 0; x < kArrowIconSize; ++x) {
                if (mask[y][x])
                    image.setPixel(x, y, kEngraveShadow);
            }
        }
    }
    return image;
}

QIcon ArrowIcon(ArrowKind kind)
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(ArrowImage(kind, QIcon::Normal)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(ArrowImage(kind, QIcon::Disabled)), QIcon::Disabled);
    return icon;
}

const QList<QRgb>& ProgramIconPalette()
{
    // In the order of the Vga names above.
    static const QList<QRgb> palette = {
        0xFF000000u,
        0xFF0000AAu,
        0xFF00AA00u,
        0xFF00AAAAu,
        0xFFAA0000u,
        0xFFAA00AAu,
        0xFFAA5500u,
        0xFFAAAAAAu,
        0xFF555555u,
        0xFF5555FFu,
        0xFF55FF55u,
        0xFF55FFFFu,
        0xFFFF5555u,
        0xFFFF55FFu,
        0xFFFFFF55u,
        0xFFFFFFFFu,
    };
    return palette;
}

QImage ProgramIconImage()
{
    const QList<QRgb>& palette = ProgramIconPalette();
    QImage image(kProgramIconSize, kProgramIconSize, QImage::Format_ARGB32);
    for (int y = 0; y < kProgramIconSize; ++y) {
        for (int x = 0; x < kProgramIconSize; ++x) {
            const int color = ProgramIconColor(x, y);
            image.setPixel(x, y, color == None ? kTransparent : palette[color]);
        }
    }
    return image;
}

QIcon ProgramIcon()
{
    return QIcon(QPixmap::fromImage(ProgramIconImage()));
}
