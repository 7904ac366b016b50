#pragma once

#include "RemapColors.h"
#include "TP4pal.h"
#include "ViewSurface.h"

#include <GraphicsSource.h>
#include <IndexEntry.h>
#include <cstdint>
#include <optional>
#include <string>

namespace render {

// The view position of the entry's hot spot; the image's top-left pixel lies at
// (X + Xoff, Y + Yoff). Wide enough for any view size and any record's fields.
struct ViewOrigin {
    int64_t X = 0;
    int64_t Y = 0;
};

// The most runs followed in one run-length row. A run starts at a column from 0 to 255 (one
// byte), so a row whose runs start at different columns has at most 256 of them; every row
// the encoders write stays within this. A damaged row whose last-run bit never comes ends
// here instead of being followed through the rest of the file.
inline constexpr int kMaxRunsPerRow = 256;

// A run starts at a column from 0 to 255 and holds at most 127 pixels, so no run-length row
// paints at or beyond this column of its image, whatever the entry's Width says.
inline constexpr int kRunLengthColumnEnd = 255 + 127;

// What an entry's Flags make of it: gamedata's, shared with the folder's verdict.
using gamedata::EntryKind;
using gamedata::KindOfEntry;

// Centres the hot spot, then pulls the image inside the view: left and top edges first,
// then right and bottom, so an image larger than the view meets its right and bottom edges.
ViewOrigin PlaceEntry(const gamedata::TIndexEntry& entry, int viewWidth, int viewHeight);

// "0001A2B0: 236 entries start at: 10"
std::string PaletteLogLine(const gamedata::TIndexEntry& entry);

// Draws one index entry onto a surface that already holds the background. The entry's bytes
// are read from `graphics` at every call; nothing decoded is kept between calls. Plain images
// (Flags 1, 17) and run-length images (Flags 5, 21) are decoded from `graphics` (null when
// the game's files are not loaded); a palette entry (Flags 8) draws nothing and returns its
// log line; any other Flags value does nothing. Data that runs past the end of the graphics
// file is drawn as far as it goes: a read there delivers no bytes, and the image (for a
// run-length image, the row) ends at that point.
std::optional<std::string> PaintSprite(const gamedata::TIndexEntry& entry,
    const gamedata::GraphicsSource* graphics, const TGamePalette& palette,
    const RemapSelection& remap, ViewSurface& surface);

} // namespace render
