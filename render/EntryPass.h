#pragma once

#include "EntryMarks.h"
#include "WholeImage.h"

#include <GraphicsSource.h>
#include <SpriteIndex.h>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace render {

// A pass over every entry that learns a few bits of each (EntryMarks): what it is called
// while it runs, how many entries it walks, the bits it owns, and the function that finds
// them for one entry. The function is called off the user-interface thread, entry after entry,
// so whatever it reads must be its own or safe to read from another thread; it must not
// throw.
struct EntryPass {
    std::string Name; // what the progress line says, "Looking for Color 1 and Color 2"
    int64_t Count = 0; // entries 0 to Count - 1
    uint8_t Bits = 0; // the marks it writes; no other bit is touched
    std::function<uint8_t(int64_t entry)> Mark; // within Bits
};

// Walks entries first, first + 1, ... of `pass` while out has room and the pass has entries,
// writing each one's marks into out, and returns how many it walked. `stop` is looked at
// before every entry: once it is set no further entry is begun.
int64_t WalkEntries(
    const EntryPass& pass, int64_t first, std::span<uint8_t> out, const std::atomic<bool>& stop);

// The marks of the colour pass for one decoded entry: kColorsReached, and kUsesColor1 or
// kUsesColor2 when it paints at least one byte of that remap range (whatever scheme is
// chosen: the bytes the file holds, not the colours they are shown in). An image not
// decoded whole is marked kColorsUndecodable instead of either colour: the pixels that were
// not decoded may hold any byte, so neither its use of a range nor its lack is known.
uint8_t ColorMarksOf(const WholeImage& image);

// The colour pass over `index`'s entries, decoded whole from `graphics` exactly as every
// window decodes them. It keeps its own copy of the index (so the records it reads are its own)
// and reads the graphics file through `graphics` only, which must outlive the pass and
// allow reads from another thread (the open file does: every read names its offset, see
// GraphicsFile).
EntryPass ColorPass(const gamedata::SpriteIndex& index, const gamedata::GraphicsSource* graphics);

} // namespace render
