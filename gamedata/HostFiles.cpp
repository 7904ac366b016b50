/*
 * Finds and reads files whose names may differ in case from those on disk. The exact name is tried
 * first; outside Windows the folder is then scanned, folding ASCII letters only. File-system
 * errors come back as false or nothing.
 */
#include "HostFiles.h"

#include "GraphicsFile.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace gamedata {

bool Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return FoldAscii(x) == FoldAscii(y);
    });
}

std::optional<fs::path> FindEntryIgnoringCase(const fs::path& folder, std::string_view name)
{
    fs::path exact = folder / fs::path(std::string(name));
    if (Exists(exact))
        return exact;
#ifdef _WIN32
    // Windows matches names regardless of case itself (and so does Wine for a Windows
    // program): what the exact name does not find is not there.
    return std::nullopt;
#else
    std::optional<std::string> best;
    std::error_code ec;
    // An error ends the scan but keeps the best match so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        // Directory order is unspecified, so the smallest name in byte order wins: CSG1.DAT before
        // Csg1.dat. Exists follows links, so a dangling one is passed over.
        if (SameIgnoringCase(entry, name) && (!best || entry < *best) && Exists(it->path()))
            best = std::move(entry);
    }
    if (!best)
        return std::nullopt;
    return folder / *best;
#endif
}

std::optional<std::string> ReadTextFile(const fs::path& path, uint64_t maxBytes)
{
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(path, maxBytes, bytes, error))
        return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

} // namespace gamedata
