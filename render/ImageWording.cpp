/*
 * Turns the numbers and states of a decoded image into the sentences shown to the user. The
 * functions build their text from their arguments alone, so they can be called in any order. Small
 * helpers supply signs, plurals and hex colours, and HotSpotNote wraps the position that
 * HotSpotWhere words.
 */
#include "ImageWording.h"

#include <IndexEntry.h>
#include <cstdio>
#include <cstdlib>

namespace render {

namespace {

// Only a positive value needs its sign added: std::to_string writes the minus itself, and 0 stays
// bare.
std::string Signed(int64_t v)
{
    return v > 0 ? "+" + std::to_string(v) : std::to_string(v);
}

// The lowest byte of the colour is printed first, so 0x006767C7 reads C76767. Six digits and the
// terminating zero fill the seven bytes exactly, which holds because each channel is masked to 8
// bits.
std::string Rrggbb(Color colour)
{
    char text[7];
    std::snprintf(text, sizeof text, "%02X%02X%02X", static_cast<unsigned>(colour & 0xFFu),
        static_cast<unsigned>((colour >> 8) & 0xFFu),
        static_cast<unsigned>((colour >> 16) & 0xFFu));
    return text;
}

std::string Pixels(int64_t n)
{
    return std::to_string(n) + (n == 1 ? " pixel" : " pixels");
}

} // namespace

std::string EntryNumberText(int64_t entryNumber)
{
    std::string text = std::to_string(entryNumber);
    // 42 gets three zeros and reads 00042. Without this test the unsigned subtraction would wrap
    // for numbers of six digits or more.
    if (text.size() < 5)
        text.insert(0, 5 - text.size(), '0');
    return text;
}

std::string PixelReadoutText(const PixelInfo& p)
{
    std::string text = "x " + std::to_string(p.X) + ", y " + std::to_string(p.Y) + " (hot spot "
        + Signed(p.FromHotSpotX) + ", " + Signed(p.FromHotSpotY) + "): ";
    // Background and transparent pixels return from here; only a painted one goes on to its byte,
    // remap and colour.
    switch (p.State) {
    case PixelState::Background:
        return text + "background";
    case PixelState::Transparent:
        return text + "byte 0, transparent";
    case PixelState::Painted:
        break;
    }
    text += "byte " + std::to_string(p.Byte);
    if (p.Range != RemapRange::None) {
        text += ", Color " + std::to_string(p.Range == RemapRange::Color1 ? 1 : 2) + " scheme "
            + std::to_string(p.Scheme) + " makes it " + std::to_string(p.Index);
    }
    return text + ", color " + Rrggbb(p.Colour);
}

std::string NothingDrawnText(const WholeImage& image, bool filesLoaded)
{
    // Tested before the entry's kind, so that missing game files are not explained by the entry's
    // Flags.
    if (!filesLoaded)
        return "No game files are loaded: open the game's folder from the File menu, or drop "
               "it onto the main window.";
    if (image.Kind() == EntryKind::Palette && image.PaletteLine())
        return "Palette entry, not drawn:\n" + *image.PaletteLine();
    return "Flags " + gamedata::FormatIndexEntry(image.Entry()).Flags
        + ": this entry draws nothing.";
}

std::vector<std::string> ImageNotes(const WholeImage& image)
{
    std::vector<std::string> notes;
    if (!image.Draws())
        return notes;
    const ImageRect canvas = image.Canvas();
    if (image.DecodeCut()) {
        // A run-length cut is told in rows, since it is the row count that falls short; any other
        // cut is told in width and height.
        if (image.Kind() == EntryKind::RunLength)
            notes.emplace_back("The image is cut: only the first " + std::to_string(canvas.Height)
                + " of its " + std::to_string(image.RowCount()) + " rows are decoded.");
        else
            notes.emplace_back("The image is cut: only " + std::to_string(canvas.Width) + " \u00D7 "
                + std::to_string(canvas.Height) + " of its " + std::to_string(image.Entry().Width)
                + " \u00D7 " + std::to_string(image.Entry().Height) + " pixels are decoded.");
    } else if (image.ShownCut() && image.HotSpotShown()) {
        // Reached only when the decode itself was not cut, so the two cut notes never appear
        // together. When the hot spot is not shown, this note is left out too, and HotSpotNote is
        // there to say that something lies beyond.
        notes.emplace_back("The image is cut: its box reaches beyond what is shown.");
    }
    if (image.Painted().IsEmpty())
        notes.emplace_back("This image paints no pixels.");
    return notes;
}

// An axis is worded only when it is off zero: x -110 with y 0 gives "110 pixels to the left from
// the image's top-left corner", and 0 on both gives "at the image's top-left corner". The sign
// picks the direction, so the distance is written without it.
std::string HotSpotWhere(const WholeImage& image)
{
    const int64_t x = image.HotSpotX();
    const int64_t y = image.HotSpotY();
    std::string where;
    if (x != 0)
        where = Pixels(std::llabs(x)) + (x < 0 ? " to the left" : " to the right");
    if (y != 0)
        where += (where.empty() ? "" : " and ") + Pixels(std::llabs(y)) + (y < 0 ? " up" : " down");
    if (where.empty())
        where = "at";
    else
        where += " from";
    return where + " the image's top-left corner (Xoff " + std::to_string(image.Entry().Xoff)
        + ", Yoff " + std::to_string(image.Entry().Yoff) + ")";
}

std::string HotSpotNote(const WholeImage& image, bool beyondShown, bool arrow)
{
    return std::string(beyondShown ? "The hot spot lies beyond what is shown, "
                                   : "The hot spot is out of view, ")
        + HotSpotWhere(image) + (arrow ? "; the arrow at the edge points to it." : ".");
}

} // namespace render
