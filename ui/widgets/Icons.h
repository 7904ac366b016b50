#pragma once

#include <QIcon>
#include <QImage>

// The four arrow buttons' glyphs: Down points left, Up points right; the step buttons
// carry a single arrow, the scan buttons a double wedge.
enum class ArrowKind { ScanDown, StepDown, StepUp, ScanUp };

inline constexpr int kArrowIconSize = 16;
inline constexpr int kProgramIconSize = 32;

// A 16 x 16 glyph with a Normal and a Disabled pixmap, drawn pixel by pixel on a transparent
// background.
QIcon ArrowIcon(ArrowKind kind);
QImage ArrowImage(ArrowKind kind, QIcon::Mode mode);

// The program's 32 x 32 picture: a magnifying glass over a grid of coloured pixels. Every
// opaque pixel is one of the 16 colours of ProgramIconPalette(); the rest is transparent.
QImage ProgramIconImage();
QIcon ProgramIcon();
const QList<QRgb>& ProgramIconPalette();
