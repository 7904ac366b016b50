#pragma once

#include "SpriteWriter.h"

#include <cstdint>

// The demo installation's two sets of sprite files, drawn entirely by this code, so the
// viewer can be tried and measured without the game's own files (DemoPrefix.h writes them
// into a folder shaped like a Wine prefix).
namespace demoset {

// A few hundred original pictures that make a pleasant tour when scanned: rotating solids,
// a Ferris wheel, shaded spheres in every colour ramp, gradients, tiles, icons, some pictures
// larger than the view, palettes and entries that draw nothing. Entry 0 is a ringed planet.
// Many pictures use the two remap ranges, so the colour selectors visibly recolour them.
spritewriter::SpriteFileWriter BuildDemoSet();

// As many entries as the game's files hold with the expansion, with about as many bytes of
// graphics: mostly small and medium run-length sprites, some plain ones, some large ones and
// a few palettes. A limited set of pictures is encoded once; every entry still gets its own
// copy of the bytes, so the graphics file has its full size.
inline constexpr size_t kFullSetEntryCount = 69917;
inline constexpr uint64_t kFullSetGraphicsBytes = 40'000'000; // aimed at, not exact
spritewriter::SpriteFileWriter BuildFullSet();

// Another release of `set`, for trying the comparison of two installations: the same
// entries laid out differently (every image's data 4 KiB further on, after filler), except
// that one image in every kAlteredPixelsEvery has one pixel changed (its first plain byte or
// run pixel), one in every kAlteredOffsetsEvery is placed one pixel further right (Xoff), and
// the last kAlteredShorterBy entries are left out.
inline constexpr int64_t kAlteredPixelsEvery = 23;
inline constexpr int64_t kAlteredOffsetsEvery = 37;
inline constexpr int64_t kAlteredShorterBy = 20;
spritewriter::SpriteFileWriter AlteredCopy(const spritewriter::SpriteFileWriter& set);

} // namespace demoset
