#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gamedata {

// Steam lists its game libraries in steamapps/libraryfolders.vdf, in Valve's KeyValues
// text: quoted (or bare) tokens, each key followed by a value or by a block in braces,
// C-style escapes inside quotes, and "//" comments. Today's layout is
//
//   "libraryfolders"
//   {
//       "0" { "path" "/home/me/.local/share/Steam" "apps" { "285310" "123" } }
//       "1" { "path" "/mnt/games/SteamLibrary" }
//   }
//
// and older Steams wrote each library as a plain value of the root block ("1" "/mnt/x").
//
// The library folders the file names, in its order: every "path" value of a block inside
// the root block, and every root-block value whose key is a number. Nothing when the text
// does not parse to its end (a file cut short, a brace too many or too few); the caller
// then uses no library from it.
std::optional<std::vector<std::string>> ParseSteamLibraryFolders(std::string_view vdf);

} // namespace gamedata
