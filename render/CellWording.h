#pragma once

#include "ImageWording.h"
#include "WholeImage.h"

#include <IndexEntry.h>
#include <cstdint>
#include <optional>
#include <string>

namespace render {

// The words a contact sheet's cell carries, in UTF-8: its number, its accessible name, its
// tooltip, and whether it is marked.

// What a screen reader says of a cell, from the record alone: "entry 00231, image 32 × 32",
// "entry 00002, palette", "entry 00006, draws nothing".
std::string CellAccessibleName(int64_t entryNumber, const gamedata::TIndexEntry& entry);

// A cell is marked when its picture is not the whole image: its data runs past the end of
// the graphics file, or the bounded decode cut it (its box or its pixels reach beyond the
// bounds).
bool CellMarked(const WholeImage& image);

// The cell's tooltip: the entry's number, its kind and record (a palette entry's palette
// log line), and, for a marked cell, why it is marked (`graphicsBytes`: the graphics file's
// size, when known).
std::string CellToolTip(
    int64_t entryNumber, const WholeImage& image, std::optional<uint64_t> graphicsBytes);

// The contact sheet's status line for its current cell, from the record alone: "Entry 00123 ·
// run-length · 32 × 32 · Xoff -16 · Yoff -16 · Flags 0005"; a palette's ends with its log
// line.
std::string CellStatusText(int64_t entryNumber, const gamedata::TIndexEntry& entry);
// The same without its number: "run-length · 32 × 32 · Xoff -16 · Yoff -16 · Flags 0005".
std::string EntryDescriptionText(const gamedata::TIndexEntry& entry);

} // namespace render
