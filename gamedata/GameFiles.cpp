#include "GameFiles.h"

#include <span>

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

} // namespace

GameFiles LocateGameFiles(GameHost& host)
{
    GameFiles files;
    const std::unique_ptr<RegistryKey> key = host.OpenMachineKey(kGameRegistryKey);
    if (!key) {
        files.Problem = LocateProblem::RegistryKeyMissing;
        return files;
    }

    const RegistryValue setupPath = key->ReadString(kIndexFolderValue);
    if (setupPath.Kind == RegistryValueKind::NotString) {
        files.Problem = LocateProblem::SetupPathNotString;
        return files;
    }
    if (setupPath.Text.empty()) {
        files.Problem = LocateProblem::SetupPathMissing;
        return files;
    }
    const std::optional<std::filesystem::path> indexFile
        = FindFirstOf(host, setupPath.Text, kIndexFileNames, files.IndexPath);
    if (!indexFile) {
        files.Problem = LocateProblem::IndexFileMissing;
        return files;
    }
    std::vector<uint8_t> indexBytes;
    if (!ReadWholeFile(*indexFile, kMaxIndexFileSize, indexBytes, files.ProblemDetail)) {
        files.Problem = LocateProblem::IndexFileUnreadable;
        return files;
    }
    files.IndexStream = SpriteIndex(std::move(indexBytes));

    const RegistryValue dataPath = key->ReadString(kGraphicsFolderValue);
    if (dataPath.Kind == RegistryValueKind::NotString) {
        files.Problem = LocateProblem::DataPathNotString;
        return files;
    }
    if (dataPath.Text.empty()) {
        files.Problem = LocateProblem::DataPathMissing;
        return files;
    }
    const std::optional<std::filesystem::path> graphicsFile
        = FindFirstOf(host, dataPath.Text, kGraphicsFileNames, files.GraphicsPath);
    if (!graphicsFile) {
        files.Problem = LocateProblem::GraphicsFileMissing;
        return files;
    }
    files.GraphicsStream = GraphicsFile::Open(*graphicsFile, files.ProblemDetail);
    if (!files.GraphicsStream) {
        files.Problem = LocateProblem::GraphicsFileUnreadable;
        return files;
    }
    files.FilesLoaded = true;
    return files;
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
