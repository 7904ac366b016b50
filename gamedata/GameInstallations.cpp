/*
 * Gathers game folders from two sources, the registry key of a Wine prefix and then the folder
 * search. Both pass through one filter, which drops duplicates and folders judged not to hold the
 * game. The registry goes first, so its description is kept when the search reaches the same
 * folder again.
 */
#include "GameInstallations.h"

#include "FolderVerdict.h"
#include "GameFiles.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace gamedata {

std::vector<GameInstallation> FindGameInstallations(const WineEnvironment& env)
{
    std::vector<GameInstallation> found;
    std::vector<fs::path> seen; // by identity, links resolved
    const auto add = [&](const fs::path& folder, const std::string& foundBy) {
        std::error_code ec;
        fs::path identity = fs::weakly_canonical(folder, ec);
        // When links cannot be resolved, only the spelling is normalized: /a/../b becomes /b.
        if (ec)
            identity = folder.lexically_normal();
        // Rejected folders are not remembered, so one reached twice is judged twice.
        if (std::find(seen.begin(), seen.end(), identity) != seen.end()
            || !JudgeFolder(folder).HoldsGame())
            return;
        seen.push_back(std::move(identity));
        found.push_back({ folder, foundBy });
    };

    if (const std::optional<PrefixKey> key = FindPrefixWithKey(env, kGameRegistryKey)) {
        const RegistryValue setupPath = key->Key.Read(kIndexFolderValue);
        if (setupPath.Kind == RegistryValueKind::String && !setupPath.Text.empty()) {
            if (const std::optional<fs::path> folder
                = MapWindowsPath(key->Prefix, setupPath.Text, env.Root))
                add(*folder,
                    "Registry key in Wine prefix " + ShownBelowHome(key->Prefix, env.Home));
        }
    }
    ForEachFoundGameFolder(env, [&](const fs::path& folder, const std::string& foundBy) {
        add(folder, foundBy);
        return false; // every one, not only the first
    });
    return found;
}

} // namespace gamedata
