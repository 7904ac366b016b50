// A Heroic game file (GamesConfig/<app>.json) as anyone may have edited or cut it: the
// prefixes it names, and the folders they become. Text that is not JSON names none.
#include "LauncherPathCheck.h"

#include <LauncherConfigs.h>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> prefixes = gamedata::ParseHeroicWinePrefixes(text);
    if (prefixes.empty())
        return 0;
    if (!nlohmann::json::accept(text.begin(), text.end()))
        std::abort();
    for (const std::string& prefix : prefixes) {
        if (prefix.empty())
            std::abort();
        fuzzcheck::CheckLauncherPath(prefix);
    }
    return 0;
}
