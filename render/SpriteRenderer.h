#pragma once

#include "RemapColors.h"
#include "TP4pal.h"
#include "ViewSurface.h"

#include <IndexEntry.h>
#include <GraphicsSource.h>

#include <optional>
#include <string>

namespace render {

// The view position of the entry's hot spot; the image's top-left pixel lies at
// (X + Xoff, Y + Yoff).
struct ViewOrigin {
    int X = 0;
    int Y = 0;
};

// Centres the hot spot, then pulls the image inside the view: left and top edges first,
// then right and bottom, so an image larger than the view meets its right and bottom edges.
ViewOrigin PlaceEntry(const gamedata::TIndexEntry& entry, int viewWidth, int viewHeight);

// "0001A2B0: 236 entries start at: 10"
std::string PaletteLogLine(const gamedata::TIndexEntry& entry);

// Draws one index entry onto a surface that already holds the background. Plain images
// (Flags 1, 17) and run-length images (Flags 5, 21) are decoded from `graphics` (null when
// the game's files are not loaded); a palette entry (Flags 8) draws nothing and returns its
// log line; any other Flags value does nothing.
std::optional<std::string> PaintSprite(const gamedata::TIndexEntry& entry,
    const gamedata::GraphicsSource* graphics, const TGamePalette& palette,
    const RemapSelection& remap, ViewSurface& surface);

} // namespace render
