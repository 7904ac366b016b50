// A Lutris game file as anyone may have edited or cut it: the prefix it names, and the folder
// that becomes. The YAML library throws on text it cannot parse; nothing may escape the
// reader, which then names no prefix.
#include "LauncherPathCheck.h"

#include <LauncherConfigs.h>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <yaml-cpp/yaml.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> prefix = gamedata::ParseLutrisGamePrefix(text);
    if (!prefix)
        return 0;
    if (prefix->empty())
        std::abort();
    // Only text the library parses names a prefix (parsed again only here: the library
    // takes most of each run's time).
    try {
        (void)YAML::Load(std::string(text));
    } catch (const YAML::Exception&) {
        std::abort();
    }
    fuzzcheck::CheckLauncherPath(*prefix);
    return 0;
}
