#include "GameFiles.h"

#include "GameFolders.h"

#include <span>
#include <vector>

namespace gamedata {

std::string JoinWindowsPath(std::string folder, std::string_view relativeName)
{
    if (folder.empty() || folder.back() != '\\')
        folder += '\\';
    folder += relativeName;
    return folder;
}

namespace {

// The first of `names` under `folder` that exists, with its Windows path; when none
// does, nothing, and `windowsPath` is the first name's.
std::optional<std::filesystem::path> FindFirstOf(GameHost& host, const std::string& folder,
    std::span<const std::string_view> names, std::string& windowsPath)
{
    for (const std::string_view name : names) {
        std::string path = JoinWindowsPath(folder, name);
        if (std::optional<std::filesystem::path> found = host.FindFile(path)) {
            windowsPath = std::move(path);
            return found;
        }
    }
    windowsPath = JoinWindowsPath(folder, names.front());
    return std::nullopt;
}

// The problems that stop the search for one of the two files.
struct FileProblems {
    LocateProblem ValueNotString; // the registry value is not text
    LocateProblem ValueMissing; // the registry value is missing or empty
    LocateProblem FileMissing; // none of the file's names exists in the folder
};

// The first of `names` that exists in the folder the registry value names; or nothing,
// with `problem` set to the one that stopped the search.
std::optional<std::filesystem::path> FindUnderValue(GameHost& host, const RegistryKey& key,
    std::string_view valueName, std::span<const std::string_view> names,
    const FileProblems& problems, std::string& windowsPath, LocateProblem& problem)
{
    const RegistryValue folder = key.ReadString(valueName);
    if (folder.Kind == RegistryValueKind::NotString) {
        problem = problems.ValueNotString;
        return std::nullopt;
    }
    if (folder.Text.empty()) {
        problem = problems.ValueMissing;
        return std::nullopt;
    }
    std::optional<std::filesystem::path> file = FindFirstOf(host, folder.Text, names, windowsPath);
    if (!file)
        problem = problems.FileMissing;
    return file;
}

} // namespace

GameFiles LocateGameFiles(GameHost& host)
{
    GameFiles files;
    const std::unique_ptr<RegistryKey> key = host.OpenMachineKey(kGameRegistryKey);
    if (!key) {
        // No key anywhere: the folders the releases install into, the first that holds
        // the game. A folder that does not is passed over without a word.
        host.ForEachGameFolder([&files](const std::filesystem::path& folder) {
            GameFiles found = OpenGameFolder(folder);
            if (!found.FilesLoaded)
                return false;
            files = std::move(found);
            return true;
        });
        if (!files.FilesLoaded)
            files.Problem = LocateProblem::RegistryKeyMissing;
        return files;
    }

    const std::optional<std::filesystem::path> indexFile
        = FindUnderValue(host, *key, kIndexFolderValue, kIndexFileNames,
            { LocateProblem::SetupPathNotString, LocateProblem::SetupPathMissing,
                LocateProblem::IndexFileMissing },
            files.IndexPath, files.Problem);
    if (!indexFile)
        return files;
    files.IndexHostPath = *indexFile;
    if (!LoadIndexFile(*indexFile, files))
        return files;

    const std::optional<std::filesystem::path> graphicsFile
        = FindUnderValue(host, *key, kGraphicsFolderValue, kGraphicsFileNames,
            { LocateProblem::DataPathNotString, LocateProblem::DataPathMissing,
                LocateProblem::GraphicsFileMissing },
            files.GraphicsPath, files.Problem);
    if (!graphicsFile)
        return files;
    files.GraphicsHostPath = *graphicsFile;
    files.FilesLoaded = OpenGraphicsFile(*graphicsFile, files);
    return files;
}

bool LoadIndexFile(const std::filesystem::path& file, GameFiles& files)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(file, kMaxIndexFileSize, bytes, files.ProblemDetail)) {
        files.Problem = LocateProblem::IndexFileUnreadable;
        return false;
    }
    files.IndexStream = SpriteIndex(std::move(bytes));
    return true;
}

bool OpenGraphicsFile(const std::filesystem::path& file, GameFiles& files)
{
    files.GraphicsStream = GraphicsFile::Open(file, files.ProblemDetail);
    if (!files.GraphicsStream) {
        files.Problem = LocateProblem::GraphicsFileUnreadable;
        return false;
    }
    return true;
}

std::string ProblemMessage(LocateProblem problem, const std::string& detail)
{
    const std::string reason = detail.empty() ? std::string() : " (" + detail + ")";
    switch (problem) {
    case LocateProblem::None:
        return {};
    case LocateProblem::RegistryKeyMissing:
        return "Could not find RollerCoaster Tycoon \"Setup\" in registry - cannot load graphics "
               "files.";
    case LocateProblem::SetupPathMissing:
        return "Could not find RollerCoaster Tycoon setup data path in registry - cannot load "
               "graphics files.";
    case LocateProblem::IndexFileMissing:
        return "Could not find graphics index file (csg1i.dat) - cannot load graphics files.";
    case LocateProblem::DataPathMissing:
        return "Could not find RollerCoaster Tycoon data path in registry - cannot load graphics "
               "files.";
    case LocateProblem::GraphicsFileMissing:
        return "Could not find graphics file (csg1.dat) - cannot load graphics files.";
    case LocateProblem::SetupPathNotString:
        return "RollerCoaster Tycoon setup data path in registry is not a text value - cannot load "
               "graphics files.";
    case LocateProblem::DataPathNotString:
        return "RollerCoaster Tycoon data path in registry is not a text value - cannot load "
               "graphics files.";
    case LocateProblem::IndexFileUnreadable:
        return "Could not read graphics index file (csg1i.dat)" + reason
            + " - cannot load graphics files.";
    case LocateProblem::GraphicsFileUnreadable:
        return "Could not open graphics file (csg1.dat)" + reason
            + " - cannot load graphics files.";
    }
    return {};
}

} // namespace gamedata
