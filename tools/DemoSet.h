#pragma once

#include "SpriteWriter.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The demo installation: sprite files drawn entirely by this code, and a folder shaped like
// a Wine prefix with the game installed, so the viewer can be tried and measured without the
// game's own files.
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

// Where the game sits in the prefix, as its registry values name it.
inline constexpr std::string_view kGameFolder = "C:\\Games\\RollerCoaster Tycoon";

// The prefix's system.reg: the game's key with "Path" and "SetupPath" (the second with a
// trailing backslash), written as Wine writes the file.
std::string SystemRegistryText();

// Writes the prefix into `folder`: system.reg, dosdevices/c: -> ../drive_c and the two data
// files under drive_c/Games/RollerCoaster Tycoon/Data. Each file is written beside its final
// name and then renamed over it, so running again over an earlier result just replaces it.
// A folder that is not empty and was not written by this function is left alone (it may be
// a real prefix). Returns false with a reason on failure.
bool WriteWinePrefix(const std::filesystem::path& folder, const spritewriter::SpriteFileWriter& set,
    std::string& error);

} // namespace demoset
