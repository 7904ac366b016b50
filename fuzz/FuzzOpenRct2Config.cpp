// OpenRCT2's config.ini as anyone may have edited or cut it: the game's folder it names, if
// any, is text of one line that the file holds under that key, and written back as OpenRCT2
// writes it, it reads the same.
#include <GameFolders.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool HoldsIgnoringCase(std::string_view text, std::string_view lowerName)
{
    for (size_t at = 0; at + lowerName.size() <= text.size(); ++at) {
        bool same = true;
        for (size_t i = 0; same && i < lowerName.size(); ++i) {
            const char c = text[at + i];
            same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c) == lowerName[i];
        }
        if (same)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> path = gamedata::ParseOpenRct2GamePath(text);
    if (!path)
        return 0;
    if (!HoldsIgnoringCase(text, "rct1_path") || !HoldsIgnoringCase(text, "general")
        || path->size() > size
        || path->find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos) {
        std::fprintf(stderr, "a path the file cannot hold: \"%s\"\n", path->c_str());
        std::abort();
    }
    std::string written = "[general]\nrct1_path = \"";
    for (const char c : *path) {
        if (c == '\\' || c == '"')
            written += '\\';
        written += c;
    }
    written += "\"\n";
    if (gamedata::ParseOpenRct2GamePath(written) != path) {
        std::fprintf(stderr, "\"%s\" does not read back as it was written\n", path->c_str());
        std::abort();
    }
    return 0;
}
