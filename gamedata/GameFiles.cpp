#include "GameFiles.h"

namespace gamedata {

std::string JoinWindowsPath(std::string folder, std::string_view relativeName)
{
    if (folder.empty() || folder.back() != '\\')
        folder += '\\';
    folder += relativeName;
    return folder;
}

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
    files.IndexPath = JoinWindowsPath(setupPath.Text, kIndexFileName);

    const std::optional<std::filesystem::path> indexFile = host.FindFile(files.IndexPath);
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
    files.GraphicsPath = JoinWindowsPath(dataPath.Text, kGraphicsFileName);

    const std::optional<std::filesystem::path> graphicsFile = host.FindFile(files.GraphicsPath);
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
