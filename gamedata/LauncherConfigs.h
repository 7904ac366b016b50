#pragma once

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

} // namespace gamedata
