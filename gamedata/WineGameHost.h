#pragma once

#include "GameHost.h"
#include "WinePrefix.h"

#include <filesystem>
#include <optional>

namespace gamedata {

// The game as Wine sees it: the machine registry and drives of the prefix the game is
// installed in. The prefix is chosen when a key is opened (the first candidate prefix
// that holds the key) and file names are then looked up in that prefix.
class WineGameHost final : public GameHost {
public:
    explicit WineGameHost(WineEnvironment env);

    std::unique_ptr<RegistryKey> OpenMachineKey(std::string_view keyPath) override;
    std::optional<std::filesystem::path> FindFile(std::string_view windowsPath) override;
    void ForEachGameFolder(const GameFolderVisitor& tryFolder) override;

    // The prefix file names are looked up in: the one the last opened key came from, or
    // before that the first candidate. Nothing when there is no candidate at all.
    std::optional<std::filesystem::path> Prefix() const;

private:
    WineEnvironment m_env;
    std::optional<std::filesystem::path> m_prefix; // set once a key was found
};

// The environment of this process: WINEPREFIX, HOME (or the home folder in the user
// database when HOME is not set), XDG_CONFIG_HOME and XDG_DATA_HOME.
WineEnvironment ProcessWineEnvironment();

} // namespace gamedata
