#pragma once

#include "SpriteWriter.h"

#include <filesystem>
#include <string>
#include <string_view>

// The demo installation's folder: shaped like a Wine prefix with the game installed, so the
// viewer finds a demo set there through WINEPREFIX.
namespace demoset {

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

// Where WriteWinePrefix puts the index and the graphics file inside `folder`.
std::filesystem::path PrefixIndexFile(const std::filesystem::path& folder);
std::filesystem::path PrefixGraphicsFile(const std::filesystem::path& folder);

} // namespace demoset
