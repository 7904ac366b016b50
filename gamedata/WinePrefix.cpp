#include "WinePrefix.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace gamedata {

namespace {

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

bool Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

// Reads at most `maxBytes` of a file; nothing when it cannot be opened.
std::optional<std::string> ReadPrefixOfFile(const fs::path& path, uint64_t maxBytes)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    const uint64_t size = fs::file_size(path, ec);
    if (ec)
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string text(static_cast<size_t>(std::min(size, maxBytes)), '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad())
        return std::nullopt;
    text.resize(static_cast<size_t>(file.gcount())); // the file may have shrunk meanwhile
    return text;
}

// The Proton prefixes of one Steam folder, in app order.
void AddProtonPrefixes(
    const fs::path& steam, std::vector<fs::path>& seenSteams, std::vector<fs::path>& out)
{
    std::error_code ec;
    const fs::path compatdata = steam / "steamapps" / "compatdata";
    if (!fs::is_directory(compatdata, ec))
        return;
    const fs::path canonical = fs::weakly_canonical(compatdata, ec);
    const fs::path& identity = ec ? compatdata : canonical;
    if (std::find(seenSteams.begin(), seenSteams.end(), identity) != seenSteams.end())
        return;
    seenSteams.push_back(identity);

    std::vector<std::string> apps;
    for (fs::directory_iterator it(compatdata, ec), end; !ec && it != end; it.increment(ec))
        apps.push_back(it->path().filename().string());
    std::sort(apps.begin(), apps.end());
    for (const std::string& app : apps) {
        const fs::path pfx = compatdata / app / "pfx";
        if (fs::is_directory(pfx, ec))
            out.push_back(pfx);
    }
}

// The folder that holds drive `letter` of the prefix, or nothing.
std::optional<fs::path> DriveFolder(const fs::path& prefix, char letter, const fs::path& root)
{
    const fs::path dosdevices = prefix / "dosdevices";
    const char lower = FoldAscii(letter);
    const char upper = static_cast<char>(lower - 'a' + 'A');
    for (const char c : { lower, upper }) {
        const fs::path link = dosdevices / (std::string(1, c) + ':');
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(link, ec);
        if (ec || !fs::exists(status))
            continue;
        if (!fs::is_symlink(status))
            return link;
        const fs::path target = fs::read_symlink(link, ec);
        if (ec)
            return std::nullopt;
        if (!target.is_absolute())
            return dosdevices / target;
        const fs::path below = target.relative_path();
        return below.empty() ? root : root / below;
    }
    if (lower == 'c')
        return prefix / "drive_c";
    return std::nullopt;
}

// The entry of `folder` named `name` regardless of ASCII case; the exact name first,
// then the first match in name order so that the choice does not depend on the order
// the folder lists its entries in.
std::optional<fs::path> FindEntry(const fs::path& folder, std::string_view name)
{
    fs::path exact = folder / fs::path(std::string(name));
    if (Exists(exact))
        return exact;
    std::optional<std::string> best;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (SameIgnoringCase(entry, name) && (!best || entry < *best) && Exists(it->path()))
            best = std::move(entry);
    }
    if (!best)
        return std::nullopt;
    return folder / *best;
}

} // namespace

std::vector<fs::path> CandidatePrefixes(const WineEnvironment& env)
{
    if (!env.WinePrefix.empty())
        return { fs::path(env.WinePrefix) };
    std::vector<fs::path> prefixes;
    if (env.Home.empty())
        return prefixes;
    const fs::path home(env.Home);
    prefixes.push_back(home / ".wine");
    std::vector<fs::path> seenSteams;
    for (const fs::path& steam : { home / ".steam" / "steam", home / ".local" / "share" / "Steam",
             home / ".var" / "app" / "com.valvesoftware.Steam" / ".local" / "share" / "Steam" })
        AddProtonPrefixes(steam, seenSteams, prefixes);
    return prefixes;
}

std::optional<WineRegistry> ReadMachineRegistry(
    const fs::path& prefix, std::span<const std::string_view> onlyKeys)
{
    const std::optional<std::string> text
        = ReadPrefixOfFile(prefix / "system.reg", kMaxRegistryFileSize);
    if (!text)
        return std::nullopt;
    return WineRegistry::Parse(*text, onlyKeys);
}

const WineRegistryKey* FindMachineKey(const WineRegistry& registry, std::string_view keyPath)
{
    for (const std::string& view : RegistryKeyViews(keyPath, registry.Is64Bit())) {
        if (const WineRegistryKey* key = registry.FindKey(view))
            return key;
    }
    return nullptr;
}

std::optional<PrefixKey> FindPrefixWithKey(const WineEnvironment& env, std::string_view keyPath)
{
    // Both views are kept while parsing; which one counts is known once the file says
    // whether the prefix is 64-bit.
    const std::vector<std::string> views = RegistryKeyViews(keyPath, true);
    const std::vector<std::string_view> onlyKeys(views.begin(), views.end());
    for (const fs::path& prefix : CandidatePrefixes(env)) {
        const std::optional<WineRegistry> registry = ReadMachineRegistry(prefix, onlyKeys);
        if (!registry)
            continue;
        if (const WineRegistryKey* key = FindMachineKey(*registry, keyPath))
            return PrefixKey { prefix, *key };
    }
    return std::nullopt;
}

std::optional<fs::path> MapWindowsPath(
    const fs::path& prefix, std::string_view windowsPath, const fs::path& root)
{
    const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    if (windowsPath.size() < 2 || windowsPath[1] != ':'
        || windowsPath.find('\0') != std::string_view::npos)
        return std::nullopt;
    const char letter = FoldAscii(windowsPath[0]);
    if (letter < 'a' || letter > 'z')
        return std::nullopt;
    if (windowsPath.size() > 2 && !isSeparator(windowsPath[2]))
        return std::nullopt; // "C:name" is relative to a current folder we do not have

    // Windows tidies a full path by its text alone before looking at any folder.
    std::vector<std::string_view> components;
    size_t pos = 2;
    while (pos < windowsPath.size()) {
        size_t end = pos;
        while (end < windowsPath.size() && !isSeparator(windowsPath[end]))
            ++end;
        const std::string_view component = windowsPath.substr(pos, end - pos);
        pos = end + 1;
        if (component.empty() || component == ".")
            continue;
        if (component == "..") {
            if (!components.empty())
                components.pop_back();
            continue;
        }
        components.push_back(component);
    }

    std::optional<fs::path> path = DriveFolder(prefix, letter, root);
    for (const std::string_view component : components) {
        if (!path)
            break;
        path = FindEntry(*path, component);
    }
    if (!path || !Exists(*path))
        return std::nullopt;
    return path;
}

} // namespace gamedata
