// Heroic's gog_store/installed.json as anyone may have edited or cut it: the GOG games it
// lists, and the folders their install paths become. Text that is not JSON lists none.
#include "LauncherPathCheck.h"

#include <LauncherConfigs.h>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<gamedata::HeroicGogInstall> installs = gamedata::ParseHeroicGogInstalls(text);
    if (installs.empty())
        return 0;
    if (!nlohmann::json::accept(text.begin(), text.end()))
        std::abort();
    for (const gamedata::HeroicGogInstall& install : installs)
        fuzzcheck::CheckLauncherPath(install.InstallPath);
    return 0;
}
