#pragma once

#include "WineRegistry.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gamedata {

// What finding a Wine prefix depends on outside the program. The real host fills it from
// the process environment; tests point it at prefixes they build in a temporary folder.
struct WineEnvironment {
    std::string WinePrefix; // WINEPREFIX; empty when unset
    std::string Home; // the user's home folder; empty when unknown
    // Where absolute targets of the prefix's drive links lead: "/" for the real file
    // system, so that the usual z: -> / link maps Z:\home\me to /home/me.
    std::filesystem::path Root = "/";
};

// system.reg is read up to this size; real ones are a few MiB, rarely tens of MiB.
inline constexpr uint64_t kMaxRegistryFileSize = 64ull * 1024 * 1024;

// The prefixes the game may be installed in, in the order they are tried: the folder
// WINEPREFIX names when it is set (and nothing else); otherwise ~/.wine, then the Proton
// prefixes of Steam (steamapps/compatdata/<app>/pfx) in a native and a Flatpak Steam,
// each Steam's apps in name order. A Steam folder reached twice (~/.steam/steam is
// usually a link to ~/.local/share/Steam) is listed once.
std::vector<std::filesystem::path> CandidatePrefixes(const WineEnvironment& env);

// Reads the prefix's HKEY_LOCAL_MACHINE (system.reg), keeping only the values of the
// named keys. Returns nothing when the file cannot be read or is not a registry.
std::optional<WineRegistry> ReadMachineRegistry(
    const std::filesystem::path& prefix, std::span<const std::string_view> onlyKeys);

// The key as a 32-bit program sees it in `registry` (`keyPath` as Windows writes it,
// "\Software\Vendor\Product"), or null when it is not there.
const WineRegistryKey* FindMachineKey(const WineRegistry& registry, std::string_view keyPath);

struct PrefixKey {
    std::filesystem::path Prefix;
    WineRegistryKey Key;
};

// The first candidate prefix whose machine registry holds the key, with the key's values.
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
