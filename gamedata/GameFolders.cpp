#include "GameFolders.h"

#include "HostFiles.h"

#include <vector>

#ifdef _WIN32
#include "Win32Text.h"
#endif

namespace fs = std::filesystem;

namespace gamedata {

namespace {

constexpr std::string_view kDataFolder = "Data";
constexpr std::string_view kSteamInstallFolder = "RCTdeluxe_install";
constexpr std::string_view kIndexName = "csg1i.dat";
constexpr std::string_view kGraphicsNames[] = { "csg1.dat", "csg1.1" };

// The game's two files from one Data folder; FilesLoaded when both could be read.
GameFiles OpenDataFolder(const fs::path& data)
{
    GameFiles files;
    const DataFolderFiles found = FindDataFolderFiles(data);
    const std::optional<fs::path>& index = found.Index;
    const std::optional<fs::path>& graphics = found.Graphics;
    if (!index) {
        files.Problem = LocateProblem::IndexFileMissing;
        return files;
    }
    files.IndexHostPath = *index;
    files.IndexPath = Utf8Path(*index);
    if (!graphics) {
        files.Problem = LocateProblem::GraphicsFileMissing;
        return files;
    }
    files.GraphicsHostPath = *graphics;
    files.GraphicsPath = Utf8Path(*graphics);

    files.FilesLoaded = LoadIndexFile(*index, files) && OpenGraphicsFile(*graphics, files);
    return files;
}

} // namespace

DataFolderFiles FindDataFolderFiles(const fs::path& data)
{
    DataFolderFiles files;
    files.Index = FindEntryIgnoringCase(data, kIndexName);
    for (const std::string_view name : kGraphicsNames) {
        if ((files.Graphics = FindEntryIgnoringCase(data, name)))
            break;
    }
    return files;
}

namespace {

// The Data folders a game folder may keep its files in, in the order they are tried:
// root/Data, then root/RCTdeluxe_install/Data; those that exist.
void AddGameDataFolders(const fs::path& root, std::vector<fs::path>& folders)
{
    if (std::optional<fs::path> data = FindEntryIgnoringCase(root, kDataFolder))
        folders.push_back(std::move(*data));
    if (const std::optional<fs::path> install = FindEntryIgnoringCase(root, kSteamInstallFolder)) {
        if (std::optional<fs::path> data = FindEntryIgnoringCase(*install, kDataFolder))
            folders.push_back(std::move(*data));
    }
}

// The files of the first of `folders` that holds the game; else the problem of the first
// that holds an index, or IndexFileMissing.
GameFiles OpenFirstDataFolder(const std::vector<fs::path>& folders)
{
    GameFiles problem;
    problem.Problem = LocateProblem::IndexFileMissing;
    for (const fs::path& data : folders) {
        GameFiles files = OpenDataFolder(data);
        if (files.FilesLoaded)
            return files;
        if (problem.Problem == LocateProblem::IndexFileMissing
            && files.Problem != LocateProblem::IndexFileMissing) {
            problem.Problem = files.Problem;
            problem.ProblemDetail = std::move(files.ProblemDetail);
            problem.IndexPath = std::move(files.IndexPath);
            problem.GraphicsPath = std::move(files.GraphicsPath);
            problem.IndexHostPath = std::move(files.IndexHostPath);
            problem.GraphicsHostPath = std::move(files.GraphicsHostPath);
        }
    }
    return problem;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A value as OpenRCT2 writes it: "text" with \\ and \" escaped, or bare text; a comment
// may follow. Nothing when a quoted value has no closing quote.
std::optional<std::string> IniValue(std::string_view text)
{
    text = Trim(text);
    if (text.empty() || text.front() != '"') {
        const size_t comment = text.find('#');
        return std::string(Trim(text.substr(0, comment)));
    }
    std::string value;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            return value;
        if (c == '\\' && i + 1 < text.size())
            value += text[++i];
        else
            value += c;
    }
    return std::nullopt;
}

} // namespace

std::string Utf8Path(const fs::path& path)
{
#ifdef _WIN32
    // Not u8string(), which throws on a name that is not valid UTF-16.
    return WideToUtf8(path.native());
#else
    return path.native();
#endif
}

GameFiles OpenGameFolder(const fs::path& root)
{
    std::vector<fs::path> folders;
    AddGameDataFolders(root, folders);
    return OpenFirstDataFolder(folders);
}

std::vector<fs::path> ChosenFolderDataFolders(const fs::path& folder)
{
    std::vector<fs::path> folders { folder };
    AddGameDataFolders(folder, folders);
    return folders;
}

GameFiles OpenChosenFolder(const fs::path& folder)
{
    return OpenFirstDataFolder(ChosenFolderDataFolders(folder));
}

std::optional<std::string> ParseOpenRct2GamePath(std::string_view ini)
{
    if (ini.find('\0') != std::string_view::npos)
        return std::nullopt; // binary, not a settings file
    if (ini.starts_with("\xEF\xBB\xBF"))
        ini.remove_prefix(3);
    std::optional<std::string> path;
    bool inGeneral = false;
    while (!ini.empty()) {
        const size_t end = ini.find_first_of("\r\n");
        const std::string_view line = Trim(ini.substr(0, end));
        ini.remove_prefix(end == std::string_view::npos ? ini.size() : end + 1);
        if (line.starts_with('[')) {
            const size_t close = line.find(']');
            if (close != std::string_view::npos)
                inGeneral = SameIgnoringCase(line.substr(1, close - 1), "general");
            continue;
        }
        const size_t equals = line.find('=');
        if (!inGeneral || equals == std::string_view::npos
            || !SameIgnoringCase(Trim(line.substr(0, equals)), "rct1_path"))
            continue;
        std::optional<std::string> value = IniValue(line.substr(equals + 1));
        if (!value)
            return std::nullopt;
        path = std::move(value);
    }
    return path;
}

} // namespace gamedata
