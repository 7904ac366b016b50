#include "WinePrefix.h"

#include "GameFolders.h"
#include "GraphicsFile.h"
#include "HostFiles.h"
#include "LauncherConfigs.h"
#include "SteamLibraries.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace gamedata {

namespace {

// Whether the file at `path` may hold the key `search` looks for, read piece by piece
// into `buffer` (which the caller keeps from file to file) so that a registry without the
// key is passed over without being held whole or parsed. False when it cannot be read or
// is larger than `maxBytes`.
bool FileMayHoldKey(const fs::path& path, uint64_t maxBytes, const KeyNameSearch& search,
    std::vector<uint8_t>& buffer)
{
    constexpr size_t kPiece = 256 * 1024;
    std::string error;
    const std::unique_ptr<GraphicsFile> file = GraphicsFile::Open(path, error);
    if (!file)
        return false;
    const std::optional<uint64_t> size = file->Size(error);
    if (!size || *size > maxBytes)
        return false;
    const size_t keep = search.Length() > 0 ? search.Length() - 1 : 0;
    buffer.resize(keep + kPiece);
    size_t kept = 0; // bytes at the buffer's start carried over from the piece before
    uint64_t offset = 0;
    while (offset <= maxBytes) {
        const std::optional<size_t> got
            = file->ReadSome(offset, std::span(buffer).subspan(kept, kPiece), error);
        if (!got)
            return false;
        if (*got == 0)
            return false;
        offset += *got;
        const size_t filled = kept + *got;
        if (search.In(std::string_view(reinterpret_cast<const char*>(buffer.data()), filled)))
            return true;
        kept = std::min(keep, filled);
        std::copy(buffer.begin() + static_cast<std::ptrdiff_t>(filled - kept),
            buffer.begin() + static_cast<std::ptrdiff_t>(filled), buffer.begin());
    }
    return false;
}

// The entries of `folder` in name order; none when it cannot be listed.
std::vector<fs::path> FolderEntries(const fs::path& folder)
{
    std::vector<fs::path> entries;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The files of `folder` whose names end in `extension`, in name order.
std::vector<fs::path> FilesEndingIn(const fs::path& folder, std::string_view extension)
{
    std::vector<fs::path> files;
    for (fs::path& entry : FolderEntries(folder)) {
        if (entry.extension() == extension)
            files.push_back(std::move(entry));
    }
    return files;
}

// A folder reached by two ways is the same folder: links resolved where they exist.
fs::path Identity(const fs::path& path)
{
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : canonical;
}

// Folders listed so far, by identity, so that each is listed once.
class SeenFolders {
public:
    // True the first time a folder is seen, by whichever way it is reached.
    bool IsNew(const fs::path& folder)
    {
        fs::path identity = Identity(folder);
        if (std::find(m_seen.begin(), m_seen.end(), identity) != m_seen.end())
            return false;
        m_seen.push_back(std::move(identity));
        return true;
    }

private:
    std::vector<fs::path> m_seen;
};

// Collects candidate prefixes in order, each once, each holding a system.reg.
class PrefixList {
public:
    // Adds `folder` when it holds a system.reg and is not listed yet.
    void Add(const fs::path& folder)
    {
        if (Exists(folder / "system.reg") && m_seen.IsNew(folder))
            m_prefixes.push_back(folder);
    }

    // Adds each folder inside `parent`, in name order.
    void AddEach(const fs::path& parent)
    {
        for (const fs::path& folder : FolderEntries(parent))
            Add(folder);
    }

    std::vector<fs::path> Take() { return std::move(m_prefixes); }

private:
    std::vector<fs::path> m_prefixes;
    SeenFolders m_seen;
};

// The Steam libraries of every Steam folder: the folder itself, then those its
// libraryfolders.vdf lists; each library once.
std::vector<fs::path> SteamLibraries(const std::vector<fs::path>& steams, const fs::path& home)
{
    std::vector<fs::path> libraries;
    SeenFolders seen;
    const auto add = [&](const fs::path& library) {
        std::error_code ec;
        if (fs::is_directory(library / "steamapps", ec) && seen.IsNew(library))
            libraries.push_back(library);
    };
    for (const fs::path& steam : steams) {
        add(steam);
        const std::optional<std::string> vdf
            = ReadTextFile(steam / "steamapps" / "libraryfolders.vdf", kMaxLauncherFileSize);
        if (!vdf)
            continue;
        for (const std::string& folder :
            ParseSteamLibraryFolders(*vdf).value_or(std::vector<std::string> {})) {
            if (const std::optional<fs::path> library = LauncherPath(folder, home))
                add(*library);
        }
    }
    return libraries;
}

// The folders below the home where the launchers keep their files.
struct UserFolders {
    fs::path home;
    fs::path config; // $XDG_CONFIG_HOME, else ~/.config
    fs::path data; // $XDG_DATA_HOME, else ~/.local/share
    fs::path flatpaks; // the Flatpak apps' own homes
};

UserFolders UserFoldersOf(const WineEnvironment& env)
{
    const fs::path home(env.Home);
    return { home, env.ConfigHome.empty() ? home / ".config" : fs::path(env.ConfigHome),
        env.DataHome.empty() ? home / ".local" / "share" : fs::path(env.DataHome),
        home / ".var" / "app" };
}

// Every library of the native Steam (~/.steam/steam, $XDG_DATA_HOME/Steam) and of the
// Flatpak Steam.
std::vector<fs::path> SteamLibrariesOf(const UserFolders& user)
{
    return SteamLibraries(
        { user.home / ".steam" / "steam", user.data / "Steam",
            user.flatpaks / "com.valvesoftware.Steam" / ".local" / "share" / "Steam" },
        user.home);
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

} // namespace

std::vector<fs::path> CandidatePrefixes(const WineEnvironment& env)
{
    if (!env.WinePrefix.empty())
        return { fs::path(env.WinePrefix) };
    if (env.Home.empty())
        return {};
    const UserFolders user = UserFoldersOf(env);
    const fs::path& home = user.home;
    const fs::path& config = user.config;
    const fs::path& data = user.data;
    const fs::path& flatpaks = user.flatpaks;
    PrefixList prefixes;

    prefixes.Add(home / ".wine");

    const std::vector<fs::path> libraries = SteamLibrariesOf(user);
    for (const fs::path& library : libraries)
        prefixes.Add(library / "steamapps" / "compatdata" / std::string(kGameSteamAppId) / "pfx");
    for (const fs::path& library : libraries) {
        for (const fs::path& app : FolderEntries(library / "steamapps" / "compatdata"))
            prefixes.Add(app / "pfx");
    }

    for (const fs::path& games : { config / "lutris" / "games", data / "lutris" / "games" }) {
        for (const fs::path& file : FilesEndingIn(games, ".yml")) {
            const std::optional<std::string> yaml = ReadTextFile(file, kMaxLauncherFileSize);
            if (!yaml)
                continue;
            if (const std::optional<std::string> prefix = ParseLutrisGamePrefix(*yaml)) {
                if (const std::optional<fs::path> folder = LauncherPath(*prefix, home))
                    prefixes.Add(*folder);
            }
        }
    }
    prefixes.AddEach(home / "Games");

    prefixes.AddEach(data / "bottles" / "bottles");
    prefixes.AddEach(flatpaks / "com.usebottles.bottles" / "data" / "bottles" / "bottles");

    for (const fs::path& games : { config / "heroic" / "GamesConfig",
             flatpaks / "com.heroicgameslauncher.hgl" / "config" / "heroic" / "GamesConfig" }) {
        for (const fs::path& file : FilesEndingIn(games, ".json")) {
            const std::optional<std::string> json = ReadTextFile(file, kMaxLauncherFileSize);
            if (!json)
                continue;
            for (const std::string& prefix : ParseHeroicWinePrefixes(*json)) {
                if (const std::optional<fs::path> folder = LauncherPath(prefix, home))
                    prefixes.Add(Exists(*folder / "system.reg") ? *folder : *folder / "pfx");
            }
        }
    }
    for (const fs::path& folder : FolderEntries(home / "Games" / "Heroic" / "Prefixes")) {
        prefixes.Add(folder);
        prefixes.AddEach(folder);
    }

    prefixes.AddEach(home / ".PlayOnLinux" / "wineprefix");
    prefixes.AddEach(home / ".cxoffice");
    return prefixes.Take();
}

std::string ShownBelowHome(const fs::path& path, const std::string& home)
{
    std::string text = path.string();
    if (!home.empty() && (text == home || text.starts_with(home + "/")))
        return "~" + text.substr(home.size());
    return text;
}

void ForEachFoundGameFolder(const WineEnvironment& env, const FoundGameFolderVisitor& tryFolder)
{
    // The releases' default folders on Windows, inside one prefix: those that exist.
    const auto tryDefaultFolders = [&](const fs::path& prefix) {
        for (const WindowsDefaultFolder& folder : kWindowsDefaultFolders) {
            const std::string_view base = folder.Base == WindowsBaseFolder::DriveC ? "C:"
                : folder.Base == WindowsBaseFolder::ProgramFilesX86 ? "C:\\Program Files (x86)"
                                                                    : "C:\\Program Files";
            const std::optional<fs::path> found = MapWindowsPath(
                prefix, std::string(base) + "\\" + std::string(folder.Below), env.Root);
            if (found && tryFolder(*found, "Wine prefix " + ShownBelowHome(prefix, env.Home)))
                return true;
        }
        return false;
    };
    if (!env.WinePrefix.empty()) {
        tryDefaultFolders(fs::path(env.WinePrefix));
        return;
    }
    if (env.Home.empty())
        return;
    const UserFolders user = UserFoldersOf(env);

    // 1. The Steam release, in every Steam library, started under Proton or not.
    for (const fs::path& library : SteamLibrariesOf(user)) {
        if (tryFolder(library / "steamapps" / "common" / std::string(kSteamGameFolder),
                "Steam library on " + ShownBelowHome(library, env.Home)))
            return;
    }

    // 2. Heroic's GOG installations: the game's own entry first, in both files, then the
    // others.
    std::vector<HeroicGogInstall> installs;
    for (const fs::path& file : { user.config / "heroic" / "gog_store" / "installed.json",
             user.flatpaks / "com.heroicgameslauncher.hgl" / "config" / "heroic" / "gog_store"
                 / "installed.json" }) {
        if (const std::optional<std::string> json = ReadTextFile(file, kMaxLauncherFileSize)) {
            std::vector<HeroicGogInstall> more = ParseHeroicGogInstalls(*json);
            installs.insert(installs.end(), std::make_move_iterator(more.begin()),
                std::make_move_iterator(more.end()));
        }
    }
    std::stable_partition(installs.begin(), installs.end(),
        [](const HeroicGogInstall& install) { return install.AppName == kGameGogId; });
    for (const HeroicGogInstall& install : installs) {
        const std::optional<fs::path> folder = LauncherPath(install.InstallPath, user.home);
        if (folder && tryFolder(*folder, "GOG via Heroic"))
            return;
    }

    // 3. The default folders inside every prefix, in the order the key was looked for.
    for (const fs::path& prefix : CandidatePrefixes(env)) {
        if (tryDefaultFolders(prefix))
            return;
    }

    // 4. OpenRCT2's settings: the folder it runs the game's data from.
    if (const std::optional<std::string> ini
        = ReadTextFile(user.config / "OpenRCT2" / "config.ini", kMaxLauncherFileSize)) {
        if (const std::optional<std::string> path = ParseOpenRct2GamePath(*ini)) {
            const fs::path folder(*path);
            if (folder.is_absolute())
                tryFolder(folder, "OpenRCT2's rct1_path");
        }
    }
}

void ForEachWineGameFolder(const WineEnvironment& env, const GameFolderVisitor& tryFolder)
{
    ForEachFoundGameFolder(env,
        [&tryFolder](const fs::path& folder, const std::string&) { return tryFolder(folder); });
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
    const KeyNameSearch search(keyPath);
    std::vector<uint8_t> buffer;
    for (const fs::path& prefix : CandidatePrefixes(env)) {
        const fs::path file = prefix / "system.reg";
        if (!FileMayHoldKey(file, kMaxRegistryFileSize, search, buffer))
            continue;
        const std::optional<std::string> text = ReadTextFile(file, kMaxRegistryFileSize);
        if (!text)
            continue;
        const std::optional<WineRegistry> registry = WineRegistry::Parse(*text, onlyKeys);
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
        path = FindEntryIgnoringCase(*path, component);
    }
    if (!path || !Exists(*path))
        return std::nullopt;
    return path;
}

} // namespace gamedata
