#pragma once

#include "WinePrefix.h"

#include <filesystem>
#include <string>
#include <vector>

namespace gamedata {

// An installation of the game on this computer, and where it was found.
struct GameInstallation {
    std::filesystem::path Folder; // the game's folder, as found (not resolved)
    std::string FoundBy; // "Steam library on /mnt/games", "Wine prefix ~/.wine", ...
};

// Every installation the viewer's own search finds, not only the first: the folder the
// game's registry key names in the first prefix that holds the key ("Registry key in Wine
// prefix ~/.wine"), then every folder of ForEachFoundGameFolder, in its order. Only folders
// that hold the game's files (JudgeFolder), each once however it was reached. Reads the
// launchers' files and registries: not for the GUI thread.
std::vector<GameInstallation> FindGameInstallations(const WineEnvironment& env);

} // namespace gamedata
