// libraryfolders.vdf as anyone may have edited or cut it: parsed, and whatever it gives is
// consistent with the text it came from.
#include <SteamLibraries.h>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto folders = gamedata::ParseSteamLibraryFolders(text);
    if (!folders)
        return 0;
    size_t total = 0;
    for (const std::string& folder : *folders)
        total += folder.size();
    // Every folder comes from the text, with escapes only ever shortening it.
    if (total > size)
        std::abort();
    return 0;
}
