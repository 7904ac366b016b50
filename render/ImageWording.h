#pragma once

#include "WholeImage.h"

#include <string>
#include <vector>

namespace render {

// The words the windows show about a whole image, in UTF-8: what one pixel holds, why an
// entry draws nothing, and what the window cannot show of it.

// The entry number as the index field shows it: at least five digits, zero-filled.
std::string EntryNumberText(int64_t entryNumber);

// One line for a pixel, for example "x 15, y 12 (hot spot +21, +16): byte 251, Color 1
// scheme 22 makes it 66, color C76767".
std::string PixelReadoutText(const PixelInfo& pixel);

// Why an entry that draws nothing shows no picture: a palette entry gives its palette log
// line; with no game files loaded there is nothing to draw at all.
std::string NothingDrawnText(const WholeImage& image, bool filesLoaded);

// What a window should say of what it shows of a drawing entry: a decode cut by the bounds,
// a box beyond the shown area, an image that paints nothing. The hot spot has its own note.
std::vector<std::string> ImageNotes(const WholeImage& image);

// Where the hot spot lies from the image's top-left pixel, for a hot spot out of view, for
// example "110 pixels to the left and 120 pixels up from the image's top-left corner (Xoff
// 110, Yoff 120)".
std::string HotSpotWhere(const WholeImage& image);

// The note for a hot spot the window cannot show: beyond the shown area (`beyondShown`), or
// scrolled out of the window's view; `arrow` when an arrow at the view's edge points to it.
std::string HotSpotNote(const WholeImage& image, bool beyondShown, bool arrow);

} // namespace render
