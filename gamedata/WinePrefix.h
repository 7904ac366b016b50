#pragma once

#include "GameHost.h"
#include "HostFiles.h"
#include "WineRegistry.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gamedata {

// What finding a Wine prefix depends on outside the program. The real host fills it from
// the process environment; tests point it at prefixes they build in a temporary folder.
struct WineEnvironment {
    std::string WinePrefix; // WINEPREFIX; empty when unset
    std::string Home; // the user's home folder; empty when unknown
    std::string ConfigHome; // XDG_CONFIG_HOME; empty: ~/.config
    std::string DataHome; // XDG_DATA_HOME; empty: ~/.local/share
    // Where absolute targets of the prefix's drive links lead: "/" for the real file
    // system, so that the usual z: -> / link maps Z:\home\me to /home/me.
    std::filesystem::path Root = "/";
};

// A larger system.reg is passed over; real ones are a few MiB, rarely tens of MiB.
inline constexpr uint64_t kMaxRegistryFileSize = 64ull * 1024 * 1024;

// The Steam release of the game, whose Proton prefix is tried before the other apps'.
inline constexpr std::string_view kGameSteamAppId = "285310";

// The prefixes the game may be installed in, in the order they are tried. When
// WINEPREFIX is set, that folder and nothing else. Otherwise, of the folders below, each
// that holds a system.reg, once (a folder reached twice, say through ~/.steam/steam and
// ~/.local/share/Steam, counts where it is first reached):
//  1. ~/.wine;
//  2. Steam's Proton prefixes, steamapps/compatdata/<app>/pfx, in every library of a
//     native Steam (~/.steam/steam, $XDG_DATA_HOME/Steam) and of the Flatpak Steam: each
//     Steam folder itself and then the libraries its steamapps/libraryfolders.vdf lists.
//     The game's own app (285310) in every library first, then the other apps, library
//     by library, in name order;
//  3. Lutris: the "prefix" of each game file in $XDG_CONFIG_HOME/lutris/games/*.yml, then
//     in $XDG_DATA_HOME/lutris/games/*.yml, then ~/Games/*;
//  4. Bottles: $XDG_DATA_HOME/bottles/bottles/*, then the Flatpak's
//     ~/.var/app/com.usebottles.bottles/data/bottles/bottles/*;
//  5. Heroic: the "winePrefix" of each game file in $XDG_CONFIG_HOME/heroic/GamesConfig/
//     *.json, then in the Flatpak's ~/.var/app/com.heroicgameslauncher.hgl/config/heroic/
//     GamesConfig/*.json (a Proton prefix's pfx folder when the named folder has no
//     system.reg), then ~/Games/Heroic/Prefixes/* and the folders inside each;
//  6. PlayOnLinux's ~/.PlayOnLinux/wineprefix/*, then CrossOver's ~/.cxoffice/*.
// Folders are taken in name order; a launcher file that cannot be read or does not parse
// is skipped.
std::vector<std::filesystem::path> CandidatePrefixes(const WineEnvironment& env);

// The folders the game may be installed in without a key in any registry, in the order
// they are tried, each handed to `tryFolder` until it answers true. When WINEPREFIX is
// set, only the Windows default folders (GameFolders.h) inside that prefix. Otherwise:
//  1. steamapps/common/RollerCoaster Tycoon Deluxe in every Steam library (those the
//     prefixes are looked for in): the Steam release, whether or not a Proton prefix
//     exists;
//  2. Heroic's GOG installations, the install_path of each entry of
//     $XDG_CONFIG_HOME/heroic/gog_store/installed.json, then of the Flatpak's
//     ~/.var/app/com.heroicgameslauncher.hgl/config/heroic/gog_store/installed.json: the
//     game's own (appName 1207658945) first, then the others;
//  3. inside every candidate prefix, in CandidatePrefixes' order, the Windows default
//     folders mapped through the prefix's drives (those that exist);
//  4. OpenRCT2's $XDG_CONFIG_HOME/OpenRCT2/config.ini: its [general] rct1_path.
// A file that cannot be read or does not parse is skipped, a relative or empty path is
// passed over; folders are handed over whether they exist or not.
void ForEachWineGameFolder(const WineEnvironment& env, const GameFolderVisitor& tryFolder);

// The same folders in the same order, each with where it was found, to be shown: "Steam
// library on /mnt/games", "GOG via Heroic", "Wine prefix ~/.wine" (the home as "~"),
// "OpenRCT2's rct1_path".
using FoundGameFolderVisitor
    = std::function<bool(const std::filesystem::path& folder, const std::string& foundBy)>;
void ForEachFoundGameFolder(const WineEnvironment& env, const FoundGameFolderVisitor& tryFolder);

// `path` with the home folder `home` written as "~".
std::string ShownBelowHome(const std::filesystem::path& path, const std::string& home);

// The key as a 32-bit program sees it in `registry` (`keyPath` as Windows writes it,
// "\Software\Vendor\Product"), or null when it is not there.
const WineRegistryKey* FindMachineKey(const WineRegistry& registry, std::string_view keyPath);

struct PrefixKey {
    std::filesystem::path Prefix;
    WineRegistryKey Key;
};

// The first candidate prefix whose machine registry holds the key, with the key's values.
// A registry that cannot hold the key (KeyNameSearch) is passed over without being parsed.
std::optional<PrefixKey> FindPrefixWithKey(const WineEnvironment& env, std::string_view keyPath);

// The host path of the file or folder that a drive-absolute Windows path ("C:\Games\x")
// names inside the prefix, or nothing when nothing exists there. The drive comes from
// the prefix's dosdevices/<letter>: link (drive_c serves for C: when the link is
// missing). The rest is resolved as Windows would: "\" and "/" both separate, empty
// components and "." are skipped, ".." goes up but never above the drive's root, and each
// component matches a host name regardless of ASCII case, an exact-case match first.
std::optional<std::filesystem::path> MapWindowsPath(const std::filesystem::path& prefix,
    std::string_view windowsPath, const std::filesystem::path& root);

} // namespace gamedata
