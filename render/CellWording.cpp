/*
 * Turns an index entry, or the image decoded from it, into the short texts shown or spoken for one
 * contact sheet cell. The accessible name and the status line need only the record, so they can be
 * made without decoding. The mark and the tooltip need the decoded image, and the tooltip consults
 * the mark so that a marked cell gets a reason. No state is kept between calls.
 */
#include "CellWording.h"

#include "ImageWording.h"
#include "IndexSummary.h"
#include "SpriteRenderer.h"

namespace render {

namespace {

// The compiler encodes these escapes in its execution character set, so the result is UTF-8 only
// when that set is UTF-8.
constexpr const char* kTimes = " \u00D7 ";
constexpr const char* kDot = " \u00B7 ";

std::string Size(const gamedata::TIndexEntry& entry)
{
    return std::to_string(entry.Width) + kTimes + std::to_string(entry.Height);
}

} // namespace

std::string CellAccessibleName(int64_t entryNumber, const gamedata::TIndexEntry& entry)
{
    std::string name = "entry " + EntryNumberText(entryNumber) + ", ";
    switch (KindOfEntry(entry.Flags)) {
    case EntryKind::Plain:
    case EntryKind::RunLength:
        return name + "image " + Size(entry);
    case EntryKind::Palette:
        return name + "palette";
    case EntryKind::Nothing:
        break;
    }
    return name + "draws nothing";
}

bool CellMarked(const WholeImage& image)
{
    if (!image.Draws())
        return false;
    const ImageRect box = image.Box();
    const ImageRect picture = image.Picture();
    // An empty box is not cut, but a box with an empty picture is. Otherwise one edge is enough: a
    // box ending at 40 across a picture ending at 32 counts as cut.
    const bool boxCut = !box.IsEmpty()
        && (picture.IsEmpty() || box.Right() > picture.Right() || box.Bottom() > picture.Bottom());
    return image.DataPastEnd() || image.DecodeCut() || boxCut;
}

std::string CellToolTip(
    int64_t entryNumber, const WholeImage& image, std::optional<uint64_t> graphicsBytes)
{
    const gamedata::TIndexEntry& entry = image.Entry();
    std::string tip = "Entry " + EntryNumberText(entryNumber) + ": ";
    switch (image.Kind()) {
    case EntryKind::Plain:
    case EntryKind::RunLength:
        tip += std::string(image.Kind() == EntryKind::Plain ? "plain" : "run-length") + " image "
            + Size(entry) + " at " + gamedata::Hex8(entry.StartAddress) + ", Xoff "
            + std::to_string(entry.Xoff) + ", Yoff " + std::to_string(entry.Yoff);
        break;
    // Palettes and entries that draw nothing return here, so the notes on cut data below concern
    // images only.
    case EntryKind::Palette:
        return tip + "palette\n" + PaletteLogLine(entry);
    case EntryKind::Nothing:
        return tip + "Flags " + gamedata::FormatIndexEntry(entry).Flags + ", draws nothing";
    }
    if (image.DataPastEnd()) {
        const std::string size = graphicsBytes
            ? " (" + GroupDigits(static_cast<int64_t>(*graphicsBytes)) + " bytes)"
            : std::string();
        // An address equal to the size is already past the end: in a file of 1000 bytes, 1000
        // draws nothing while 990 may draw a part. With the size unknown, the general wording is
        // used.
        if (graphicsBytes && entry.StartAddress >= *graphicsBytes)
            tip += "\nIt starts past the end of the graphics file" + size + ": nothing is drawn.";
        else
            tip += "\nIts data runs past the end of the graphics file" + size
                + ": only what is there is drawn.";
    }
    // This matches the opening words of a note from ImageNotes, so rewording that note there would
    // make the tooltip report the cut twice.
    bool saysCut = false;
    for (const std::string& note : ImageNotes(image)) {
        tip += "\n" + note;
        saysCut = saysCut || note.starts_with("The image is cut");
    }
    if (CellMarked(image) && !saysCut && !image.DataPastEnd())
        tip += "\nThe image is cut: its box reaches beyond what is decoded.";
    return tip;
}

std::string CellStatusText(int64_t entryNumber, const gamedata::TIndexEntry& entry)
{
    return "Entry " + EntryNumberText(entryNumber) + kDot + EntryDescriptionText(entry);
}

std::string EntryDescriptionText(const gamedata::TIndexEntry& entry)
{
    const gamedata::EntryKind kind = KindOfEntry(entry.Flags);
    std::string text;
    switch (kind) {
    case EntryKind::Plain:
        text += "plain";
        break;
    case EntryKind::RunLength:
        text += "run-length";
        break;
    case EntryKind::Palette:
        text += "palette";
        break;
    case EntryKind::Nothing:
        text += "draws nothing";
        break;
    }
    const gamedata::IndexEntryTexts fields = gamedata::FormatIndexEntry(entry);
    text += kDot + fields.Width + kTimes + fields.Height + kDot + "Xoff " + fields.Xoff + kDot
        + "Yoff " + fields.Yoff + kDot + "Flags " + fields.Flags;
    if (kind == EntryKind::Palette)
        text += kDot + PaletteLogLine(entry);
    return text;
}

} // namespace render
