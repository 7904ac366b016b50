#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gamedata {

// The Wine prefixes that game launchers name in their per-game settings. Each function
// reads one file's text; anything that does not parse, or holds the wrong type where a
// prefix should be, gives no prefix rather than an error.

// Lutris: a game's YAML file (games/<slug>-<id>.yml) names its prefix as
//   game:
//     prefix: /home/me/Games/park
std::optional<std::string> ParseLutrisGamePrefix(std::string_view yaml);

// Heroic: a game's JSON file (GamesConfig/<app>.json) holds one object per game, each
// naming its prefix as "winePrefix": {"<app>": {"winePrefix": "/home/me/Games/Heroic/..."}}.
// The prefixes in the order of the apps' names.
std::vector<std::string> ParseHeroicWinePrefixes(std::string_view json);

// Heroic: the GOG games it installed, in gog_store/installed.json:
//   {"installed": [{"appName": "1207658945", "install_path": "/home/me/Games/Heroic/...",
//                   "platform": "windows", ...}, ...]}
// Heroic downloads a GOG game's files without running its installer, so no registry
// holds their keys. The entries with both names as text, in the file's order.
struct HeroicGogInstall {
    std::string AppName;
    std::string InstallPath;
};
std::vector<HeroicGogInstall> ParseHeroicGogInstalls(std::string_view json);

// A path from a launcher's file (the ones above, Steam's library folders) as a host path:
// "~/x" is below the home folder; other relative paths mean nothing and are dropped, and so
// is text holding a NUL, which names no host path.
std::optional<std::filesystem::path> LauncherPath(
    const std::string& text, const std::filesystem::path& home);

} // namespace gamedata
